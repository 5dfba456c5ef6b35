// Reading a terminal's key and mouse reports: the bytes of each kind of
// report, reports split across reads, and garbage.

#include <string>
#include <vector>

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include "engine/display/detail/HeldKeys.h"
#include "engine/display/detail/TerminalInput.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

// A report as compact text: "K<key> <action>[ kitty][ ctrl]" or
// "M<action> <button> <column>,<row>" or "M released <button> ...".
std::string describe(const TerminalEvent& event) {
    // Keys and actions appear as their enum numbers, so expected key texts are built with key()
    // instead of typed out. For a mouse release the word "released" takes the place of the action
    // number.
    if (event.kind == TerminalEvent::KEY)
        return "K" + std::to_string(event.key) + " " + std::to_string(event.action) +
               (event.kitty ? " kitty" : "") + (event.control ? " ctrl" : "");
    return std::string("M") + (event.released ? "released" : std::to_string(event.mouse_action)) +
           " " + std::to_string(event.button) + " " + std::to_string(event.column) + "," +
           std::to_string(event.row);
}

// Takes events until next() has no complete one left; bytes of an unfinished report stay in the
// input.
std::vector<std::string> readAll(TerminalInput& input) {
    std::vector<std::string> events;
    TerminalEvent event;
    while (input.next(event))
        events.push_back(describe(event));
    return events;
}

// Reads in two rounds. The first takes what is complete; flush() then stands for a pause in the
// typing and settles what is still open: a lone "\x1b" becomes the Escape key, while "\x1b[1;" is
// dropped.
std::vector<std::string> parse(const std::string& bytes) {
    TerminalInput input;
    input.feed(bytes.data(), bytes.size());
    std::vector<std::string> events = readAll(input);
    input.flush();
    for (const std::string& event : readAll(input))
        events.push_back(event);
    return events;
}

// Must give the same text as describe() does for a key. The extra part brings its own leading
// space, and " kitty" comes before " ctrl".
std::string key(Keyboard::Key k, KeyboardAction action = KEY_PRESSED, const char* extra = "") {
    return "K" + std::to_string(k) + " " + std::to_string(action) + extra;
}

struct Case {
    const char* bytes_name;
    std::string bytes;
    std::vector<std::string> events;
};

// A key that Keyboard has no name for is reported as its SFML code plus a fixed offset.
const Keyboard::Key HOME_KEY = Keyboard::Key(sf::Keyboard::Home + Keyboard::UNMAPPED_KEY_OFFSET);

TEST(TerminalInput, ReadsEveryKindOfReport) {
    // In "\x1b[100;1:3u", 100 is the code of 'd', 1 means no modifier and 3 a release; a modifier
    // of 5 is 1 + 4 for Control. Mouse reports count from 1, so 11;6 becomes 10,5, and a final M
    // is a press, m a release. The terminal numbers the middle button 1 and the right one 2, while
    // events have them the other way round. Code 35 is 32 for motion plus 3 for no button, which
    // gives -1.
    const Case cases[] = {
        {"letters", "dD", {key(Keyboard::D), key(Keyboard::D)}},
        {"digits", "09", {key(Keyboard::NUM0), key(Keyboard::NUM9)}},
        {"space enter tab backspace",
         " \r\t\x7f",
         {key(Keyboard::SPACE), key(Keyboard::RETURN), key(Keyboard::TAB),
          key(Keyboard::BACKSPACE)}},
        {"punctuation",
         "-+.,/;'",
         {key(Keyboard::MINUS), key(Keyboard::PLUS), key(Keyboard::PERIOD), key(Keyboard::COMMA),
          key(Keyboard::SLASH), key(Keyboard::SEMICOLON), key(Keyboard::QUOTE)}},
        {"shifted digit", "!", {key(Keyboard::NUM1)}},
        {"control letter", "\x01", {key(Keyboard::A, KEY_PRESSED, " ctrl")}},
        {"arrows",
         "\x1b[A\x1b[B\x1b[C\x1b[D",
         {key(Keyboard::UP_ARROW), key(Keyboard::DOWN_ARROW), key(Keyboard::RIGHT_ARROW),
          key(Keyboard::LEFT_ARROW)}},
        {"application arrows", "\x1bOA", {key(Keyboard::UP_ARROW)}},
        {"F1 and F4 as SS3", "\x1bOP\x1bOS", {key(Keyboard::F1), key(Keyboard::F4)}},
        {"F5, F10, F12",
         "\x1b[15~\x1b[21~\x1b[24~",
         {key(Keyboard::F5), key(Keyboard::F10), key(Keyboard::F12)}},
        {"home as an unmapped key", "\x1b[1~", {key(HOME_KEY)}},
        {"arrow with Control", "\x1b[1;5C", {key(Keyboard::RIGHT_ARROW, KEY_PRESSED, " ctrl")}},
        {"lone escape", "\x1b", {key(Keyboard::ESCAPE)}},
        {"escape then a letter (Alt)", "\x1bx", {key(Keyboard::ESCAPE), key(Keyboard::X)}},
        {"kitty press, repeat, release",
         "\x1b[100u\x1b[100;1:2u\x1b[100;1:3u",
         {key(Keyboard::D, KEY_PRESSED, " kitty"), key(Keyboard::D, KEY_HELD, " kitty"),
          key(Keyboard::D, KEY_RELEASED, " kitty")}},
        {"kitty Enter and Escape",
         "\x1b[13u\x1b[27u",
         {key(Keyboard::RETURN, KEY_PRESSED, " kitty"),
          key(Keyboard::ESCAPE, KEY_PRESSED, " kitty")}},
        {"kitty Ctrl-C", "\x1b[99;5u", {key(Keyboard::C, KEY_PRESSED, " kitty ctrl")}},
        {"kitty arrow release", "\x1b[1;1:3A", {key(Keyboard::UP_ARROW, KEY_RELEASED, " kitty")}},
        {"kitty left shift", "\x1b[57441u", {key(Keyboard::LEFT_SHIFT, KEY_PRESSED, " kitty")}},
        {"mouse left press and release",
         "\x1b[<0;11;6M\x1b[<0;11;6m",
         {"M0 0 10,5", "Mreleased 0 10,5"}},
        {"mouse right and middle", "\x1b[<2;1;1M\x1b[<1;2;3M", {"M0 1 0,0", "M0 2 1,2"}},
        {"mouse motion", "\x1b[<35;40;12M", {"M2 -1 39,11"}},
        {"wheel ignored", "\x1b[<64;1;1M", {}},
        {"focus reports ignored", "\x1b[I\x1b[O", {}},
    };
    test::LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.bytes), c.events) << c.bytes_name;
    // Wheel and focus reports are known and ignored on purpose, so they must not be logged as
    // dropped input.
    EXPECT_FALSE(log.mentions("dropped"));
}

