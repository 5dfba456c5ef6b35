/*
 * Turns the raw bytes of a terminal into key and mouse reports. feed() appends to the pending
 * bytes, and next() reads at their front until it has a report or runs out: a plain byte is looked
 * up as a key, while an escape byte leads on to the CSI or SS3 reader. A reader moves the start
 * offset past what it used up, or leaves it alone and answers INCOMPLETE so that the same bytes
 * are read again once more have come. flush() changes that last case, settling what would
 * otherwise wait. Unreadable bytes are tallied as they are dropped and logged when the input runs
 * out.
 */
#include "engine/display/detail/TerminalInput.h"

#include <algorithm>

#include <SFML/Window/Keyboard.hpp>

#include "engine/core/LogManager.h"

namespace zv {

namespace {

constexpr char ESC = '\x1b';
// No key or mouse report is longer: a longer unfinished one is garbage.
constexpr std::size_t MAX_SEQUENCE = 32;
// Numbers in reports are small; larger ones are clamped, never overflow.
constexpr int MAX_NUMBER = 99999;
// Pending bytes already read are dropped from the front past this many.
constexpr std::size_t COMPACT_AFTER = 4096;

// Carries an SFML key as its own number plus the engine's offset. The bracket and '_' rows of
// PUNCTUATION spell out the same sum, so a change here has to be made there as well.
Keyboard::Key unmapped(sf::Keyboard::Key key) {
    return Keyboard::Key(key + Keyboard::UNMAPPED_KEY_OFFSET);
}

struct CharacterKey {
    char ch;
    Keyboard::Key key;
};

// Punctuation, shifted or not, gives the key it is typed with on a US
// keyboard, as the window reports it.
const CharacterKey PUNCTUATION[] = {
    {'-', Keyboard::MINUS},
    {'+', Keyboard::PLUS},
    {'`', Keyboard::TILDE},
    {'~', Keyboard::TILDE},
    {'.', Keyboard::PERIOD},
    {'>', Keyboard::PERIOD},
    {',', Keyboard::COMMA},
    {'<', Keyboard::COMMA},
    {'/', Keyboard::SLASH},
    {'?', Keyboard::SLASH},
    {'=', Keyboard::EQUAL},
    {'\\', Keyboard::BACKSLASH},
    {'|', Keyboard::BACKSLASH},
    {'*', Keyboard::MULTIPLY},
    {'\'', Keyboard::QUOTE},
    {'"', Keyboard::QUOTE},
    {';', Keyboard::SEMICOLON},
    {':', Keyboard::SEMICOLON},
    {'!', Keyboard::NUM1},
    {'@', Keyboard::NUM2},
    {'#', Keyboard::NUM3},
    {'$', Keyboard::NUM4},
    {'%', Keyboard::NUM5},
    {'^', Keyboard::NUM6},
    {'&', Keyboard::NUM7},
    {'(', Keyboard::NUM9},
    {')', Keyboard::NUM0},
    {'[', Keyboard::Key(sf::Keyboard::LBracket + Keyboard::UNMAPPED_KEY_OFFSET)},
    {'{', Keyboard::Key(sf::Keyboard::LBracket + Keyboard::UNMAPPED_KEY_OFFSET)},
    {']', Keyboard::Key(sf::Keyboard::RBracket + Keyboard::UNMAPPED_KEY_OFFSET)},
    {'}', Keyboard::Key(sf::Keyboard::RBracket + Keyboard::UNMAPPED_KEY_OFFSET)},
    {'_', Keyboard::Key(sf::Keyboard::Hyphen + Keyboard::UNMAPPED_KEY_OFFSET)},
};

// The key a byte (or kitty key code below 128) stands for; control is set
// for the control characters typed as Ctrl and a letter.
Keyboard::Key characterKey(int code, bool& control) {
    control = false;
    // Relies on the engine's letter keys being consecutive: 'c' is A + 2. Both cases give the same
    // key, so Shift is lost here.
    if (code >= 'a' && code <= 'z') return Keyboard::Key(Keyboard::A + (code - 'a'));
    if (code >= 'A' && code <= 'Z') return Keyboard::Key(Keyboard::A + (code - 'A'));
    if (code == '0') return Keyboard::NUM0;
    if (code >= '1' && code <= '9') return Keyboard::Key(Keyboard::NUM1 + (code - '1'));
    // Has to come before the range 1 to 26 below: backspace (8), tab (9), line feed (10) and
    // carriage return (13) lie in it and would otherwise come out as Control with H, I, J and M.
    switch (code) {
    case ' ':
        return Keyboard::SPACE;
    case '\r':
    case '\n':
        return Keyboard::RETURN;
    case '\t':
        return Keyboard::TAB;
    case 0x7f:
    case '\b':
        return Keyboard::BACKSPACE;
    case ESC:
        return Keyboard::ESCAPE;
    // Terminals send a zero byte for Control and Space.
    case 0:
        control = true;
        return Keyboard::SPACE;
    default:
        break;
    }
    // Byte 3, for example, is A + 2 with control set: Ctrl-C.
    if (code >= 1 && code <= 26) {
        control = true;
        return Keyboard::Key(Keyboard::A + (code - 1));
    }
    // Bytes 28 to 31 and those from 128 up match no row, so a typed character that UTF-8 spreads
    // over several bytes is dropped byte by byte.
    for (const CharacterKey& entry : PUNCTUATION)
        if (entry.ch == code) return entry.key;
    return Keyboard::UNDEFINED_KEY;
}

// The kitty protocol's codes for keys that type nothing.
Keyboard::Key kittyFunctionalKey(int code) {
    switch (code) {
    case 57362:
        return Keyboard::PAUSE;
    case 57441:
        return Keyboard::LEFT_SHIFT;
    case 57442:
        return Keyboard::LEFT_CONTROL;
    case 57443:
        return unmapped(sf::Keyboard::LAlt);
    case 57444:
        return unmapped(sf::Keyboard::LSystem);
    case 57447:
        return Keyboard::RIGHT_SHIFT;
    case 57448:
        return Keyboard::RIGHT_CONTROL;
    case 57449:
        return unmapped(sf::Keyboard::RAlt);
    case 57450:
        return unmapped(sf::Keyboard::RSystem);
    default:
        return Keyboard::UNDEFINED_KEY;
    }
}

// The key of "CSI n ~".
Keyboard::Key tildeKey(int number) {
    // Home and End have two numbers each because terminals differ in which they send. Numbers in
    // the gaps, such as 16 and 22, give no key, and readCsi() drops the sequence.
    switch (number) {
    case 1:
    case 7:
        return unmapped(sf::Keyboard::Home);
    case 2:
        return unmapped(sf::Keyboard::Insert);
    case 3:
        return unmapped(sf::Keyboard::Delete);
    case 4:
    case 8:
        return unmapped(sf::Keyboard::End);
    case 5:
        return unmapped(sf::Keyboard::PageUp);
    case 6:
        return unmapped(sf::Keyboard::PageDown);
    case 11:
        return Keyboard::F1;
    case 12:
        return Keyboard::F2;
    case 13:
        return Keyboard::F3;
    case 14:
        return Keyboard::F4;
    case 15:
        return Keyboard::F5;
    case 17:
        return Keyboard::F6;
    case 18:
        return Keyboard::F7;
    case 19:
        return Keyboard::F8;
    case 20:
        return Keyboard::F9;
    case 21:
        return Keyboard::F10;
    case 23:
        return Keyboard::F11;
    case 24:
        return Keyboard::F12;
    default:
        return Keyboard::UNDEFINED_KEY;
    }
}

// The key of a sequence ending in a letter, after CSI or SS3.
Keyboard::Key letterKey(char final) {
    switch (final) {
    case 'A':
        return Keyboard::UP_ARROW;
    case 'B':
        return Keyboard::DOWN_ARROW;
    case 'C':
        return Keyboard::RIGHT_ARROW;
    case 'D':
        return Keyboard::LEFT_ARROW;
    case 'H':
        return unmapped(sf::Keyboard::Home);
    case 'F':
        return unmapped(sf::Keyboard::End);
    case 'P':
        return Keyboard::F1;
    case 'Q':
        return Keyboard::F2;
    case 'R':
        return Keyboard::F3;
    case 'S':
        return Keyboard::F4;
    case 'Z':
        return Keyboard::TAB; // Shift-Tab
    default:
        return Keyboard::UNDEFINED_KEY;
    }
}

// A CSI sequence's numbers: up to four parameters separated by ';', each
// with up to three parts separated by ':'. Absent numbers are 0.
struct CsiParameters {
    static constexpr int COUNT = 4;
    static constexpr int PARTS = 3;
    int value[COUNT][PARTS] = {};
    // Tells a number that was written as 0 from one that was left out, which value alone cannot.
    bool present[COUNT][PARTS] = {};
    int count = 0;

