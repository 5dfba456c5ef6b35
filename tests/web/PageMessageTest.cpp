// What a page may send, and what it may not: every message of the web
// display's page is read and checked before the game hears of it.

#include <string>
#include <vector>

#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include "engine/display/detail/PageMessage.h"
#include "engine/display/detail/WindowInput.h"

namespace {

using zv::PageMessage;
using zv::Keyboard::Key;
namespace web = zv::web;

// The grid size given to each read in these tests. The bounds are inclusive: a pointer at exactly
// (80, 24) is good, while 80.01 or 24.01 is refused.
constexpr int COLUMNS = 80;
constexpr int ROWS = 24;

// Builds the four bytes of a number, lowest byte first: 258 (0x102) gives 02 01 00 00. The value
// is made unsigned before the shift, so a negative number comes out as its two's complement bytes,
// -1 as four ff.
std::string i32(std::int32_t value) {
    std::string out;
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xff);
    return out;
}

// The kind is the first byte and the body follows without a length or an end mark. The default
// empty body builds messages that are a kind alone, good for FOCUS_LOST and a fault for KEY_DOWN.
std::string message(web::PageMessageKind kind, const std::string& body = "") {
    return std::string(1, static_cast<char>(kind)) + body;
}

// Eight bytes, x before y, each a whole number of 1/POSITION_SCALE cells. The cast drops the
// fraction toward zero, so a scale of 50 would turn -0.01 into 0 and the case just left of the
// grid would no longer be outside it.
std::string position(float x, float y) {
    return i32(static_cast<std::int32_t>(x * web::POSITION_SCALE)) +
           i32(static_cast<std::int32_t>(y * web::POSITION_SCALE));
}

// Returns null for a good message, otherwise the text of the fault. The size is passed beside the
// pointer, so zero bytes inside a message count as part of it.
const char* read(const std::string& bytes, PageMessage& out) {
    return zv::readPageMessage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                               COLUMNS, ROWS, out);
}

// Compares each field, also those the kind does not carry: a key message must leave the button
// undefined, the position zero and the audio off.
TEST(PageMessage, GoodMessagesAreRead) {
    struct Case {
        std::string bytes;
        web::PageMessageKind kind;
        Key key;
        // In the bytes below, 1 stands for the right button and 2 for the middle one.
        zv::MouseButton button;
        // In cells, with fractions. It is compared exactly, so the values used must survive
        // scaling to a whole number and back, as 10.5 and 0.25 do.
        zv::Vector position;
        bool audio;
    };
    const zv::MouseButton NONE = zv::Mouse::UNDEFINED_MOUSE_BUTTON;
    // Several cases sit on a limit: a key name of 32 characters is still read, where 33 are
    // refused below, and a pointer may be on the far corner of the grid. A button press carries
    // its button and a position, a release the button alone.
    const Case cases[] = {
        {message(web::KEY_DOWN, "KeyA"), web::KEY_DOWN, zv::Keyboard::A, NONE, {}, false},
        {message(web::KEY_UP, "ArrowLeft"), web::KEY_UP, zv::Keyboard::LEFT_ARROW, NONE, {}, false},
        // A key the engine has no name for is no fault: it is not passed on.
        {message(web::KEY_DOWN, "AudioVolumeUp"),
         web::KEY_DOWN,
         zv::Keyboard::UNDEFINED_KEY,
         NONE,
         {},
         false},
        {message(web::KEY_DOWN, std::string(32, 'a')),
         web::KEY_DOWN,
         zv::Keyboard::UNDEFINED_KEY,
         NONE,
         {},
         false},
        {message(web::POINTER, position(10.5f, 5)),
         web::POINTER,
         zv::Keyboard::UNDEFINED_KEY,
         NONE,
         {10.5f, 5},
         false},
        {message(web::POINTER, position(COLUMNS, ROWS)),
         web::POINTER,
         zv::Keyboard::UNDEFINED_KEY,
         NONE,
         {COLUMNS, ROWS},
         false},
        {message(web::BUTTON_DOWN, std::string(1, '\1') + position(0, 0.25f)),
         web::BUTTON_DOWN,
         zv::Keyboard::UNDEFINED_KEY,
         zv::Mouse::RIGHT,
         {0, 0.25f},
         false},
        {message(web::BUTTON_UP, std::string(1, '\2')),
         web::BUTTON_UP,
         zv::Keyboard::UNDEFINED_KEY,
         zv::Mouse::MIDDLE,
         {},
         false},
        {message(web::FOCUS_LOST), web::FOCUS_LOST, zv::Keyboard::UNDEFINED_KEY, NONE, {}, false},
        {message(web::AUDIO, std::string(1, '\1')),
         web::AUDIO,
         zv::Keyboard::UNDEFINED_KEY,
         NONE,
         {},
         true},
        {message(web::AUDIO, std::string(1, '\0')),
         web::AUDIO,
         zv::Keyboard::UNDEFINED_KEY,
         NONE,
         {},
         false},
    };
    for (const Case& c : cases) {
        // Prints the message with its unprintable bytes escaped, so a failure names its case.
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        // A new message for each case, so no field can keep a value from the case before.
        PageMessage read_message;
        // A refused message ends the test here, since its fields would say nothing.
        ASSERT_EQ(read(c.bytes, read_message), nullptr);
        EXPECT_EQ(read_message.kind, c.kind);
        EXPECT_EQ(read_message.key, c.key);
        EXPECT_EQ(read_message.button, c.button);
        EXPECT_EQ(read_message.position.getX(), c.position.getX());
        EXPECT_EQ(read_message.position.getY(), c.position.getY());
        EXPECT_EQ(read_message.audio, c.audio);
    }
}