TEST(TerminalInput, WaitsForTheRestOfASplitReport) {
    TerminalInput input;
    const std::string report = "\x1b[<0;11;6M";
    // Tries every split of the 10 bytes, from 1 to 9. The first cut leaves only "\x1b", which must
    // not be read as Escape while flush() has not been called. One input serves all cuts, so bytes
    // left over from one would spoil the next.
    for (std::size_t cut = 1; cut < report.size(); cut++) {
        input.feed(report.data(), cut);
        EXPECT_TRUE(readAll(input).empty()) << cut;
        input.feed(report.data() + cut, report.size() - cut);
        EXPECT_EQ(readAll(input), std::vector<std::string>{"M0 0 10,5"}) << cut;
    }
}

TEST(TerminalInput, DropsGarbageWithALogLineAndReadsOn) {
    // A bad sequence is dropped, and reading goes on right behind it. A control byte inside a
    // sequence ends it and still counts as a key itself. The overlong case has 42 bytes: 32 are
    // cut off, "\x1b[" and 30 digits, and the other 10 digits read as keys. Literals are split
    // before "a" because it is a hex digit and would join the escape in front of it.
    const Case cases[] = {
        {"unknown CSI", "\x1b[99Xa", {key(Keyboard::A)}},
        {"unknown tilde key", "\x1b[99~a", {key(Keyboard::A)}},
        {"unknown SS3", "\x1bOza", {key(Keyboard::A)}},
        {"non-ASCII byte",
         "\xc3\xa9"
         "a",
         {key(Keyboard::A)}},
        {"control byte in a sequence",
         std::string("\x1b[1\x01"
                     "a",
                     5),
         {key(Keyboard::A, KEY_PRESSED, " ctrl"), key(Keyboard::A)}},
        {"unfinished sequence at a pause", "\x1b[1;", {}},
        // Cut at 32 bytes: what follows reads as keys of its own.
        {"overlong parameters", "\x1b[" + std::string(40, '1'),
         std::vector<std::string>(10, key(Keyboard::NUM1))},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that a line logged by an earlier one cannot satisfy
        // the check.
        test::LogCapture log;
        EXPECT_EQ(parse(c.bytes), c.events) << c.bytes_name;
        EXPECT_TRUE(log.mentions("terminal input")) << c.bytes_name;
    }
}