    // Reads text such as "100;1:3"; false for any other byte.
    bool read(const std::string& text, std::size_t from, std::size_t to) {
        int parameter = 0, part = 0;
        // An empty range counts as no parameters, which is how readCsi() knows a focus report; a
        // mouse report must count exactly three.
        count = from < to ? 1 : 0;
        for (std::size_t i = from; i < to; i++) {
            const char c = text[i];
            if (c == ';') {
                // The index runs on past the last slot while count stops at COUNT; digits of such
                // surplus parameters are skipped below rather than stored out of bounds.
                if (++parameter < COUNT) count = parameter + 1;
                part = 0;
            } else if (c == ':') {
                part++;
            } else if (c >= '0' && c <= '9') {
                if (parameter >= COUNT || part >= PARTS) continue;
                int& number = value[parameter][part];
                number = number * 10 + (c - '0');
                // Clamping after each digit keeps the next step small: at most 99999 * 10 + 9.
                if (number > MAX_NUMBER) number = MAX_NUMBER;
                present[parameter][part] = true;
            } else {
                return false;
            }
        }
        return true;
    }
    // The fallback stands in only for a number left out; a written 0 is returned as 0. The indexes
    // are not checked, so they must lie within COUNT and PARTS.
    int get(int parameter, int part, int absent) const {
        return present[parameter][part] ? value[parameter][part] : absent;
    }
};

// The kitty protocol's event types.
KeyboardAction kittyAction(int event_type) {
    switch (event_type) {
    case 2:
        return KEY_HELD;
    case 3:
        return KEY_RELEASED;
    default:
        return KEY_PRESSED;
    }
}

// A sequence as the log shows it: escape and other control bytes as \xNN.
std::string printable(const std::string& bytes) {
    static const char HEX[] = "0123456789abcdef";
    std::string shown;
    for (const char c : bytes) {
        // As a plain char, a byte from 0x80 up may be negative and would index HEX out of range.
        // The backslash is escaped too, so a "\x" in the log can only be an escape.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= ' ' && byte <= '~' && byte != '\\') {
            shown += c;
        } else {
            shown += "\\x";
            shown += HEX[byte >> 4];
            shown += HEX[byte & 15];
        }
    }
    return shown;
}

MouseButton sgrButton(int code) {
    // The low two bits name the button; the bits for modifiers, motion and the wheel are masked
    // off here and are the caller's to test. Code 35 (32 + 3) is motion with no button down.
    switch (code & 3) {
    case 0:
        return Mouse::LEFT;
    case 1:
        return Mouse::MIDDLE;
    case 2:
        return Mouse::RIGHT;
    default:
        return Mouse::UNDEFINED_MOUSE_BUTTON;
    }
}

} // namespace

