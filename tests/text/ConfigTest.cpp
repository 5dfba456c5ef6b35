/*
 * Checks how Config turns "key:value," text into settings, and what it logs when a value is
 * refused. Text reaches it four ways: a file named by ZORVANE_CONFIG, a string given to
 * loadConfig(), command-line settings, and setters called from code; the tests also pin which of
 * these wins. Config is one object shared by the whole process, and what one load sets stays until
 * another load or setter changes it or reset() is called, so the fixture resets it around each
 * test and many loops reset it or set a known value per row. Warnings are compared word for word
 * through LogCapture, which restarts the LogManager on a temporary file, so the point where a
 * capture is created decides which loads it sees.
 */
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/Config.h"
#include "engine/text/KeyValueList.h"
#include "engine/text/match.h"
#include "support/LogCapture.h"
#include "support/TempFile.h"

namespace {

using zv::Config;
using zv::test::LogCapture;
using zv::test::TempFile;

// Gives the tests a Config at its defaults and helpers that go through a real file. Nothing here
// starts the log; a test that looks at warnings creates its own LogCapture.
class ConfigTest : public ::testing::Test {
  protected:
    // Tests elsewhere in the same program may have changed the shared Config, so a clean start
    // can't rest on TearDown() alone.
    void SetUp() override { config.reset(); }
    // The variable goes too, as it may still name a temporary file that has since been removed,
    // and a later load without text would go looking for it.
    void TearDown() override {
        unsetenv("ZORVANE_CONFIG");
        config.reset();
    }

    // Points ZORVANE_CONFIG at a file holding text, then loads it.
    void loadFile(const std::string& text) {
        // The file lives only until this helper returns, so it has to be loaded in here.
        // Afterwards ZORVANE_CONFIG still holds the path of a file that is gone, until the next
        // call or TearDown().
        TempFile file(text);
        setenv("ZORVANE_CONFIG", file.path().c_str(), 1);
        config.loadConfig();
    }
    // Returns the joined text itself, for tests about lines, comments and line breaks rather than
    // about the settings that come out of them.
    std::string readFile(const std::string& text) {
        TempFile file(text);
        setenv("ZORVANE_CONFIG", file.path().c_str(), 1);
        return config.readConfig();
    }

    // The one place where these defaults are written as expectations; a changed default has to be
    // changed here and in the "keeping ..." warnings further down. Some settings, such as the web
    // ones, are not looked at here; their defaults show up in those warnings and in the
    // printConfig() test.
    void expectDefaults() const {
        EXPECT_EQ(config.getWindowHorizontalPixels(), 1024);
        EXPECT_EQ(config.getWindowVerticalPixels(), 768);
        EXPECT_EQ(config.getWindowHorizontalChars(), 80);
        EXPECT_EQ(config.getWindowVerticalChars(), 24);
        // The getter gives a number, but the text takes a word: "default" gives 5 and "fullscreen"
        // gives 8.
        EXPECT_EQ(config.getWindowStyle(), 5);
        EXPECT_EQ(config.getWindowBackgroundColor(), zv::BLACK);
        EXPECT_EQ(config.getFrameTime(), 33);
        EXPECT_EQ(config.getFontScale(), 2.0f);
        EXPECT_EQ(config.getWindowTitle(), "Zorvane");
        EXPECT_FALSE(config.getShowMouse());
        EXPECT_FALSE(config.getHeadless());
        EXPECT_EQ(config.getFontFile(), "zv-font.ttf");
        EXPECT_EQ(config.getTileset(), "");
        EXPECT_EQ(config.getLogFile(), "zorvane.log");
        EXPECT_EQ(config.getRandomSeed(), 0);
        EXPECT_FALSE(config.getNetworking());
        EXPECT_TRUE(config.getSound());
        EXPECT_EQ(config.getMaxPathSearches(), 10000);
        EXPECT_EQ(config.getKeyframeSteps(), 300);
    }