// A megabyte of random bytes (a hostile paste, a broken line) reads the keys
// among it and costs the log one line, not one per byte.
TEST(TerminalInput, GarbageOfAnySizeCostsOneLogLine) {
    std::string garbage;
    // A fixed seed makes each run use the same bytes; the unsigned arithmetic may wrap. Setting
    // the top bit keeps every byte outside ASCII.
    unsigned state = 12345;
    while (garbage.size() < 1000000) {
        state = state * 1103515245u + 12345u;
        garbage += static_cast<char>(0x80 | (state >> 16)); // never a key
    }
    test::LogCapture log;
    const std::vector<std::string> events = parse("\x1b[99X" + garbage + "a");
    EXPECT_EQ(events, std::vector<std::string>{key(Keyboard::A)});
    // The line quotes the first thing dropped and counts the rest. The count equals the length of
    // the garbage, so the final "a" is not swallowed.
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{"TerminalInput::next(): Warning! unknown terminal input "
                                       "'\\x1b[99X' dropped, and 1000000 more bytes after it."});
}

TEST(TerminalInput, HugeNumbersAreClamped) {
    // The numbers do not fit in 32 bits. They are held at 99999, and the step from counting from 1
    // to counting from 0 makes that 99998.
    EXPECT_EQ(parse("\x1b[<0;99999999999;99999999999M"),
              std::vector<std::string>{"M0 0 99998,99998"});
}

TEST(HeldKeys, ALegacyKeyIsHeldWhileRepeatsComeAndReleasedAfterAGap) {
    // Times are passed in as milliseconds, so the tests never wait. press() returns true for a key
    // that was up and false for a repeat.
    HeldKeys keys;
    std::vector<Keyboard::Key> released;
    EXPECT_TRUE(keys.press(Keyboard::D, 0));
    // Before repeats start a key waits out the usual repeat delay.
    keys.expire(HeldKeys::FIRST_REPEAT_MS, released);
    EXPECT_TRUE(released.empty());
    EXPECT_FALSE(keys.press(Keyboard::D, 400)); // a repeat
    // The repeat at 400 restarts the clock and puts the shorter gap in force. A silence of exactly
    // the gap still holds the key; one millisecond more releases it.
    keys.expire(400 + HeldKeys::REPEAT_GAP_MS, released);
    EXPECT_TRUE(released.empty());
    keys.expire(401 + HeldKeys::REPEAT_GAP_MS, released);
    EXPECT_EQ(released, std::vector<Keyboard::Key>{Keyboard::D});
    EXPECT_TRUE(keys.getHeld().empty());
}

TEST(HeldKeys, AKeyNeverRepeatedIsReleasedAfterTheFirstDelay) {
    HeldKeys keys;
    std::vector<Keyboard::Key> released;
    keys.press(Keyboard::A, 10);
    keys.press(Keyboard::D, 20);
    // Each key has its own clock: A has been silent for FIRST_REPEAT_MS + 1, D for 9 less than
    // FIRST_REPEAT_MS, so only A goes.
    keys.expire(11 + HeldKeys::FIRST_REPEAT_MS, released);
    EXPECT_EQ(released, std::vector<Keyboard::Key>{Keyboard::A});
    ASSERT_EQ(keys.getHeld().size(), 1u);
    EXPECT_EQ(keys.getHeld()[0].key, Keyboard::D);
    // The result tells whether the key was down, so a second release of the same key returns
    // false.
    EXPECT_TRUE(keys.release(Keyboard::D));
    EXPECT_FALSE(keys.release(Keyboard::D));
}

TEST(HeldKeys, AKeyWhoseReleaseIsReportedStaysDownUntilThen) {
    HeldKeys keys;
    std::vector<Keyboard::Key> released;
    // The third argument says that the terminal reports releases for this key, so the repeat
    // delays do not apply to it. A, pressed without it at the same time, expires.
    keys.press(Keyboard::D, 0, true);
    keys.press(Keyboard::A, 0);
    keys.expire(HeldKeys::RELEASE_LOST_MS, released);
    EXPECT_EQ(released, std::vector<Keyboard::Key>{Keyboard::A});
    ASSERT_EQ(keys.getHeld().size(), 1u);
    EXPECT_TRUE(keys.release(Keyboard::D));
}

// Such a terminal repeats a held key: a key it stops telling about for long
// lost its release (a report cut short, the focus gone elsewhere).
TEST(HeldKeys, AKeyWhoseReleaseIsLostIsReleasedAfterALongSilence) {
    HeldKeys keys;
    std::vector<Keyboard::Key> released;
    keys.press(Keyboard::D, 0, true);
    keys.press(Keyboard::D, 4000, true); // a repeat
    // Silence is measured from the repeat at 4000, not from the press at 0, and the limit itself
    // still counts as held.
    keys.expire(4000 + HeldKeys::RELEASE_LOST_MS, released);
    EXPECT_TRUE(released.empty());
    keys.expire(4001 + HeldKeys::RELEASE_LOST_MS, released);
    EXPECT_EQ(released, std::vector<Keyboard::Key>{Keyboard::D});
    EXPECT_TRUE(keys.getHeld().empty());
}

} // namespace
} // namespace zv