void TerminalInput::feed(const char* data, std::size_t size) {
    // Reading only advances start, so the bytes already read pile up in front. Erasing them now
    // and then saves shifting the string for each key; start must go back to 0 with them.
    if (start > COMPACT_AFTER) {
        pending.erase(0, start);
        start = 0;
    }
    pending.append(data, size);
}

bool TerminalInput::next(TerminalEvent& event) {
    for (;;) {
        // A reader may fill in part of the event and then skip it, as readCsi() does for a press
        // without a button, so each round begins with a fresh one.
        event = TerminalEvent();
        // The loop ends because EVENT and SKIPPED both leave start further on.
        switch (readOne(event)) {
        case EVENT:
            return true;
        case SKIPPED:
            continue;
        case INCOMPLETE:
            // Whatever was left has been read or dropped.
            flushing = false;
            reportDropped();
            return false;
        }
    }
}

void TerminalInput::flush() {
    // Only sets a mark that the readers look at, so next() should run before more bytes are fed,
    // or the mark applies to those too.
    flushing = true;
}

TerminalInput::Outcome TerminalInput::readOne(TerminalEvent& event) {
    if (start >= pending.size()) return INCOMPLETE;
    const char first = pending[start];
    if (first == ESC) return readEscape(event);
    bool control = false;
    const Keyboard::Key key = characterKey(static_cast<unsigned char>(first), control);
    if (key == Keyboard::UNDEFINED_KEY) return drop(1, "no key");
    start++;
    event.key = key;
    event.control = control;
    return EVENT;
}