    // Bound to the singleton, not a copy, so the tests change the same object the engine code
    // reads.
    Config& config = Config::getInstance();
};

// Each value differs from its default, or the reset test could pass without reset() doing
// anything. Keep that so when adding a setting. The values also fit together: 100 x 30 characters
// on 800 x 600 pixels stay within the limits that depend on several settings.
const char* const EVERY_SETTING = "window_horizontal_pixels:800,window_vertical_pixels:600,"
                                  "window_horizontal_chars:100,window_vertical_chars:30,"
                                  "window_style:fullscreen,window_background_color:yellow,"
                                  "frame_time:16,font_scale:1.5,window_title:Hi,show_mouse:true,"
                                  "headless:true,font_file:f.ttf,logfile:l.log,random_seed:-1,"
                                  "networking:true,tileset:t.png,";

TEST_F(ConfigTest, TextSetsEverySetting) {
    config.loadConfig(EVERY_SETTING);
    EXPECT_EQ(config.getWindowHorizontalPixels(), 800);
    EXPECT_EQ(config.getWindowVerticalPixels(), 600);
    EXPECT_EQ(config.getWindowHorizontalChars(), 100);
    EXPECT_EQ(config.getWindowVerticalChars(), 30);
    EXPECT_EQ(config.getWindowStyle(), 8);
    EXPECT_EQ(config.getWindowBackgroundColor(), zv::YELLOW);
    EXPECT_EQ(config.getFrameTime(), 16);
    EXPECT_EQ(config.getFontScale(), 1.5f);
    EXPECT_EQ(config.getWindowTitle(), "Hi");
    EXPECT_TRUE(config.getShowMouse());
    EXPECT_TRUE(config.getHeadless());
    EXPECT_EQ(config.getFontFile(), "f.ttf");
    EXPECT_EQ(config.getTileset(), "t.png");
    EXPECT_EQ(config.getLogFile(), "l.log");
    EXPECT_EQ(config.getRandomSeed(), -1);
    EXPECT_TRUE(config.getNetworking());
}

// Since the text moves its settings off their defaults first, finding the defaults afterwards
// shows that reset() put them back.
TEST_F(ConfigTest, ResetRestoresEveryDefault) {
    config.loadConfig(EVERY_SETTING);
    config.reset();
    expectDefaults();
}

// The two lines become "frame_time:16,window_title:My Game,". Blanks are dropped from the value,
// hence "MyGame"; a title that needs its blanks has to come from setWindowTitle().
TEST_F(ConfigTest, FileLinesAreJoinedIntoOneList) {
    loadFile("frame_time:16,\nwindow_title:My Game,\n");
    EXPECT_EQ(config.getFrameTime(), 16);
    EXPECT_EQ(config.getWindowTitle(), "MyGame");
}

TEST_F(ConfigTest, LineWithoutCommaSwallowsTheNextItemWithAWarning) {
    struct Case {
        std::string file;
        const char* warning;
    };
    // With the comma missing, the first row joins to "frame_time:16font_scale:1.5,". The value of
    // frame_time runs to the next colon, giving "16font_scale": 16 is used, the rest is reported,
    // and font_scale is never seen as a key. The last row needs its explicit length of 17, or the
    // string would end at the NUL. The blank after \0 keeps the following 3 out of the escape and
    // is then dropped from the value.
    const Case cases[] = {
        {"frame_time:16\nfont_scale:1.5,\n",
         "loadConfig(): Warning! frame_time '16font_scale': ignored 'font_scale' after the "
         "number"},
        {"window_horizontal_pixels:800\nwindow_vertical_pixels:600,\n",
         "loadConfig(): Warning! window_horizontal_pixels '800window_vertical_pixels': ignored "
         "'window_vertical_pixels' after the number"},
        {"font_scale:1.5x,\n", "loadConfig(): Warning! font_scale '1.5x': ignored 'x' after the "
                               "number"},
        // A NUL ends no number early and is shown in the log.
        {std::string("frame_time:3\0 3,\n", 17),
         "loadConfig(): Warning! frame_time '3\\x003': ignored '\\x003' after the number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        config.reset();
        // A new capture per row, started before the load, so the list must hold exactly this row's
        // one warning.
        LogCapture log;
        loadFile(c.file);
        EXPECT_EQ(log.messages(), std::vector<std::string>{c.warning});
    }
    // The values are checked apart from the warnings. The loop's last row began with a reset and
    // set only frame_time to 3, so font_scale is at its default 2 here and would be 1.5 if the
    // swallowed item had been read.
    loadFile("frame_time:16\nfont_scale:1.5,\n");
    EXPECT_EQ(config.getFrameTime(), 16); // read from '16font_scale'
    EXPECT_EQ(config.getFontScale(), 2.0f);
    loadFile("window_horizontal_pixels:800\nwindow_vertical_pixels:600,\n");
    EXPECT_EQ(config.getWindowHorizontalPixels(), 800);
    EXPECT_EQ(config.getWindowVerticalPixels(), 768);
    loadFile(std::string("frame_time:3\0 3,\n", 17));
    EXPECT_EQ(config.getFrameTime(), 3);
}

// The text is split once, however long it is and however many items it
// holds, and every key is read from that one split.
TEST_F(ConfigTest, HugeTextsAreReadInOnePass) {
    // Ten million characters in one value: the title must come back whole, and the item behind it
    // must still be found.
    std::string title(10'000'000, 'T');
    config.loadConfig("window_title:" + title + ",frame_time:7,");
    EXPECT_EQ(config.getWindowTitle(), title);
    EXPECT_EQ(config.getFrameTime(), 7);

    std::string items;
    for (int i = 0; i < 1'000'000; i++)
        items += "x:y,";
    // A million items with an unknown key come before the one that counts, and a million empty
    // items after it. Neither may hide frame_time. No time is measured, so a search that starts
    // over for each item would show only as a very long run.
    config.loadConfig(items + "frame_time:8," + std::string(1'000'000, ','));
    EXPECT_EQ(config.getFrameTime(), 8);
}

TEST_F(ConfigTest, ReadConfigDropsCommentsEmptyLinesAndOneCarriageReturn) {
    struct Case {
        std::string file;
        std::string expected;
    };
    // A comment needs its # in the very first column: the first row drops one line and keeps the
    // other, leading blank included. Just one carriage return goes with a line break, so "\r\r\n"
    // leaves one behind. A line with nothing but a carriage return counts as empty. In the last
    // row the lengths 10 and 8 carry the NUL through; the two bytes fewer are the two line breaks.
    const Case cases[] = {
        {"# frame_time:10,\n # frame_time:10,\n", " # frame_time:10,"},
        {"a:1,\n\nb:2,\n", "a:1,b:2,"},
        {"a:1,\r\n\r\nb:2,\r\n", "a:1,b:2,"},
        {"a:1,\r\nb:2,", "a:1,b:2,"}, // no final line break
        {"a:1,\r\r\n", "a:1,\r"},
        {"#\r\n#a:1,\n", ""},
        {std::string("a\0b:1,\n\xff\xfe\n", 10), std::string("a\0b:1,\xff\xfe", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(readFile(c.file), c.expected);
    }
}

TEST_F(ConfigTest, CommentLineIsSkippedButBlankFirstIsNot) {
    loadFile("# frame_time:10,\n");
    EXPECT_EQ(config.getFrameTime(), 33);
    // The line is not skipped here, yet the frame time stays at 33, because the item carries a key
    // that is no setting.
    loadFile(" # frame_time:10,\n");
    EXPECT_EQ(config.getFrameTime(), 33); // its key is '#frame_time'
    const std::string text = readFile(" # frame_time:10,\n");
    const zv::KeyValueList items(text);
    // Shows that the item really got into the list. The text has "# frame_time" with blanks, and
    // the key is found without them.
    EXPECT_EQ(items.value("#frame_time"), "10");
}

TEST_F(ConfigTest, CrLfFileReadsLikeLfFile) {
    const std::string lf = "frame_time:20,\nwindow_title:A B,\n# c\nheadless:true,\n";
    std::string crlf;
    // Turns each line feed into a carriage return and line feed, so the two texts differ in their
    // line breaks alone.
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The joined texts are compared as well as the settings: a leftover carriage return would
    // stand in front of the next key, since the comma has already ended the value before it.
    EXPECT_EQ(readFile(crlf), readFile(lf));
    loadFile(crlf);
    EXPECT_EQ(config.getFrameTime(), 20);
    EXPECT_EQ(config.getWindowTitle(), "AB");
    EXPECT_TRUE(config.getHeadless());
}

TEST_F(ConfigTest, HugeLineAndBinaryJunkAreRead) {
    const std::string junk(200000, '\x01');
    // All on one line of more than 200,000 characters: a key with a NUL in it, then a long item
    // without a colon, then the setting. The last item has neither a comma nor a line break after
    // it and must still be read. The length 9 keeps the NUL and what follows it.
    loadFile(std::string("title\0:x,", 9) + junk + ",frame_time:9");
    EXPECT_EQ(config.getFrameTime(), 9);
}

TEST_F(ConfigTest, MissingFileKeepsDefaultsAndSaysSoAtLevel1) {
    // The message is written at level 1, so a capture at the usual level 0 would not show it.
    LogCapture log(1);
    // If the load fell back on this table, frame_time would be 5 and expectDefaults() would fail
    // on its 33.
    zv::match("frame_time:5,", ""); // a table left behind must not be read
    setenv("ZORVANE_CONFIG", "/nonexistent-zorvane-dir/zv-config.txt", 1);
    config.loadConfig();
    EXPECT_TRUE(log.contains("Config::readConfig(): Cannot open Zorvane configuration file "
                             "'/nonexistent-zorvane-dir/zv-config.txt'."));
    expectDefaults();
}

TEST_F(ConfigTest, GivenTextIsUsedInsteadOfTheFile) {
    // Held by the test itself rather than passed to loadFile(), so the file still exists during
    // the load and its 5 could be picked up if the given text did not take its place.
    TempFile file("frame_time:5,\n");
    setenv("ZORVANE_CONFIG", file.path().c_str(), 1);
    config.loadConfig("frame_time:20,");
    EXPECT_EQ(config.getFrameTime(), 20);
}

TEST_F(ConfigTest, NumbersAreReadLikeAtoiButTextThatIsNoNumberIsRefused) {
    struct Case {
        const char* text;
        int expected;
        const char* warning; // nullptr: none
    };
    // A leading number is used and its tail reported; without any digits the value is refused.
    // Both ends of int are accepted, and numbers beyond them are refused rather than wrapped or
    // cut to the nearest end. The last row is too long even for 64 bits and must get the same
    // range warning.
    const Case cases[] = {
        {"random_seed:33ms,", 33,
         "loadConfig(): Warning! random_seed '33ms': ignored 'ms' after the number"},
        {"random_seed:-7,", -7, nullptr},
        {"random_seed:2147483647,", INT_MAX, nullptr},
        {"random_seed:-2147483648,", INT_MIN, nullptr},
        {"random_seed:,", 5, nullptr}, // an empty value keeps the previous one
        {"random_seed:abc,", 5,
         "loadConfig(): Warning! random_seed 'abc' is not a number, keeping 5"},
        {"random_seed:-,", 5, "loadConfig(): Warning! random_seed '-' is not a number, keeping 5"},
        {"random_seed:99999999999,", 5,
         "loadConfig(): Warning! random_seed must be -2147483648 to 2147483647, keeping 5"},
        {"random_seed:-99999999999999999999999,", 5,
         "loadConfig(): Warning! random_seed must be -2147483648 to 2147483647, keeping 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from 5 and not from the default 0 shows that a refused value keeps the previous
        // setting instead of going back to the default. It is loaded before the capture starts, so
        // the log holds only what the row itself causes.
        config.loadConfig("random_seed:5,");
        LogCapture log;
        config.loadConfig(c.text);
        EXPECT_EQ(config.getRandomSeed(), c.expected);
        // A row without a warning demands an empty log, so an accepted value must also be accepted
        // silently.
        EXPECT_EQ(log.messages(),
                  c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    }
}

TEST_F(ConfigTest, CommandLineSettingsWinOverTheFileAndGivenText) {
    // These settings hold for later loads too: the file's 5 and then the given text's 20 both lose
    // to 7, while random_seed, which the command line leaves open, comes from the file. They must
    // not outlive the test, or tests such as SoundIsOnOrOff would find the sound off whatever they
    // load.
    config.setCommandLineSettings("sound:off,frame_time:7,");
    loadFile("sound:on,\nframe_time:5,\nrandom_seed:3,\n");
    EXPECT_FALSE(config.getSound());
    EXPECT_EQ(config.getFrameTime(), 7);
    EXPECT_EQ(config.getRandomSeed(), 3);
    config.loadConfig("frame_time:20,");
    EXPECT_EQ(config.getFrameTime(), 7);
}

TEST_F(ConfigTest, SoundIsOnOrOff) {
    struct Case {
        const char* text;
        bool expected;
        const char* warning;
    };
    // Unlike the bool settings, sound knows its words: one it doesn't know is refused with a
    // warning and changes nothing, where show_mouse would become false.
    const Case cases[] = {
        {"sound:off,", false, nullptr},
        {"sound:false,", false, nullptr},
        {"sound:on,", true, nullptr},
        {"sound:true,", true, nullptr},
        {"sound:,", false, nullptr}, // an empty value keeps the previous one
        {"sound:quiet,", false, "loadConfig(): Warning! sound must be on or off, keeping off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        // Off is not the default, so the rows that keep the previous value can be told from a
        // return to the default.
        config.loadConfig("sound:off,");
        config.loadConfig(c.text);
        EXPECT_EQ(config.getSound(), c.expected);
        if (c.warning) {
            EXPECT_TRUE(log.contains(c.warning));
        }
    }
}

TEST_F(ConfigTest, DisplayIsWindowTerminalOrWeb) {
    using zv::Display;
    struct Case {
        const char* text;
        Display display;
        const char* warning;
    };
    // Headless is a setting of its own and beats the display named beside it, as the last row
    // shows. An unknown word leaves the display as it was.
    const Case cases[] = {
        {"", Display::WINDOW, nullptr},
        {"display:terminal,", Display::TERMINAL, nullptr},
        {"display:window,", Display::WINDOW, nullptr},
        {"display:web,", Display::WEB, nullptr},
        {"display:tty,", Display::WINDOW,
         "loadConfig(): Warning! display must be window, terminal or web, keeping window"},
        {"display:web,headless:true,", Display::HEADLESS, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        // Without this, a display chosen by one row would carry over into the next, and the rows
        // that expect the default window would see it.
        config.reset();
        // The extra item sets the default value and changes nothing; it gives loadConfig() some
        // text even in the row that has none of its own.
        config.loadConfig(std::string("frame_time:33,") + c.text);
        EXPECT_EQ(config.getDisplay(), c.display);
        EXPECT_EQ(config.getTerminal(), c.display == Display::TERMINAL);
        if (c.warning) {
            EXPECT_TRUE(log.contains(c.warning));
        }
    }
    // The game's --terminal is this setting from the command line.
    config.setCommandLineSettings("display:terminal,");
    // There is no reset after the loop, whose last row left the display headless. The command
    // line's terminal must win over that as well as over the window asked for here.
    config.loadConfig("display:window,");
    EXPECT_TRUE(config.getTerminal());
}

TEST_F(ConfigTest, BoolsAreTrueOnlyForExactlyTrue) {
    struct Case {
        const char* text;
        bool expected;
    };
    // A word other than "true" turns the setting off without being refused, in contrast to the
    // numbers, which keep their value.
    const Case cases[] = {
        {"show_mouse:true,", true},
        {"show_mouse:TRUE,", false},
        {"show_mouse:1,", false},
        {"show_mouse:,", true}, // an empty value keeps the previous one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from true, so a false result must come from the row's own text.
        config.loadConfig("show_mouse:true,");
        config.loadConfig(c.text);
        EXPECT_EQ(config.getShowMouse(), c.expected);
    }
}

TEST_F(ConfigTest, ColorAndStyleWords) {
    LogCapture log;
    config.loadConfig("window_background_color:yellow,window_style:fullscreen,");
    EXPECT_EQ(config.getWindowBackgroundColor(), zv::YELLOW);
    EXPECT_EQ(config.getWindowStyle(), 8);
    config.loadConfig("window_style:default,");
    EXPECT_EQ(config.getWindowStyle(), 5);
    // Has to be checked before the bad words below add their lines to the same log.
    EXPECT_TRUE(log.messages().empty());

    config.loadConfig("window_background_color:Red,window_style:resizable,");
    // 8 is what getWindowStyle() returns for fullscreen, but as text it is refused like an unknown
    // word.
    config.loadConfig("window_style:8,");
    EXPECT_TRUE(log.contains("loadConfig(): Unsupported window color 'Red'"));
    EXPECT_TRUE(log.contains("loadConfig(): Unsupported window style 'resizable'"));
    EXPECT_TRUE(log.contains("loadConfig(): Unsupported window style '8'"));
    EXPECT_EQ(config.getWindowBackgroundColor(), zv::YELLOW);
    EXPECT_EQ(config.getWindowStyle(), 5);
}

// Values a screen cannot show or a game loop cannot run on.
TEST_F(ConfigTest, OutOfRangeOrNonNumericSettingsKeepTheirValue) {
    struct Case {
        const char* text;
        const char* warning;
    };
    // Text that is no number and a number out of range get different warnings. "nan" counts as a
    // number and fails the range check, so that check must not let it slip through a comparison.
    // 1e30 fits a float and 1e300 doesn't, yet both must end in the same range warning. The
    // addresses cover a word, a part above 255, too few parts, a trailing dot and an empty part.
    const Case cases[] = {
        {"window_horizontal_pixels:0,",
         "loadConfig(): Warning! window_horizontal_pixels must be 1 to 8192, keeping 1024"},
        {"window_horizontal_pixels:65536,",
         "loadConfig(): Warning! window_horizontal_pixels must be 1 to 8192, keeping 1024"},
        {"window_vertical_pixels:100000,",
         "loadConfig(): Warning! window_vertical_pixels must be 1 to 8192, keeping 768"},
        {"window_vertical_pixels:-768,",
         "loadConfig(): Warning! window_vertical_pixels must be 1 to 8192, keeping 768"},
        {"window_horizontal_chars:abc,",
         "loadConfig(): Warning! window_horizontal_chars 'abc' is not a number, keeping 80"},
        {"window_vertical_chars:-1,",
         "loadConfig(): Warning! window_vertical_chars must be 1 to 8192, keeping 24"},
        {"frame_time:-1,", "loadConfig(): Warning! frame_time must be 0 to 10000, keeping 33"},
        {"frame_time:2147483647,",
         "loadConfig(): Warning! frame_time must be 0 to 10000, keeping 33"},
        {"frame_time:abc,", "loadConfig(): Warning! frame_time 'abc' is not a number, keeping 33"},
        {"font_scale:0,",
         "loadConfig(): Warning! font_scale must be above 0 and at most 10, keeping 2"},
        {"font_scale:-1.5,",
         "loadConfig(): Warning! font_scale must be above 0 and at most 10, keeping 2"},
        {"font_scale:nan,",
         "loadConfig(): Warning! font_scale must be above 0 and at most 10, keeping 2"},
        {"font_scale:300,",
         "loadConfig(): Warning! font_scale must be above 0 and at most 10, keeping 2"},
        {"font_scale:1e30,",
         "loadConfig(): Warning! font_scale must be above 0 and at most 10, keeping 2"},
        {"font_scale:1e300,",
         "loadConfig(): Warning! font_scale must be above 0 and at most 10, keeping 2"},
        {"font_scale:big,", "loadConfig(): Warning! font_scale 'big' is not a number, keeping 2"},
        {"grid_width:0,", "loadConfig(): Warning! grid_width must be 1 to 1000, keeping 20"},
        {"grid_height:1001,", "loadConfig(): Warning! grid_height must be 1 to 1000, keeping 8"},
        {"quadtree_depth:21,", "loadConfig(): Warning! quadtree_depth must be 1 to 20, keeping 10"},
        {"quadtree_threshold:x,",
         "loadConfig(): Warning! quadtree_threshold 'x' is not a number, keeping 1"},
        {"max_message_size:3,",
         "loadConfig(): Warning! max_message_size must be 4 to 16777216, keeping 65536"},
        {"max_message_size:16777217,",
         "loadConfig(): Warning! max_message_size must be 4 to 16777216, keeping 65536"},
        {"max_path_searches:0,",
         "loadConfig(): Warning! max_path_searches must be 1 to 1000000, keeping 10000"},
        {"max_path_searches:1000001,",
         "loadConfig(): Warning! max_path_searches must be 1 to 1000000, keeping 10000"},
        {"message_timeout:0,",
         "loadConfig(): Warning! message_timeout must be 1 to 3600000, keeping 5000"},
        {"idle_timeout:-1,", "loadConfig(): Warning! idle_timeout must be 0 to 3600000, keeping 0"},
        {"connect_timeout:3600001,",
         "loadConfig(): Warning! connect_timeout must be 1 to 3600000, keeping 5000"},
        {"keyframe_steps:0,",
         "loadConfig(): Warning! keyframe_steps must be 1 to 1000000, keeping 300"},
        {"hello_timeout:0,",
         "loadConfig(): Warning! hello_timeout must be 1 to 3600000, keeping 3000"},
        {"max_backlog:-1,",
         "loadConfig(): Warning! max_backlog must be 0 to 16777216, keeping 65536"},
        {"max_watchers:65,", "loadConfig(): Warning! max_watchers must be 0 to 64, keeping 8"},
        {"web_port:65536,", "loadConfig(): Warning! web_port must be 0 to 65535, keeping 8080"},
        {"web_watchers:65,", "loadConfig(): Warning! web_watchers must be 0 to 64, keeping 8"},
        {"web_connections:0,",
         "loadConfig(): Warning! web_connections must be 1 to 256, keeping 32"},
        {"web_backlog:1023,",
         "loadConfig(): Warning! web_backlog must be 1024 to 16777216, keeping 262144"},
        {"web_timeout:0,",
         "loadConfig(): Warning! web_timeout must be 1 to 3600000, keeping 10000"},
        {"web_address:localhost,",
         "loadConfig(): Warning! web_address must be an IPv4 address, keeping 127.0.0.1"},
        {"web_address:256.0.0.1,",
         "loadConfig(): Warning! web_address must be an IPv4 address, keeping 127.0.0.1"},
        {"web_address:1.2.3,",
         "loadConfig(): Warning! web_address must be an IPv4 address, keeping 127.0.0.1"},
        {"web_address:1.2.3.4.,",
         "loadConfig(): Warning! web_address must be an IPv4 address, keeping 127.0.0.1"},
        {"web_address:1..3.4,",
         "loadConfig(): Warning! web_address must be an IPv4 address, keeping 127.0.0.1"},
        // Control characters reach the log escaped.
        {"frame_time:\x01\x1b,",
         "loadConfig(): Warning! frame_time '\\x01\\x1b' is not a number, keeping 33"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        // No reset between rows, since none of them may change anything. A value that got through
        // would show in the "keeping" part of a later row for the same setting, or in
        // expectDefaults() after the loop.
        config.loadConfig(c.text);
        EXPECT_EQ(log.messages(), std::vector<std::string>{c.warning});
    }
    expectDefaults();
}

TEST_F(ConfigTest, EveryRangeIncludesItsEnds) {
    // One capture spans the whole test, so a warning from any of the loads makes the last check
    // fail.
    LogCapture log;
    // Low and high ends are mixed on purpose: characters may not outnumber pixels, so 8192 goes
    // with 8192 and 1 with 1.
    config.loadConfig("frame_time:10000,window_horizontal_pixels:8192,window_vertical_pixels:1,"
                      "window_horizontal_chars:8192,window_vertical_chars:1,font_scale:0.001,"
                      "max_message_size:4,max_path_searches:1,message_timeout:1,idle_timeout:0,"
                      "connect_timeout:1,keyframe_steps:1,hello_timeout:1,max_backlog:0,"
                      "max_watchers:0,");
    EXPECT_EQ(config.getFrameTime(), 10000);
    EXPECT_EQ(config.getWindowHorizontalPixels(), 8192);
    EXPECT_EQ(config.getWindowVerticalPixels(), 1);
    EXPECT_EQ(config.getWindowHorizontalChars(), 8192);
    EXPECT_EQ(config.getWindowVerticalChars(), 1);
    // 0.001 has no exact float form, hence the tolerant comparison; 10 further down is exact and
    // is compared directly.
    EXPECT_FLOAT_EQ(config.getFontScale(), 0.001f);
    EXPECT_EQ(config.getMaxMessageSize(), 4);
    EXPECT_EQ(config.getMaxPathSearches(), 1);
    EXPECT_EQ(config.getMessageTimeout(), 1);
    EXPECT_EQ(config.getIdleTimeout(), 0);
    EXPECT_EQ(config.getConnectTimeout(), 1);
    EXPECT_EQ(config.getKeyframeSteps(), 1);
    EXPECT_EQ(config.getHelloTimeout(), 1);
    EXPECT_EQ(config.getMaxBacklog(), 0);
    EXPECT_EQ(config.getMaxWatchers(), 0);
    // Takes the opposite end of most ranges. The window is still 8192 x 1 characters on as many
    // pixels, so a cell is one pixel and a scale of 10 makes glyphs of 10 pixels. On a coarser
    // grid the glyph limit would lower the scale and log a warning.
    config.loadConfig("frame_time:0,font_scale:10,max_message_size:16777216," // 0: never sleep
                      "max_path_searches:1000000,message_timeout:3600000,idle_timeout:3600000,"
                      "connect_timeout:3600000,keyframe_steps:1000000,hello_timeout:3600000,"
                      "max_backlog:16777216,max_watchers:64,");
    EXPECT_EQ(config.getKeyframeSteps(), 1000000);
    EXPECT_EQ(config.getMessageTimeout(), 3600000);
    EXPECT_EQ(config.getIdleTimeout(), 3600000);
    EXPECT_EQ(config.getConnectTimeout(), 3600000);
    EXPECT_EQ(config.getHelloTimeout(), 3600000);
    EXPECT_EQ(config.getMaxBacklog(), 16777216);
    EXPECT_EQ(config.getMaxWatchers(), 64);
    EXPECT_EQ(config.getFrameTime(), 0);
    EXPECT_EQ(config.getFontScale(), 10.0f);
    EXPECT_EQ(config.getMaxMessageSize(), 16777216);
    EXPECT_EQ(config.getMaxPathSearches(), 1000000);
    config.loadConfig("web_address:0.0.0.0,web_port:0,web_watchers:0,web_connections:1,"
                      "web_backlog:1024,web_timeout:1,");
    EXPECT_EQ(config.getWebAddress(), "0.0.0.0");
    EXPECT_EQ(config.getWebPort(), 0);
    EXPECT_EQ(config.getWebWatchers(), 0);
    EXPECT_EQ(config.getWebConnections(), 1);
    EXPECT_EQ(config.getWebBacklog(), 1024);
    EXPECT_EQ(config.getWebTimeout(), 1);
    config.loadConfig("web_address:255.255.255.255,web_port:65535,web_watchers:64,"
                      "web_connections:256,web_backlog:16777216,web_timeout:3600000,");
    EXPECT_EQ(config.getWebAddress(), "255.255.255.255");
    EXPECT_EQ(config.getWebPort(), 65535);
    EXPECT_EQ(config.getWebWatchers(), 64);
    EXPECT_EQ(config.getWebConnections(), 256);
    EXPECT_EQ(config.getWebBacklog(), 16777216);
    EXPECT_EQ(config.getWebTimeout(), 3600000);
    EXPECT_TRUE(log.messages().empty());
}

// Limits that depend on other settings apply once the whole text is read.
TEST_F(ConfigTest, CharactersStayWithinPixelsAndGlyphsWithinTheLargestSize) {
    LogCapture log;
    // The default grid of 80 x 24 characters no longer fits 50 x 20 pixels. Here the dependent
    // setting is lowered to the limit, where a value outside its own range would be refused.
    config.loadConfig("window_horizontal_pixels:50,window_vertical_pixels:20,");
    EXPECT_EQ(config.getWindowHorizontalChars(), 50);
    EXPECT_EQ(config.getWindowVerticalChars(), 20);

    // A 2 x 2 grid of 512 x 384 pixel cells: a scale of 10 would draw
    // glyphs of 3840 pixels.
    config.loadConfig("window_horizontal_pixels:1024,window_vertical_pixels:768,"
                      "window_horizontal_chars:2,window_vertical_chars:2,font_scale:10,");
    // The largest scale that keeps the glyph at 512 pixels: 384 times 512/384, about 1.33333 in
    // place of 10.
    EXPECT_FLOAT_EQ(config.getFontScale(), 512.0f / 384);
    // The first load gives two warnings and the second gives one. The full list also shows that
    // the first load leaves the font scale alone: at 2 on one-pixel cells it is far below the
    // limit.
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{
                  "loadConfig(): Warning! window_horizontal_chars 80 is more than "
                  "window_horizontal_pixels 50, using 50",
                  "loadConfig(): Warning! window_vertical_chars 24 is more than "
                  "window_vertical_pixels 20, using 20",
                  "loadConfig(): Warning! font_scale 10 makes characters of more than 512 "
                  "pixels, using 1.33333",
              }));
}

TEST_F(ConfigTest, WarningsBeforeTheLogOpensAreKeptForIt) {
    // No LogCapture exists yet, so the log is not running and the warnings have to go to stderr.
    // GetCapturedStderr() ends the capture and must follow before the test goes on.
    testing::internal::CaptureStderr();
    config.loadConfig("frame_time:abc,window_style:tiled,");
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        terminal.find("loadConfig(): Warning! frame_time 'abc' is not a number, keeping 33\n"),
        std::string::npos);

    LogCapture log;
    config.logStartUpWarnings();
    config.logStartUpWarnings(); // each is copied once
    // Two lines in the order they arose; a second copy would make four. Warnings that earlier
    // tests raised while no log was open must not linger either, or they would stand in this list.
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{
                  "loadConfig(): Warning! frame_time 'abc' is not a number, keeping 33",
                  "loadConfig(): Unsupported window style 'tiled'",
              }));
}

// The settings a game makes in code, good and bad values: a bad one gets the
// warning the same value in the file gets, and the setting keeps its value.
TEST_F(ConfigTest, TypedSettingsAreCheckedAsTheFilesValues) {
    struct Case {
        const char* name;
        int (*set)(Config&);
        const char* file_text; // the same value in the file, or null
        int result;
        const char* warning;
    };
    using zv::Display;
    // Each row holds a setter call and the same value as file text. Setters return 0 for a value
    // they take and -1 for one they refuse. The lambdas capture nothing, which lets them convert
    // to the plain function pointer in Case. The cast to 7 makes a Display that matches no
    // enumerator, the counterpart of an unknown word in the file.
    const Case cases[] = {
        {"frame time 16", [](Config& c) { return c.setFrameTime(16); }, "frame_time:16,", 0,
         nullptr},
        {"frame time 0", [](Config& c) { return c.setFrameTime(0); }, "frame_time:0,", 0, nullptr},
        {"frame time at the most", [](Config& c) { return c.setFrameTime(zv::MAX_FRAME_TIME); },
         "frame_time:10000,", 0, nullptr},
        {"frame time -1", [](Config& c) { return c.setFrameTime(-1); }, "frame_time:-1,", -1,
         "loadConfig(): Warning! frame_time must be 0 to 10000, keeping 33"},
        {"frame time past the most", [](Config& c) { return c.setFrameTime(10001); },
         "frame_time:10001,", -1,
         "loadConfig(): Warning! frame_time must be 0 to 10000, keeping 33"},
        {"terminal", [](Config& c) { return c.setDisplay(Display::TERMINAL); }, "display:terminal,",
         0, nullptr},
        {"window", [](Config& c) { return c.setDisplay(Display::WINDOW); }, "display:window,", 0,
         nullptr},
        {"headless", [](Config& c) { return c.setDisplay(Display::HEADLESS); }, "headless:true,", 0,
         nullptr},
        {"no display of the three", [](Config& c) { return c.setDisplay(static_cast<Display>(7)); },
         "display:7,", -1,
         "loadConfig(): Warning! display must be window, terminal or web, keeping window"},
        {"web", [](Config& c) { return c.setDisplay(Display::WEB); }, "display:web,", 0, nullptr},
        {"networking on", [](Config& c) { return c.setNetworking(true); }, "networking:true,", 0,
         nullptr},
        {"title", [](Config& c) { return c.setWindowTitle("Star"); }, "window_title:Star,", 0,
         nullptr},
        {"empty title", [](Config& c) { return c.setWindowTitle(""); }, "window_title:,", 0,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.reset();
        LogCapture file_log;
        // The file's way goes first and its outcome becomes the expectation for the setter, so the
        // table needs no expected settings of its own. For the empty title this means only that
        // both ways must agree.
        config.loadConfig(std::string("random_seed:0,") + c.file_text);
        const std::vector<std::string> from_file = file_log.messages();
        const int frame_time = config.getFrameTime();
        const zv::Display display = config.getDisplay();
        const bool networking = config.getNetworking();
        const std::string title = config.getWindowTitle();

        // The setter must start from the same defaults, or it could pass on what the load above
        // left behind.
        config.reset();
        // Takes the log over from file_log: its constructor restarts the LogManager on a file of
        // its own, so this one holds only what the setter writes.
        LogCapture log;
        EXPECT_EQ(c.set(config), c.result);
        EXPECT_EQ(log.messages(),
                  c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
        EXPECT_EQ(log.messages(), from_file);
        EXPECT_EQ(config.getFrameTime(), frame_time);
        EXPECT_EQ(config.getDisplay(), display);
        EXPECT_EQ(config.getNetworking(), networking);
        EXPECT_EQ(config.getWindowTitle(), title);
    }
}

TEST_F(ConfigTest, TypedSettingsOutliveLoadingAndWinOverTheFile) {
    config.setFrameTime(16);
    config.setDisplay(zv::Display::TERMINAL);
    config.setNetworking(true);
    config.setWindowTitle("Star Miner, the game"); // blanks and a comma
    // Offers a rival for each setting made above, plus a seed that code left alone. Only the seed
    // may come through.
    loadFile("frame_time:50,\ndisplay:window,\nnetworking:false,\nwindow_title:Other,\n"
             "random_seed:9,\n");
    EXPECT_EQ(config.getFrameTime(), 16);
    EXPECT_EQ(config.getDisplay(), zv::Display::TERMINAL);
    EXPECT_TRUE(config.getTerminal());
    EXPECT_TRUE(config.getNetworking());
    EXPECT_EQ(config.getWindowTitle(), "Star Miner, the game");
    EXPECT_EQ(config.getRandomSeed(), 9);

    // A later setter wins over an earlier one; a refused one changes nothing.
    config.setDisplay(zv::Display::HEADLESS);
    // The refused -5 must not replace the 16 remembered from before, which the next load has to
    // apply again over the file's 50.
    EXPECT_EQ(config.setFrameTime(-5), -1);
    config.loadConfig("frame_time:50,");
    EXPECT_EQ(config.getDisplay(), zv::Display::HEADLESS);
    EXPECT_EQ(config.getFrameTime(), 16);
    config.setDisplay(zv::Display::WINDOW);
    // Within a text, headless beats the display. A display chosen in code must hold against it all
    // the same, though the two have different keys.
    config.loadConfig("headless:true,");
    EXPECT_EQ(config.getDisplay(), zv::Display::WINDOW);
}

// Options (the game's --terminal) and a replay's recorded settings come
// through the command line: they win over what the game set in code.
TEST_F(ConfigTest, CommandLineSettingsWinOverTypedSettings) {
    config.setFrameTime(16);
    config.setDisplay(zv::Display::WINDOW);
    // Completes the order: command line over code over loaded text, here 0 over 16 over 50. Zero
    // is a real frame time and must not be taken for "not set". The headless item must also
    // override a display set in code through another key.
    config.setCommandLineSettings("frame_time:0,headless:true,");
    config.loadConfig("frame_time:50,");
    EXPECT_EQ(config.getFrameTime(), 0);
    EXPECT_EQ(config.getDisplay(), zv::Display::HEADLESS);
}

TEST_F(ConfigTest, PrintConfigWritesTheSettingsAtLevel1) {
    config.loadConfig("window_style:fullscreen,window_background_color:cyan,frame_time:16,"
                      "window_title:Hi,show_mouse:true,random_seed:-1,");
    {
        // The block ends this capture before the next one starts, because its destructor shuts the
        // log down and sets the level back to 0.
        LogCapture hidden(0);
        config.printConfig();
        EXPECT_TRUE(hidden.messages().empty());
    }
    LogCapture log(1);
    config.printConfig();
    // The list is exact in content and order, so a setting added to printConfig() needs its line
    // here at the same place. It mixes values loaded above with defaults. The colour prints as a
    // number, the style as its word, and sound as on or off where the other switches print true or
    // false.
    const std::vector<std::string> expected = {
        "-----------------------------------",
        "Zorvane configuration:",
        "  Window horizontal pixels: 1024",
        "  Window vertical pixels: 768",
        "  Window horizontal characters: 80",
        "  Window vertical characters: 24",
        "  Window background color: 6",
        "  Frame time: 16",
        "  Window style: fullscreen",
        "  Window title: Hi",
        "  Show mouse: true",
        "  Headless: false",
        "  Font file: zv-font.ttf",
        "  Tileset: none",
        "  Log file: zorvane.log",
        "  Random seed: -1",
        "  Networking: false",
        "  Sound: on",
        "  Max path searches: 10000",
        "  Message timeout: 5000",
        "  Idle timeout: 0",
        "  Connect timeout: 5000",
        "  Hello timeout: 3000",
        "  Max backlog: 65536",
        "  Max watchers: 8",
        "  Display: window",
        "  Keyframe steps: 300",
        "  Web address: 127.0.0.1",
        "  Web port: 8080",
        "  Web watchers: 8",
        "  Web connections: 32",
        "  Web backlog: 262144",
        "  Web timeout: 10000",
        "  Scene graph: simple",
        "-----------------------------------",
    };
    EXPECT_EQ(log.messages(), expected);
}

TEST_F(ConfigTest, PrintConfigNamesStyle5Default) {
    LogCapture log(1);
    config.printConfig();
    // The counterpart of the fullscreen line above: the untouched style 5 must be printed as the
    // word the file would use.
    EXPECT_TRUE(log.contains("  Window style: default"));
}

} // namespace
