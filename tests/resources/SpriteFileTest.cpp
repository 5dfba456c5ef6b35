/*
 * Feeds sprite file texts to the readers and checks the sprite, log messages and problem reports
 * that come out. Two formats are covered: a simple one that starts with the frame count, and a
 * sectioned one with header, body and footer. The SpriteFileTest cases mostly go through
 * ResourceManager::loadSprite() and a temporary file, while the SpriteReportTest cases hand a
 * string stream straight to readSpriteFile() and look at its SpriteReport. The last tests check
 * the helpers that pick key lines out of a section. The log and the report may give different line
 * numbers for the same fault in a sectioned body.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ResourceFixture.h"
#include "engine/resources/detail/SpriteFile.h"

namespace zv::test {
namespace {

// The break follows each line, the last included, because a last row without one is refused. An
// empty list gives an empty string, which lets a section have no inner lines.
std::string joinLines(const std::vector<std::string>& lines, const char* line_break = "\n") {
    std::string text;
    for (const std::string& line : lines)
        text += line + line_break;
    return text;
}

// A sectioned sprite file made of its three sections' inner lines.
std::string sectioned(const std::vector<std::string>& header, const std::vector<std::string>& body,
                      const std::vector<std::string>& footer = {"version 1"}) {
    return "<HEADER>\n" + joinLines(header) + "</HEADER>\n<BODY>\n" + joinLines(body) +
           "</BODY>\n<FOOTER>\n" + joinLines(footer) + "</FOOTER>\n";
}

// Two 3 x 2 frames; '#' is transparent. The header ends on line 8, "<BODY>" is
// line 9, the rows are lines 10-11 and 13-14, "</BODY>" line 16, "</FOOTER>" 19.
// Frame messages number frame i's row r as 8 + 2 + i * 2 + r, which does not
// count the "end" lines: rows 11-12 and 13-14.
const std::vector<std::string> SHIP_HEADER = {"frames 2",    "width 3",        "height 2",
                                              "color green", "transparency #", "slowdown 3"};
// Joined row by row, the frames read "a#b#c#" and "dddeee"; the "end" lines are separators and not
// part of a frame.
const std::vector<std::string> SHIP_BODY = {"a#b", "#c#", "end", "ddd", "eee", "end"};

// One red 3 x 2 frame with slowdown 4; lines 6-7 are its rows.
const std::string SIMPLE = "1\n3\n2\n4\nred\nabc\ndef\n";

// One broken file and what the log must say about it. With an empty messages list, just the final
// "NOT loaded" line is required.
struct BadFile {
    const char* what;
    std::string contents;
    // Written one after another, right before "Sprite 'sprite' NOT loaded.".
    std::vector<std::string> messages;
};

// Two helpers cover the two outcomes: loaded() for files that must load, expectRejected() for
// those that must not.
class SpriteFileTest : public ResourceTest {
  protected:
    // The label is the same at each call and getSprite() returns the first sprite under a label. A
    // test that calls this twice and wants the second sprite must restart the manager in between.
    // A failed load is recorded but does not end the test, so callers check the pointer before
    // using it.
    Sprite* loaded(const std::string& contents) {
        EXPECT_EQ(loadText(contents, "loaded"), 0) << log.text();
        return rm.getSprite("loaded");
    }

    // The manager must hold no sprites when this is called, as the count is expected to be zero
    // afterwards. loadText() clears the log first, so cases in a loop do not see each other's
    // messages.
    void expectRejected(const BadFile& bad) {
        SCOPED_TRACE(bad.what);
        EXPECT_EQ(loadText(bad.contents), -1);
        std::vector<std::string> run = bad.messages;
        // Appended to the case's own messages so that the whole run is matched as neighbours:
        // nothing may be logged between the details and the final verdict.
        run.push_back("RM::loadSprite(): Sprite 'sprite' NOT loaded.");
        EXPECT_TRUE(logHasRun(log, run));
        EXPECT_EQ(rm.getSpriteCount(), 0);
    }
};

// SIMPLE names no transparency, as its format has no line for one, so the sprite reports 0,
// meaning none.
TEST_F(SpriteFileTest, SimpleFile_LoadsFramesSizeSlowdownAndColor) {
    const Sprite* sprite = loaded(SIMPLE);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getFrameCount(), 1);
    EXPECT_EQ(sprite->getWidth(), 3);
    EXPECT_EQ(sprite->getHeight(), 2);
    EXPECT_EQ(sprite->getSlowdown(), 4);
    EXPECT_EQ(sprite->getColor(), RED);
    EXPECT_EQ(sprite->getTransparency(), 0);
    EXPECT_EQ(sprite->getFrame(0).getString(), "abcdef");
    EXPECT_EQ(sprite->getLabel(), "loaded");
    // Five header lines, two rows and the read that found the end.
    EXPECT_EQ(getLineNumber(), 8);
    EXPECT_TRUE(logHasRun(log, {"RM::loadSprite(): assuming simple sprite file format."}));
    EXPECT_TRUE(log.contains("RM::loadSprite(): Sprite 'loaded' loaded."));
}

// Three frames of 2 x 1 are three rows in a row; the reader cuts them by height alone, with no
// "end" lines. A slowdown of 0 is allowed.
TEST_F(SpriteFileTest, SimpleFile_FramesFollowEachOtherWithoutSeparator) {
    // The first line only has to start with a positive number.
    const Sprite* sprite = loaded(" 3 frames\n2\n1\n0\nblue\nab\ncd\nef\n");
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->getFrameCount(), 3);
    EXPECT_EQ(sprite->getFrame(0).getString(), "ab");
    EXPECT_EQ(sprite->getFrame(2).getString(), "ef");
    EXPECT_EQ(sprite->getColor(), BLUE);
    EXPECT_EQ(sprite->getSlowdown(), 0);
}

TEST_F(SpriteFileTest, SectionedFile_LoadsEveryHeaderKey) {
    // The header values are logged as details, which need a higher level than the 1 the fixture
    // starts with.
    LogManager::getInstance().setLogLevel(5);
    const Sprite* sprite = loaded(sectioned(SHIP_HEADER, SHIP_BODY));
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->getFrameCount(), 2);
    EXPECT_EQ(sprite->getWidth(), 3);
    EXPECT_EQ(sprite->getHeight(), 2);
    EXPECT_EQ(sprite->getColor(), GREEN);
    EXPECT_EQ(sprite->getTransparency(), '#');
    EXPECT_EQ(sprite->getSlowdown(), 3);
    EXPECT_EQ(sprite->getFrame(0).getString(), "a#b#c#");
    EXPECT_EQ(sprite->getFrame(1).getString(), "dddeee");
    EXPECT_EQ(getLineNumber(), 19);
    EXPECT_TRUE(logHasRun(log, {"\t      Frames: 2", "\t       Width: 3", "\t      Height: 2",
                                "\t    Slowdown: 3", "\tTransparency: #"}));
    EXPECT_TRUE(log.contains("\t       Color: Green"));
    EXPECT_TRUE(log.contains("RM::loadSprite(): assuming robust sprite file format."));
}

// Only frames, width and height are given. A missing color is logged as a warning and becomes
// white; missing transparency and slowdown get a mere note and become 0.
TEST_F(SpriteFileTest, SectionedFile_OptionalKeysTakeTheirDefaults) {
    LogManager::getInstance().setLogLevel(5);
    const Sprite* sprite = loaded(sectioned({"frames 1", "width 1", "height 1"}, {"x", "end"}));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getColor(), WHITE);
    EXPECT_EQ(sprite->getTransparency(), 0);
    EXPECT_EQ(sprite->getSlowdown(), 0);
    EXPECT_TRUE(log.contains("RM::loadRobustSprite(): Warning! No 'color' in header."));
    EXPECT_TRUE(log.contains("RM::loadRobustSprite(): Note! No 'transparency' in header."));
    EXPECT_TRUE(log.contains("RM::loadRobustSprite(): Note! No 'slowdown' in header."));
    EXPECT_TRUE(log.contains("\tTransparency: (none)"));
    EXPECT_TRUE(log.contains("\t       Color: White"));
}

// The word 'default' names white too, with the same result as leaving the color out.
TEST_F(SpriteFileTest, SectionedFile_DefaultColorWordIsWhite) {
    const Sprite* sprite =
        loaded(sectioned({"frames 1", "width 1", "height 1", "color default"}, {"x", "end"}));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getColor(), WHITE);
}

// An unknown key in the header or footer is listed and otherwise ignored, and so is text after
// "</FOOTER>". This differs from the simple format, where extra lines reject the file.
TEST_F(SpriteFileTest, SectionedFile_UnusedKeyLinesWarnButLoad) {
    std::vector<std::string> header = SHIP_HEADER;
    header.push_back("author me");
    const Sprite* sprite = loaded(sectioned(header, SHIP_BODY, {"version 1", "date today"}) +
                                  "anything after the footer\n");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(
        logHasRun(log, {"RM::loadRobustSprite(): Warning! Unused HEADER lines:", "\t'author me'"}));
    EXPECT_TRUE(logHasRun(
        log, {"RM::loadRobustSprite(): Warning! Unused FOOTER lines:", "\t'date today'"}));
}

// The carriage return must be dropped before a line is used. Otherwise 'abc' would be four
// characters wide, tags would not match and transparency would carry an extra character.
TEST_F(SpriteFileTest, CarriageReturnLineEndsReadLikeLineFeeds) {
    const Sprite* simple = loaded(joinLines({"1", "3", "2", "4", "red", "abc", "def"}, "\r\n"));
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->getFrame(0).getString(), "abcdef");

    const std::string robust = sectioned(SHIP_HEADER, SHIP_BODY);
    std::string crlf;
    // Built from the same text as the line feed version, with each '\n' turned into "\r\n", so the
    // line ends are the only difference.
    for (char ch : robust)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    // A label of its own, because "loaded" already belongs to the simple sprite and a lookup would
    // return that one.
    ASSERT_EQ(loadText(crlf, "crlf"), 0) << log.text();
    const Sprite* sprite = rm.getSprite("crlf");
    EXPECT_EQ(sprite->getFrame(1).getString(), "dddeee");
    EXPECT_EQ(sprite->getTransparency(), '#');
}

// The limits themselves are allowed: 10000 frames, and one frame of 100000 x 1 cells. The
// rejection tests below cover values above them.
TEST_F(SpriteFileTest, SizesAtTheirLimitsLoad) {
    std::string rows;
    for (int i = 0; i < MAX_SPRITE_FRAMES; i++)
        rows += "x\n";
    const Sprite* most_frames = loaded("10000\n1\n1\n0\nwhite\n" + rows);
    ASSERT_NE(most_frames, nullptr);
    EXPECT_EQ(most_frames->getFrameCount(), MAX_SPRITE_FRAMES);
    // The next loaded() uses the same label, so without this restart it would return the sprite
    // with 10000 frames.
    rm.shutDown();
    rm.startUp();

    const Sprite* widest =
        loaded("1\n100000\n1\n0\nwhite\n" + std::string(MAX_FRAME_CELLS, 'x') + "\n");
    ASSERT_NE(widest, nullptr);
    EXPECT_EQ(widest->getWidth(), MAX_FRAME_CELLS);
}

TEST_F(SpriteFileTest, LoadedSpriteIsDumpedAtLevel15) {
    // The dump of the frames is tied to this level. It numbers frames from 1 and leaves out the
    // "end" lines.
    LogManager::getInstance().setLogLevel(15);
    ASSERT_EQ(loadText(sectioned(SHIP_HEADER, SHIP_BODY), "ship"), 0);
    EXPECT_TRUE(logHasRun(log, {"RM::loadSprite(): Sprite 'ship' frames:", "\tFrame 1:", "\ta#b",
                                "\t#c#", "\tFrame 2:", "\tddd", "\teee",
                                "RM::loadSprite(): Sprite 'ship' loaded."}));
}

TEST_F(SpriteFileTest, UnknownFormatsAreRejected) {
    // The first line decides the format: it must be exactly "<HEADER>" or begin with a number
    // above zero, so even a blank after the tag is refused. The binary case gives its length of 5
    // because its zero byte would otherwise cut the text short; the log shows just the two bytes
    // before that zero, escaped.
    const BadFile cases[] = {
        {"empty file",
         "",
         {"getLine(): Error! Unexpected end of file.",
          "RM::loadSprite(): Error! Unknown sprite file format.",
          "RM::loadSprite(): First line is ''."}},
        {"frame count zero",
         "0\n3\n2\n4\nred\nabc\ndef\n",
         {"RM::loadSprite(): Error! Unknown sprite file format.",
          "RM::loadSprite(): First line is '0'."}},
        {"a word",
         "ship\n",
         {"RM::loadSprite(): Error! Unknown sprite file format.",
          "RM::loadSprite(): First line is 'ship'."}},
        {"header tag and a blank",
         "<HEADER> \n",
         {"RM::loadSprite(): Error! Unknown sprite file format.",
          "RM::loadSprite(): First line is '<HEADER> '."}},
        {"binary junk",
         std::string("\xff\xfe\0\x01\n", 5),
         {"RM::loadSprite(): Error! Unknown sprite file format.",
          "RM::loadSprite(): First line is '\\xff\\xfe'."}},
    };
    for (const BadFile& bad : cases)
        expectRejected(bad);
}

TEST_F(SpriteFileTest, SimpleFileErrorsNameTheirLine) {
    // A file that ends early logs two messages: this one from the line reader, then the sprite
    // reader's own, followed by what was being read.
    const std::string eof = "getLine(): Error! Unexpected end of file.";
    const std::string simple_eof = "RM::loadSimpleSprite(): Error! Unexpected end of file.";
    const BadFile cases[] = {
        {"too many frames",
         "10001\n3\n2\n4\nred\n",
         {"RM::loadSimpleSprite(): Error line 1! Number of frames is 10001 (max is 10000)."}},
        {"frame count beyond int",
         "99999999999\n3\n2\n4\nred\n",
         {"RM::loadSimpleSprite(): Error line 1! Number of frames is 2147483647 (max is 10000)."}},
        {"width missing", "1\n", {eof, simple_eof, "\tMissing width (an integer)."}},
        {"width zero",
         "1\n0\n2\n4\nred\n",
         {"RM::loadSimpleSprite(): Error line 2! Width is '0'."}},
        {"height missing", "1\n3\n", {eof, simple_eof, "\tMissing height (an integer)."}},
        {"height negative",
         "1\n3\n-2\n4\nred\n",
         {"RM::loadSimpleSprite(): Error line 3! Height is '-2'."}},
        {"frame too large",
         "1\n1000\n1000\n4\nred\n",
         {"RM::loadSimpleSprite(): Error line 3! Frame size 1000 x 1000 is above the maximum of "
          "100000 cells."}},
        {"frame size beyond int",
         "1\n2147483647\n2\n4\nred\n",
         {"RM::loadSimpleSprite(): Error line 3! Frame size 2147483647 x 2 is above the maximum "
          "of 100000 cells."}},
        {"slowdown missing", "1\n3\n2\n", {eof, simple_eof, "\tMissing slowdown (an integer)."}},
        {"slowdown negative",
         "1\n3\n2\n-1\nred\nabc\ndef\n",
         {"RM::loadSimpleSprite(): Error line 4! Slowdown is '-1'."}},
        {"color missing", "1\n3\n2\n4\n", {eof, simple_eof, "\tMissing color (a string)."}},
        {"color capitalised",
         "1\n3\n2\n4\nRed\nabc\ndef\n",
         {"RM::loadSimpleSprite(): Error line 5! Unrecognized color 'Red'.",
          "  Valid colors are: black, red, green, yellow,",
          "                    blue, magenta, cyan or white."}},
        {"row one long",
         "1\n3\n2\n4\nred\nabcd\ndef\n",
         {"RM::loadSimpleSprite(): Error line 6!", "\tLine  6: 'abcd'",
          "\tWidth is 4, expected 3."}},
        {"no final line break",
         "1\n3\n2\n4\nred\nabc\ndef",
         {eof, simple_eof, "\tReading frame 1 of 1, row 2 of 2."}},
        {"second frame missing",
         "2\n3\n1\n0\nred\nabc\n",
         {eof, simple_eof, "\tReading frame 2 of 2, row 1 of 1."}},
        {"very long row",
         "1\n3\n2\n4\nred\n" + std::string(200000, 'x') + "\ndef\n",
         {"RM::loadSimpleSprite(): Error line 6!", "\tLine  6: '" + std::string(200000, 'x') + "'",
          "\tWidth is 200000, expected 3."}},
        {"one empty line too many",
         SIMPLE + "\n",
         {"RM::loadSimpleSprite(): Error line 8!", "\tExtra file data: ''"}},
        {"trailing text",
         SIMPLE + "xyz\r\n",
         {"RM::loadSimpleSprite(): Error line 8!", "\tExtra file data: 'xyz'"}},
    };
    for (const BadFile& bad : cases)
        expectRejected(bad);
}

TEST_F(SpriteFileTest, SectionedFileErrorsNameTheirLine) {
    // Follows the message about the frame when its rows or its 'end' are missing; a row that is
    // too long is not followed by it.
    const std::string no_frame = "RM::loadRobustSprite(): Error! No frame data to add.";
    std::string wrong_body_tag = sectioned(SHIP_HEADER, SHIP_BODY);
    // The search finds the opening tag, because "</BODY>" has a slash after its '<' and does not
    // contain "<BODY>". The closing tag stays correct, so the misspelling is the one fault.
    wrong_body_tag.replace(wrong_body_tag.find("<BODY>"), 6, "<BOD>");
    std::vector<std::string> blank_header = SHIP_HEADER;
    blank_header.insert(blank_header.begin() + 2, "");
    std::vector<std::string> blank_body = SHIP_BODY;
    // Goes in right after the first frame's 'end'. The second frame then takes the empty line and
    // 'ddd' as its two rows and finds 'eee' where 'end' should be.
    blank_body.insert(blank_body.begin() + 3, "");

    // A key without a value reads as 0, and so fails the range check and is not reported as
    // missing. For rows that run out, the numbering described at SHIP_HEADER applies: the second
    // frame has i = 1 and its second row r = 2, so the message says 8 + 2 + 2 + 2 = 14. With
    // "frames 1" the second frame's three lines are left over, and they are listed as extra body.
    // The case with no messages checks just the refusal itself.
    const BadFile cases[] = {
        {"width missing",
         sectioned({"frames 2", "height 2"}, SHIP_BODY),
         {"RM::loadRobustSprite(): Error! Missing 'width' in header."}},
        {"no frames",
         sectioned({"frames 0", "width 3", "height 2"}, SHIP_BODY),
         {"RM::loadRobustSprite(): Error! Header 'frames' is 0, out of range [1,10000]."}},
        {"negative frames",
         sectioned({"frames -7", "width 3", "height 2"}, SHIP_BODY),
         {"RM::loadRobustSprite(): Error! Header 'frames' is -7, out of range [1,10000]."}},
        {"frames beyond int",
         sectioned({"frames 99999999999", "width 3", "height 2"}, SHIP_BODY),
         {"RM::loadRobustSprite(): Error! Header 'frames' is 2147483647, out of range "
          "[1,10000]."}},
        {"key without value",
         sectioned({"frames 2", "width", "height 2"}, SHIP_BODY),
         {"RM::loadRobustSprite(): Error! Header 'width' is 0, out of range [1,100000]."}},
        {"height too large",
         sectioned({"frames 2", "width 3", "height 100001"}, SHIP_BODY),
         {"RM::loadRobustSprite(): Error! Header 'height' is 100001, out of range [1,100000]."}},
        {"frame too large",
         sectioned({"frames 2", "width 1000", "height 1000"}, SHIP_BODY),
         {"RM::loadRobustSprite(): Error! Frame size 1000 x 1000 is above the maximum of 100000 "
          "cells."}},
        {"color capitalised",
         sectioned({"frames 2", "width 3", "height 2", "color Red"}, SHIP_BODY),
         {"RM::loadRobustSprite(): Error! Unrecognized color 'Red'.",
          "  Valid colors are: black, red, green, yellow,",
          "                    blue, magenta, cyan and white."}},
        {"empty header section", sectioned({}, SHIP_BODY), {}},
        {"blank line in header",
         sectioned(blank_header, SHIP_BODY),
         {"readData(): Error! Never encountered '</HEADER>'."}},
        {"header never closed",
         "<HEADER>\nframes 1\n",
         {"getLine(): Error! Unexpected end of file.",
          "readData(): Error! Never encountered '</HEADER>'."}},
        {"body tag misspelt",
         wrong_body_tag,
         {"readData(): Error line 9! Expected '<BODY>', have '<BOD>'."}},
        // A blank line in the body is a row whose blanks were taken away.
        {"blank row pushing end down",
         sectioned(SHIP_HEADER, blank_body),
         {"\tError! Line 17: Expected 'end'.", "\tLine 15: 'eee'", no_frame}},
        {"row too long",
         sectioned(SHIP_HEADER, {"a#bc", "#c#", "end", "ddd", "eee", "end"}),
         {"\tError! Line 11: Line length is 4 (frame width is 3).", "\tLine 11: 'a#bc'"}},
        {"frame not followed by end",
         sectioned(SHIP_HEADER, {"a#b", "#c#", "xyz", "ddd", "eee", "end"}),
         {"\tError! Line 16: Expected 'end'.", "\tLine 13: 'xyz'", no_frame}},
        {"rows run out",
         sectioned(SHIP_HEADER, {"a#b", "#c#", "end", "ddd"}),
         {"\tError! Line 14: No more frame data before 'end'.", no_frame}},
        {"last end missing",
         sectioned(SHIP_HEADER, {"a#b", "#c#", "end", "ddd", "eee"}),
         {"\tError! Line 15: No more frame data before 'end'.", no_frame}},
        {"one frame more than announced",
         sectioned(
             {"frames 1", "width 3", "height 2", "color green", "transparency #", "slowdown 3"},
             SHIP_BODY),
         {"RM::loadRobustSprite(): Error! Extra BODY:", "\tLine 16: ddd", "\tLine 17: eee",
          "\tLine 18: end"}},
        {"footer without version",
         sectioned(SHIP_HEADER, SHIP_BODY, {"author me"}),
         {"RM::loadRobustSprite(): Error! Missing 'version' in FOOTER (line 19)."}},
        {"footer missing",
         "<HEADER>\n" + joinLines(SHIP_HEADER) + "</HEADER>\n<BODY>\n" + joinLines(SHIP_BODY) +
             "</BODY>\n",
         {"getLine(): Error! Unexpected end of file.",
          "readData(): Error line 16! Expected '<FOOTER>', have ''."}},
    };
    for (const BadFile& bad : cases)
        expectRejected(bad);
}

// A broken file's bytes reach the log escaped, so the log stays text.
TEST_F(SpriteFileTest, ControlCharactersOfABrokenFileAreLoggedEscaped) {
    // The bytes 0x1b and 0x07 are written as '\x1b' and '\x07', while the printable '[2J' stays as
    // it is. Logged raw, they would act on a terminal that shows the log.
    expectRejected({"escape sequence as the width",
                    "1\n\x1b[2J\x07\n2\n4\nred\n",
                    {"RM::loadSimpleSprite(): Error line 2! Width is '\\x1b[2J\\x07'."}});
}

TEST_F(SpriteFileTest, SimpleReaderRejectsAFrameCountBelowOne) {
    // loadSprite never hands it such a file; the reader still checks.
    std::istringstream file("0\n3\n2\n4\nred\n");
    resetLineNumber();
    SpriteReport report;
    EXPECT_EQ(loadSimpleSprite(file, report), nullptr);
    EXPECT_TRUE(log.contains("RM::loadSimpleSprite(): Error line 1! Number of frames is 0."));
}

TEST_F(SpriteFileTest, ShortRowsAreCompletedWithBlanksAndNoted) {
    // An editor that strips trailing blanks leaves short rows, and empty ones.
    const Sprite* simple = loaded("2\n3\n2\n0\nred\n a\n\nabc\n b\n");
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->getFrame(0).getString(), " a    ");
    EXPECT_EQ(simple->getFrame(1).getString(), "abc b ");
    EXPECT_TRUE(log.contains("RM::loadSprite(): Note! Rows shorter than the frame were completed "
                             "with blanks: 3, the first on line 6."));
    // Frees the label "loaded", so the lookup below finds the sectioned sprite and not the simple
    // one.
    rm.shutDown();
    rm.startUp();

    const Sprite* sectioned_sprite =
        loaded(sectioned({"frames 2", "width 3", "height 2", "transparency  "},
                         {" a", "", "end", "ddd", "e", "end"}));
    ASSERT_NE(sectioned_sprite, nullptr);
    EXPECT_EQ(sectioned_sprite->getFrame(0).getString(), " a    ");
    EXPECT_EQ(sectioned_sprite->getFrame(1).getString(), "ddde  ");
    EXPECT_TRUE(log.contains("RM::loadSprite(): Note! Rows shorter than the frame were completed "
                             "with blanks: 3, the first on line 8."));
}

TEST_F(SpriteFileTest, SectionedFile_HashColorIsTheSpritesOwn) {
    const Sprite* sprite =
        loaded(sectioned({"frames 1", "width 1", "height 1", "color #ff8000"}, {"x", "end"}));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getColor(), CUSTOM);
    // Two hex digits for each of red, green and blue: ff is 255, 80 is 128 and 00 is 0.
    EXPECT_EQ(sprite->getCustomColor(), sf::Color(255, 128, 0));
    // Four digits, a letter that is no hex digit, and a missing '#': each rejects the file and
    // does not fall back to white.
    for (const char* bad : {"color #ff80", "color #gg8000", "color ff8000"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(loadText(sectioned({"frames 1", "width 1", "height 1", bad}, {"x", "end"})), -1);
    }
}

// What zorvane-sprite check prints: every problem, where it is.
TEST(SpriteReportTest, EveryProblemIsReportedWithItsLineAndColumn) {
    LogCapture log(1);
    const struct {
        const char* what;
        std::string contents;
        std::vector<std::string> problems;
    } cases[] = {
        {"simple, four faults",
         "1\n3\n2\n-1\nRed\nabcd\nabc\nxyz\n",
         {"f:4:1: slowdown must be a number from 0 up, not '-1'",
          "f:5:1: unknown color 'Red': use black, red, green, yellow, blue, magenta, cyan or white",
          "f:6:4: line is 4 characters, the frame is 3 wide",
          "f:8:1: more lines after the last frame: the file must end with its last row"}},
        {"simple, cut short",
         "2\n1\n1\n0\nred\nx\n",
         {"f:7:1: the file ends before row 1 of frame 2 (of 2)"}},
        {"simple, no final line break",
         "1\n1\n1\n0\nred\nx",
         {"f:6:2: the file ends without a line break after this row"}},
        {"simple, header cut short", "1\n3\n", {"f:3:1: missing height (a number)"}},
        {"sectioned, three faults",
         "<HEADER>\nframes 1\nheight 1\ncolor Red\n</HEADER>\n<BODY>\nx\nend\n</BODY>\n"
         "<FOOTER>\n</FOOTER>\n",
         {"f:5:1: missing 'width' in the header",
          "f:4:7: unknown color 'Red': use black, red, green, yellow, blue, magenta, cyan, white, "
          "default or #rrggbb",
          "f:11:1: missing 'version' in the footer"}},
        {"sectioned, frame faults",
         sectioned({"frames 2", "width 2", "height 1"}, {"abc", "end", "xy", "zz"}),
         {"f:7:3: line is 3 characters, the frame is 2 wide",
          "f:10:1: expected 'end' after the frame's last row, not 'zz'"}},
        {"sectioned, out of range",
         sectioned({"frames 0", "width 3", "height 2"}, {"x", "end"}),
         {"f:2:8: frames must be 1 to 10000, not '0'"}},
        {"sectioned, body ends early",
         sectioned({"frames 1", "width 1", "height 2"}, {"x"}),
         {"f:8:1: '</BODY>' comes before row 2 of the frame's 2"}},
        {"sectioned, body never closed",
         "<HEADER>\nframes 1\nwidth 1\nheight 1\n</HEADER>\n<BODY>\n",
         {"f:7:1: the file ends before '</BODY>'"}},
        {"sectioned, blank header line",
         "<HEADER>\nframes 1\n\n</HEADER>\n",
         {"f:3:1: empty line before '</HEADER>'"}},
        {"no sprite file",
         "ship\n",
         {"f:1:1: no sprite file: the first line is neither '<HEADER>' nor a frame count"}},
        {"escape sequences stay text",
         "1\n\x1b[2J\n1\n0\nred\n",
         {"f:2:1: width must be a number above 0, not '\\x1b[2J'"}},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        std::istringstream file(bad.contents);
        SpriteReport report;
        // No sprite is returned once there is a problem, even if the frames themselves could be
        // read.
        EXPECT_EQ(readSpriteFile(file, report), nullptr);
        std::vector<std::string> problems;
        // "f" stands in for the file name, as a report knows lines and columns but is given the
        // name when it is described.
        for (const SpriteProblem& problem : report.getProblems())
            problems.push_back(describeProblem("f", problem));
        // Whole lists are compared, so a follow-up problem caused by an earlier one would fail the
        // case as surely as a missing one.
        EXPECT_EQ(problems, bad.problems);
    }
}

// A 3 x 1 frame's one row, read in both formats: the simple one puts it on
// line 6, the sectioned one on line 7. Rows are UTF-8 text, as wide as the
// cells their characters take; columns count characters.
TEST(SpriteReportTest, Utf8RowsAreMeasuredInCellsAndRefusedWhenNotUtf8) {
    LogCapture log(1);
    // Width is counted in cells: 'a漢' takes 1 + 2 = 3 and fits, while 'a漢漢' takes 5. In 'ab漢' the
    // wide character starts in the third cell and would need a fourth, which has its own message.
    // The combining mark adds a character but no cell, so that row is still 3 wide and loads with
    // a warning. In the lone continuation byte's case the literal is split in two, because
    // "\x80ab" would be read as one long hex escape.
    const struct {
        const char* what;
        std::string row;
        std::string frame;                 // as loaded, when it loads
        std::vector<std::string> problems; // "L" stands for the row's line
        // Has a default, so just the case that loads with a warning needs to give it.
        std::string warning = "";
    } cases[] = {
        {"box drawing", "─┼─", "─┼─", {}},
        {"accents and a block", "é█ü", "é█ü", {}},
        {"short by characters: completed with blanks", "é", "é  ", {}},
        {"long by characters", "abcé", "", {"f:L:4: line is 4 characters, the frame is 3 wide"}},
        {"a wide character and a narrow one", "漢a", "漢a", {}},
        {"a narrow one and a wide one", "a漢", "a漢", {}},
        {"a wide character at the right edge",
         "ab漢",
         "",
         {"f:L:3: '漢' takes two cells and starts in the frame's last column"}},
        {"wide characters beyond the frame",
         "a漢漢",
         "",
         {"f:L:3: line takes 5 cells, the frame is 3 wide (a wide character takes two)"}},
        {"a sequence cut short",
         "a\xe2\x94",
         "",
         {"f:L:2: not UTF-8: a broken UTF-8 sequence (byte 0xe2)"}},
        {"a continuation byte alone",
         "\x80"
         "ab",
         "",
         {"f:L:1: not UTF-8: a broken UTF-8 sequence (byte 0x80)"}},
        {"an overlong slash",
         "a\xc0\xaf",
         "",
         {"f:L:2: not UTF-8: an overlong UTF-8 form (byte 0xc0)"}},
        {"an overlong form of three bytes",
         "\xe0\x80\xaf",
         "",
         {"f:L:1: not UTF-8: an overlong UTF-8 form (byte 0xe0)"}},
        {"a surrogate", "\xed\xa0\x80", "", {"f:L:1: not UTF-8: a UTF-16 surrogate (byte 0xed)"}},
        {"beyond U+10FFFF",
         "\xf4\x90\x80",
         "",
         {"f:L:1: not UTF-8: a code point beyond U+10FFFF (byte 0xf4)"}},
        {"a combining mark takes no cell",
         "e\xcc\x81xy",
         "e\xcc\x81xy",
         {},
         "f:L:2: U+0301 takes no cell and is not drawn: write the character it marks precomposed"},
    };
    for (const auto& c : cases) {
        // The same row is put into both formats, so the two readers are held to the same rules and
        // the same wording. Only the line number differs.
        const struct {
            const char* format;
            std::string file;
            std::string line;
        } formats[] = {
            {"simple", "1\n3\n1\n0\nwhite\n" + c.row + "\n", "6"},
            {"sectioned", sectioned({"frames 1", "width 3", "height 1"}, {c.row, "end"}), "7"}};
        for (const auto& format : formats) {
            SCOPED_TRACE(std::string(c.what) + ", " + format.format);
            // Swaps the three characters ":L:" for the real line, so "f:L:4: ..." becomes "f:6:4:
            // ..." in the simple format. The text must contain ":L:", since replace() throws when
            // the search finds nothing. It is taken by value, which leaves the table's own text
            // unchanged for the second format.
            const auto atLine = [&format](std::string text) {
                return text.replace(text.find(":L:"), 3, ":" + format.line + ":");
            };
            std::istringstream file(format.file);
            // A new report for each read, because problems and warnings would otherwise add up
            // across formats.
            SpriteReport report;
            const std::unique_ptr<Sprite> sprite = readSpriteFile(file, report);
            std::vector<std::string> problems, expected;
            for (const SpriteProblem& problem : report.getProblems())
                problems.push_back(describeProblem("f", problem));
            for (const std::string& problem : c.problems)
                expected.push_back(atLine(problem));
            EXPECT_EQ(problems, expected);
            // An empty problem list means that the row must load, with or without a warning.
            if (c.problems.empty()) {
                ASSERT_NE(sprite, nullptr);
                EXPECT_EQ(sprite->getFrame(0).getString(), c.frame);
            } else {
                EXPECT_EQ(sprite, nullptr);
            }
            // Cases without an expected warning do not check that there is none.
            if (!c.warning.empty()) {
                ASSERT_EQ(report.getWarnings().size(), 1u);
                EXPECT_EQ(describeProblem("f", report.getWarnings()[0]), atLine(c.warning));
            }
        }
    }
}

TEST(SpriteReportTest, TransparencyIsOneUtf8Character) {
    LogCapture log(1);
    // The dot takes two bytes in UTF-8 but is one character and one cell, so 'a·b' is 3 wide.
    std::istringstream dotted(
        sectioned({"frames 1", "width 3", "height 1", "transparency ·"}, {"a·b", "end"}));
    SpriteReport report;
    const std::unique_ptr<Sprite> sprite = readSpriteFile(dotted, report);
    ASSERT_NE(sprite, nullptr);
    // Compared with a char32_t literal: the transparency is kept as a whole code point and not as
    // the first byte.
    EXPECT_EQ(sprite->getTransparency(), U'·');

    std::istringstream broken(
        sectioned({"frames 1", "width 3", "height 1", "transparency \xff"}, {"a b", "end"}));
    SpriteReport broken_report;
    EXPECT_EQ(readSpriteFile(broken, broken_report), nullptr);
    ASSERT_EQ(broken_report.getProblems().size(), 1u);
    EXPECT_EQ(describeProblem("f", broken_report.getProblems()[0]),
              "f:5:14: transparency is not UTF-8: a broken UTF-8 sequence (byte 0xff)");
}

TEST(SpriteReportTest, UnusedKeyLinesAreWarningsOnly) {
    LogCapture log(1);
    std::istringstream file(sectioned({"frames 1", "width 1", "colour red", "height 1"},
                                      {"x", "end"}, {"version 1", "autor me"}));
    SpriteReport report;
    EXPECT_NE(readSpriteFile(file, report), nullptr);
    // Warnings are kept apart from problems, and only problems stop a sprite from loading.
    EXPECT_FALSE(report.hasProblems());
    ASSERT_EQ(report.getWarnings().size(), 2u);
    EXPECT_EQ(describeProblem("f", report.getWarnings()[0]),
              "f:4:1: unused header line 'colour red'");
    EXPECT_EQ(describeProblem("f", report.getWarnings()[1]),
              "f:13:1: unused footer line 'autor me'");
}

// Bounds what a badly broken file can produce, while the total still tells how bad it is.
TEST(SpriteReportTest, KeepsAHundredProblemsAndCountsTheRest) {
    LogCapture log(1);
    std::string rows;
    for (int i = 0; i < 150; i++)
        rows += "xx\n";
    // The frames are 1 x 1 and each row has two characters, so each of the 150 rows is one
    // problem.
    std::istringstream file("150\n1\n1\n0\nred\n" + rows);
    SpriteReport report;
    EXPECT_EQ(readSpriteFile(file, report), nullptr);
    EXPECT_EQ(report.getProblemCount(), 150);
    EXPECT_EQ(report.getProblems().size(), static_cast<std::size_t>(MAX_REPORTED_PROBLEMS));
    // The log holds the details of the problems kept (rows from line 6), not of the rest.
    EXPECT_TRUE(log.contains("RM::loadSimpleSprite(): Error line 105!"));
    EXPECT_FALSE(log.contains("RM::loadSimpleSprite(): Error line 106!"));
}

TEST(MatchLine, LastMatchingLineWinsAndAllAreTakenOut) {
    LogCapture log(1);
    // A line matches when it begins with the key, whatever comes next. In 'framesX 4' the 'X' is
    // taken as the separator and 4 is read after it, so this line matches as the last and wins
    // over 'frames 3'.
    SpriteLines lines = {"frames 2", "width 3", "frames 3", "framesX 4"};
    EXPECT_EQ(matchLineInt(lines, "frames"), 4);
    // Matching lines are removed from the caller's list, which is how the reader later knows the
    // unused ones that it warns about.
    EXPECT_EQ(lines, SpriteLines{"width 3"});
    EXPECT_TRUE(log.contains("matchLineInt(): Warning! 'frames 3' matches multiple lines."));
    EXPECT_TRUE(log.contains("matchLineInt(): Warning! 'framesX 4' matches multiple lines."));
    // Here -1 means that no line matched, so it cannot be told from a written -1.
    EXPECT_EQ(matchLineInt(lines, "height"), -1);

    // One separator character; the rest of the line is the value, blanks included.
    lines = {"color red", "colour x", "color  blue"};
    // One blank is the separator and the second belongs to the value. 'colour x' stays in the list
    // because it does not begin with 'color'.
    EXPECT_EQ(matchLineStr(lines, "color"), " blue");
    EXPECT_EQ(lines, SpriteLines{"colour x"});
    EXPECT_TRUE(log.contains("matchLineStr(): Warning! 'color  blue' matches multiple lines."));
    // An absent key gives an empty string, the same as a key without a value, so callers cannot
    // tell the two apart.
    EXPECT_EQ(matchLineStr(lines, "version"), "");
}

TEST(MatchLine, KeyAloneHasAnEmptyValue) {
    SpriteLines lines = {"version", "width"};
    EXPECT_EQ(matchLineStr(lines, "version"), "");
    // For a number the two cases do differ: a key alone is 0 and a missing key is -1. This is why
    // a bare 'width' in a header is reported as out of range.
    EXPECT_EQ(matchLineInt(lines, "width"), 0);
    EXPECT_TRUE(lines.empty());
}

TEST(MatchLine, MinusOneCountsAsAbsent) {
    LogCapture log(1);
    // The first line's value equals the mark for "nothing found yet", so the second line counts as
    // the first match: 5 is returned and no warning about multiple lines is logged.
    SpriteLines lines = {"slowdown -1", "slowdown 5"};
    EXPECT_EQ(matchLineInt(lines, "slowdown"), 5);
    EXPECT_EQ(log.count("matchLineInt(): Warning! 'slowdown 5' matches multiple lines."), 0);
}

} // namespace
} // namespace zv::test