TerminalInput::Outcome TerminalInput::readEscape(TerminalEvent& event) {
    // A lone escape byte may be the Escape key or the beginning of a sequence. It stays pending
    // until another byte or flush() decides.
    if (start + 1 >= pending.size()) {
        if (!flushing) return INCOMPLETE;
        start++;
        event.key = Keyboard::ESCAPE;
        return EVENT;
    }
    const char second = pending[start + 1];
    if (second == '[') return readCsi(event);
    if (second == 'O') return readSs3(event);
    // Escape, then a key of its own (Alt and a key sends both).
    start++;
    // Only the escape is used up; the second byte is read in the next round. ESC then 'x' gives
    // Escape and X, and ESC ESC [ A gives Escape and the up arrow.
    event.key = Keyboard::ESCAPE;
    return EVENT;
}

TerminalInput::Outcome TerminalInput::readSs3(TerminalEvent& event) {
    // The final byte is always the third: ESC O P is F1.
    if (start + 2 >= pending.size()) return flushing ? drop(2, "unfinished") : INCOMPLETE;
    const Keyboard::Key key = letterKey(pending[start + 2]);
    if (key == Keyboard::UNDEFINED_KEY) return drop(3, "unknown");
    start += 3;
    event.key = key;
    return EVENT;
}

