/*
 * Turns the bytes of one page message into a PageMessage, or answers a text that says why it is
 * refused. readPageMessage() checks the length, takes the first byte as the kind and reads the
 * rest by that kind: key names go through isKeyName() and keyOfCode(), buttons and positions
 * through readButton() and readPosition(). Those two answer nullptr for success, so their fault is
 * passed on unchanged.
 */
#include "engine/display/detail/PageMessage.h"

#include <cstdint>

#include <SFML/Window/Keyboard.hpp>

namespace zv {

namespace {

// A key the engine has no code of its own for reaches a game as a window
// reports it: the window library's code + 97.
constexpr Keyboard::Key unmapped(sf::Keyboard::Key key) {
    return Keyboard::Key(key + Keyboard::UNMAPPED_KEY_OFFSET);
}

struct NamedKey {
    std::string_view code;
    Keyboard::Key key;
};

// The KeyboardEvent.code names that are not a letter, a digit or a
// function key, as the window library names the same keys.
constexpr NamedKey NAMED_KEYS[] = {
    {"Space", Keyboard::SPACE},
    {"Enter", Keyboard::RETURN},
    {"NumpadEnter", Keyboard::RETURN},
    {"Escape", Keyboard::ESCAPE},
    {"Tab", Keyboard::TAB},
    {"ArrowLeft", Keyboard::LEFT_ARROW},
    {"ArrowRight", Keyboard::RIGHT_ARROW},
    {"ArrowUp", Keyboard::UP_ARROW},
    {"ArrowDown", Keyboard::DOWN_ARROW},
    {"Pause", Keyboard::PAUSE},
    {"NumpadSubtract", Keyboard::MINUS},
    {"NumpadAdd", Keyboard::PLUS},
    {"NumpadMultiply", Keyboard::MULTIPLY},
    {"Backquote", Keyboard::TILDE},
    {"Period", Keyboard::PERIOD},
    {"Comma", Keyboard::COMMA},
    {"Slash", Keyboard::SLASH},
    {"Equal", Keyboard::EQUAL},
    {"Backslash", Keyboard::BACKSLASH},
    {"Quote", Keyboard::QUOTE},
    {"Semicolon", Keyboard::SEMICOLON},
    {"ControlLeft", Keyboard::LEFT_CONTROL},
    {"ControlRight", Keyboard::RIGHT_CONTROL},
    {"ShiftLeft", Keyboard::LEFT_SHIFT},
    {"ShiftRight", Keyboard::RIGHT_SHIFT},
    {"Backspace", Keyboard::BACKSPACE},
    {"AltLeft", unmapped(sf::Keyboard::LAlt)},
    {"AltRight", unmapped(sf::Keyboard::RAlt)},
    {"MetaLeft", unmapped(sf::Keyboard::LSystem)},
    {"MetaRight", unmapped(sf::Keyboard::RSystem)},
    {"ContextMenu", unmapped(sf::Keyboard::Menu)},
    {"BracketLeft", unmapped(sf::Keyboard::LBracket)},
    {"BracketRight", unmapped(sf::Keyboard::RBracket)},
    {"Minus", unmapped(sf::Keyboard::Hyphen)},
    {"PageUp", unmapped(sf::Keyboard::PageUp)},
    {"PageDown", unmapped(sf::Keyboard::PageDown)},
    {"End", unmapped(sf::Keyboard::End)},
    {"Home", unmapped(sf::Keyboard::Home)},
    {"Insert", unmapped(sf::Keyboard::Insert)},
    {"Delete", unmapped(sf::Keyboard::Delete)},
    {"NumpadDivide", unmapped(sf::Keyboard::Divide)},
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "F1" to "F15".
int functionNumber(std::string_view code) {
    // The length limit keeps the number to two digits, so it cannot overflow, and leaves out a
    // lone F.
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
    int number = 0;
    for (char c : code.substr(1)) {
        if (!isDigit(c)) return 0;
        number = number * 10 + (c - '0');
    }
    // Zero means no function key, which keyOfCode() tests for: F05 gives 0 for its leading zero,
    // F16 for being above 15, while F12 gives 12.
    return code[1] == '0' || number > 15 ? 0 : number;
}

bool isKeyName(std::string_view code) {
    // Checks the form only: a well-formed name the engine does not know passes, and keyOfCode()
    // then gives UNDEFINED_KEY for it.
    if (code.empty() || code.size() > web::MAX_KEY_CODE) return false;
    for (char c : code)
        if (!isDigit(c) && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z')) return false;
    return true;
}

// Little-endian, whatever the machine: 00 01 00 00 gives 256, FF FF FF FF gives -1. Each byte is
// widened to unsigned first, so the shift by 24 cannot reach the sign bit of an int.
std::int32_t readI32(const unsigned char* bytes) {
    const std::uint32_t value =
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

// A position of 8 bytes, inside the grid (its far edges included).
const char* readPosition(const unsigned char* bytes, int columns, int rows, Vector& position) {
    // Held in 64 bits, as the limits below are, so a grid size times the scale is not cut to 32
    // bits before the comparison.
    const std::int64_t x = readI32(bytes);
    const std::int64_t y = readI32(bytes + 4);
    if (x < 0 || y < 0 || x > std::int64_t{columns} * web::POSITION_SCALE ||
        y > std::int64_t{rows} * web::POSITION_SCALE)
        return "a position outside the grid";
    position = Vector(static_cast<float>(x) / web::POSITION_SCALE,
                      static_cast<float>(y) / web::POSITION_SCALE);
    return nullptr;
}

const char* readButton(unsigned char byte, MouseButton& button) {
    // The byte is unsigned, so only the upper end needs a check.
    if (byte > Mouse::MIDDLE) return "a mouse button that is none of the three";
    button = MouseButton(byte);
    return nullptr;
}

} // namespace

Keyboard::Key keyOfCode(std::string_view code) {
    // Relies on the letters being consecutive in the engine's key enum: KeyC gives A + 2.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return Keyboard::Key(Keyboard::A + (code[3] - 'A'));
    // Zero is handled apart, as the offset counts from NUM1: Digit7 gives NUM1 + 6.
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && isDigit(code[5]))
        return code[5] == '0' ? Keyboard::NUM0 : Keyboard::Key(Keyboard::NUM1 + (code[5] - '1'));
    // Only a single digit after Numpad matches here; NumpadAdd and its like are longer and reach
    // the table below.
    if (code.size() == 7 && code.substr(0, 6) == "Numpad" && isDigit(code[6]))
        return unmapped(sf::Keyboard::Key(sf::Keyboard::Numpad0 + (code[6] - '0')));
    if (const int number = functionNumber(code)) {
        if (number <= 12) return Keyboard::Key(Keyboard::F1 + number - 1);
        return unmapped(sf::Keyboard::Key(sf::Keyboard::F13 + number - 13));
    }
    for (const NamedKey& named : NAMED_KEYS)
        if (named.code == code) return named.key;
    return Keyboard::UNDEFINED_KEY;
}

const char* readPageMessage(const unsigned char* data, std::size_t size, int columns, int rows,
                            PageMessage& message) {
    // Must come first: data[0] is read below, and size - 1 would wrap round for an empty message.
    if (size == 0) return "an empty message";
    if (size > web::MAX_PAGE_MESSAGE) return "a message too long";
    const std::size_t body = size - 1;
    const unsigned char* bytes = data + 1;
    // Clears what an earlier message left, so fields the new kind does not use hold their
    // defaults. A refusal further down can leave the message partly filled, so it counts only when
    // nullptr is returned.
    message = PageMessage{};
    switch (data[0]) {
    case web::KEY_DOWN:
    case web::KEY_UP: {
        const std::string_view code(reinterpret_cast<const char*>(bytes), body);
        if (!isKeyName(code)) return "a key name that is no key code";
        message.kind = web::PageMessageKind(data[0]);
        message.key = keyOfCode(code);
        return nullptr;
    }
    case web::POINTER:
        if (body != 8) return "a pointer message of the wrong size";
        message.kind = web::POINTER;
        return readPosition(bytes, columns, rows, message.position);
    case web::BUTTON_DOWN:
        if (body != 9) return "a button message of the wrong size";
        message.kind = web::BUTTON_DOWN;
        if (const char* fault = readButton(bytes[0], message.button)) return fault;
        return readPosition(bytes + 1, columns, rows, message.position);
    case web::BUTTON_UP:
        if (body != 1) return "a button message of the wrong size";
        message.kind = web::BUTTON_UP;
        return readButton(bytes[0], message.button);
    case web::FOCUS_LOST:
        if (body != 0) return "a focus message of the wrong size";
        message.kind = web::FOCUS_LOST;
        return nullptr;
    case web::AUDIO:
        // The size is tested first, so bytes[0] is not read from a message without a body.
        if (body != 1 || bytes[0] > 1) return "an audio message that is neither on nor off";
        message.kind = web::AUDIO;
        message.audio = bytes[0] == 1;
        return nullptr;
    default:
        return "a message of an unknown kind";
    }
}

} // namespace zv