TEST(PageMessage, BadMessagesAreRefusedWithWhatIsWrong) {
    struct Case {
        std::string bytes;
        const char* fault;
    };
    // Where two faults could apply, the text shows which check comes first. The overlong key
    // message is reported as too long, not as a bad key name, and a press without its button byte
    // as a wrong size. The name with a zero byte is built with its length, 5, as the literal would
    // otherwise end at "Key". The extreme coordinates go through i32 directly, because position()
    // scales a float and could not produce them exactly.
    const Case cases[] = {
        {"", "an empty message"},
        {message(web::KEY_DOWN, std::string(web::MAX_PAGE_MESSAGE, 'a')), "a message too long"},
        {message(web::KEY_DOWN), "a key name that is no key code"},
        {message(web::KEY_DOWN, "Key A"), "a key name that is no key code"},
        {message(web::KEY_UP, "Key\xe9"), "a key name that is no key code"},
        {message(web::KEY_UP, std::string("Key\0A", 5)), "a key name that is no key code"},
        {message(web::KEY_DOWN, std::string(33, 'a')), "a key name that is no key code"},
        {message(web::POINTER, position(1, 1).substr(1)), "a pointer message of the wrong size"},
        {message(web::POINTER, position(1, 1) + "x"), "a pointer message of the wrong size"},
        {message(web::POINTER, position(COLUMNS + 0.01f, 0)), "a position outside the grid"},
        {message(web::POINTER, position(0, ROWS + 0.01f)), "a position outside the grid"},
        {message(web::POINTER, position(-0.01f, 0)), "a position outside the grid"},
        {message(web::POINTER, i32(INT32_MIN) + i32(INT32_MAX)), "a position outside the grid"},
        {message(web::BUTTON_DOWN, std::string(1, '\3') + position(1, 1)),
         "a mouse button that is none of the three"},
        {message(web::BUTTON_DOWN, position(1, 1)), "a button message of the wrong size"},
        {message(web::BUTTON_UP, std::string(1, '\xff')),
         "a mouse button that is none of the three"},
        {message(web::BUTTON_UP, std::string(2, '\0')), "a button message of the wrong size"},
        {message(web::FOCUS_LOST, "x"), "a focus message of the wrong size"},
        {message(web::AUDIO, std::string(1, '\2')), "an audio message that is neither on nor off"},
        {message(web::AUDIO), "an audio message that is neither on nor off"},
        {std::string(1, '\0'), "a message of an unknown kind"},
        {std::string(1, '\x08') + "abc", "a message of an unknown kind"},
        {std::string(1, '\xff'), "a message of an unknown kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        PageMessage read_message;
        const char* fault = read(c.bytes, read_message);
        // Null would mean that the bad message was accepted, leaving no text to compare.
        ASSERT_NE(fault, nullptr);
        // Compares the characters, not the pointers, so the wording itself is fixed by this test.
        EXPECT_STREQ(fault, c.fault);
    }
}

// A key from a page reaches the game as the same key from a window does.
TEST(PageMessage, KeysAreTheWindowsKeys) {
    // Pairs a browser's key code, which names a place on the keyboard, with the SFML key of the
    // same place. The engine's key is not written down, as both sides are converted to it.
    struct Case {
        const char* code;
        sf::Keyboard::Key window_key;
    };
    // Two codes may share one key: Enter and NumpadEnter both match SFML's Enter, while Minus and
    // NumpadSubtract stay apart. The function keys end at F15, the last one SFML has.
    const Case cases[] = {
        {"KeyA", sf::Keyboard::A},
        {"KeyZ", sf::Keyboard::Z},
        {"Digit0", sf::Keyboard::Num0},
        {"Digit1", sf::Keyboard::Num1},
        {"Digit9", sf::Keyboard::Num9},
        {"F1", sf::Keyboard::F1},
        {"F12", sf::Keyboard::F12},
        {"F13", sf::Keyboard::F13},
        {"F15", sf::Keyboard::F15},
        {"Numpad0", sf::Keyboard::Numpad0},
        {"Numpad9", sf::Keyboard::Numpad9},
        {"Space", sf::Keyboard::Space},
        {"Enter", sf::Keyboard::Enter},
        {"NumpadEnter", sf::Keyboard::Enter},
        {"Escape", sf::Keyboard::Escape},
        {"Tab", sf::Keyboard::Tab},
        {"Backspace", sf::Keyboard::Backspace},
        {"ArrowLeft", sf::Keyboard::Left},
        {"ArrowRight", sf::Keyboard::Right},
        {"ArrowUp", sf::Keyboard::Up},
        {"ArrowDown", sf::Keyboard::Down},
        {"Pause", sf::Keyboard::Pause},
        {"Minus", sf::Keyboard::Hyphen},
        {"NumpadSubtract", sf::Keyboard::Subtract},
        {"NumpadAdd", sf::Keyboard::Add},
        {"NumpadMultiply", sf::Keyboard::Multiply},
        {"NumpadDivide", sf::Keyboard::Divide},
        {"Equal", sf::Keyboard::Equal},
        {"Backquote", sf::Keyboard::Tilde},
        {"Period", sf::Keyboard::Period},
        {"Comma", sf::Keyboard::Comma},
        {"Slash", sf::Keyboard::Slash},
        {"Backslash", sf::Keyboard::Backslash},
        {"Quote", sf::Keyboard::Quote},
        {"Semicolon", sf::Keyboard::Semicolon},
        {"BracketLeft", sf::Keyboard::LBracket},
        {"BracketRight", sf::Keyboard::RBracket},
        {"ControlLeft", sf::Keyboard::LControl},
        {"ControlRight", sf::Keyboard::RControl},
        {"ShiftLeft", sf::Keyboard::LShift},
        {"ShiftRight", sf::Keyboard::RShift},
        {"AltLeft", sf::Keyboard::LAlt},
        {"AltRight", sf::Keyboard::RAlt},
        {"MetaLeft", sf::Keyboard::LSystem},
        {"MetaRight", sf::Keyboard::RSystem},
        {"ContextMenu", sf::Keyboard::Menu},
        {"PageUp", sf::Keyboard::PageUp},
        {"PageDown", sf::Keyboard::PageDown},
        {"Home", sf::Keyboard::Home},
        {"End", sf::Keyboard::End},
        {"Insert", sf::Keyboard::Insert},
        {"Delete", sf::Keyboard::Delete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The braces zero the modifier flags, which would otherwise be indeterminate.
        sf::Event::KeyEvent window_event{};
        window_event.code = c.window_key;
        EXPECT_EQ(zv::keyOfCode(c.code), zv::WindowInput::toEventKeyboard(window_event).getKey());
    }
    // Near misses of real codes: a number below or past the range (F0, F16), a leading zero, a
    // wrong letter case, a letter or digit too many, a missing digit. Matching just the start of a
    // code, or ignoring case, would let some of these through.
    for (const char* unknown :
         {"", "F0", "F01", "F16", "Keya", "KeyAA", "Digit", "Numpad10", "IntlBackslash", "space"}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(zv::keyOfCode(unknown), zv::Keyboard::UNDEFINED_KEY);
    }
}

} // namespace