TerminalInput::Outcome TerminalInput::readCsi(TerminalEvent& event) {
    // CSI, an optional private marker, parameters, then a final byte.
    std::size_t i = start + 2;
    char marker = 0;
    // The marker is stepped over here because CsiParameters::read() refuses it.
    if (i < pending.size() && pending[i] >= '<' && pending[i] <= '?') marker = pending[i++];
    const std::size_t numbers = i;
    // Cut at a fixed length, so a report too long is dropped alike however
    // its bytes arrive.
    const std::size_t limit = std::min(pending.size(), start + MAX_SEQUENCE);
    while (i < limit && pending[i] >= 0x20 && pending[i] <= 0x3f)
        i++;
    // Tested before the unfinished case, so that exactly MAX_SEQUENCE bytes without a final byte
    // are dropped at once instead of waiting. A sequence whose final byte is the 32nd still
    // passes.
    if (i >= start + MAX_SEQUENCE) return drop(MAX_SEQUENCE, "overlong");
    if (i >= pending.size()) return flushing ? drop(i - start, "unfinished") : INCOMPLETE;
    const char final = pending[i];
    const std::size_t length = i + 1 - start;
    // The offending byte is kept, since it may begin something readable: of ESC [ 1 ESC [ A the
    // first three bytes are dropped and the up arrow is still read.
    if (final < 0x40 || final > 0x7e) return drop(length - 1, "malformed");

    CsiParameters parameters;
    if (!parameters.read(pending, numbers, i)) return drop(length, "unknown");

    if (marker == '<' && (final == 'M' || final == 'm')) {
        const int code = parameters.get(0, 0, 0);
        // The wheel and the extra buttons move nothing the engine reports.
        if (parameters.count != 3 || (code & (64 | 128))) {
            start += length;
            return SKIPPED;
        }
        event.kind = TerminalEvent::MOUSE;
        // Reports count cells from 1: "\x1b[<0;10;5M" is a left click at column 9, row 4.
        event.column = parameters.get(1, 0, 1) - 1;
        event.row = parameters.get(2, 0, 1) - 1;
        event.button = sgrButton(code);
        // Tested before the motion bit, so a final 'm' is a release whatever else the code holds.
        if (final == 'm') {
            event.released = true;
        } else if (code & 32) {
            event.mouse_action = MOVED;
            event.button = Mouse::UNDEFINED_MOUSE_BUTTON;
        } else if (event.button == Mouse::UNDEFINED_MOUSE_BUTTON) {
            start += length;
            return SKIPPED;
        } else {
            event.mouse_action = CLICKED;
        }
        start += length;
        return EVENT;
    }
    // Focus reports need no answer.
    if (marker == 0 && (final == 'I' || final == 'O') && parameters.count == 0) {
        // Without this branch these would reach letterKey(), which knows neither letter, and be
        // logged as dropped.
        start += length;
        return SKIPPED;
    }
    // Other private sequences must not pass for keys: "\x1b[?1u" would otherwise be read as
    // Control and A.
    if (marker != 0) return drop(length, "unknown");

    Keyboard::Key key = Keyboard::UNDEFINED_KEY;
    bool control = false;
    if (final == 'u') {
        const int code = parameters.get(0, 0, 0);
        // Codes below 128 share the table of plain bytes, which may set control by itself; the
        // modifiers below can add to it but not clear it.
        key = code < 128 ? characterKey(code, control) : kittyFunctionalKey(code);
        event.kitty = true;
    } else if (final == '~') {
        key = tildeKey(parameters.get(0, 0, 0));
    } else {
        key = letterKey(final);
    }
    if (key == Keyboard::UNDEFINED_KEY) return drop(length, "unknown");

    // Modifiers are one more than a bit mask (4 is Control); an event type
    // after them is the kitty protocol's.
    const int modifiers = parameters.get(1, 0, 1) - 1;
    // A modifier number of 5 leaves 4, Control. The test for more than 0 matters for a written 0:
    // it leaves -1, whose bits are all set and would look like Control.
    event.control = control || (modifiers > 0 && (modifiers & 4));
    // Arrows and editing keys keep their old endings in the kitty protocol, so the event type
    // gives them away: "\x1b[1;1:3A" is the up arrow released.
    if (parameters.present[1][1]) event.kitty = true;
    event.action = kittyAction(parameters.get(1, 1, 1));
    event.key = key;
    start += length;
    return EVENT;
}

TerminalInput::Outcome TerminalInput::drop(std::size_t length, const char* why) {
    // A tally of zero marks the first drop since the last log line; only its text is kept, later
    // ones just add to the count.
    if (dropped == 0) {
        first_dropped = printable(pending.substr(start, length));
        first_dropped_why = why;
        first_dropped_length = length;
    }
    dropped += length;
    start += length;
    return SKIPPED;
}

void TerminalInput::reportDropped() {
    if (dropped == 0) return;
    const std::size_t after = dropped - first_dropped_length;
    const LogManager& log = LogManager::getInstance();
    if (after == 0)
        log.writeLog("TerminalInput::next(): Warning! %s terminal input '%s' dropped.",
                     first_dropped_why, first_dropped.c_str());
    else
        log.writeLog("TerminalInput::next(): Warning! %s terminal input '%s' dropped, and %zu "
                     "more bytes after it.",
                     first_dropped_why, first_dropped.c_str(), after);
    // Enough to start over: the first_dropped fields are overwritten by the next first drop.
    dropped = 0;
}

} // namespace zv
