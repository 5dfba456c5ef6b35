/*
 * Checks what the log writes, in which form and to which file: the layout of a line, escaping, log
 * levels, the limits on repeated lines and the choice of a free file name. A test sends the log to
 * a file of its own, through LogCapture or the ZORVANE_LOG variable, writes to it and reads the
 * result back. The limits run on a clock moved by hand, so no test waits for a second to pass. A
 * second game is a forked child that holds its log open until told to stop. The log manager is one
 * object for the whole process, so the fixture stops it and resets its settings after each test.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/text/Config.h"
#include "support/LogCapture.h"
#include "support/TempFile.h"

using zv::LogManager;
using zv::test::LogCapture;
using zv::test::TempFile;

namespace {

// One whole line: "hh:mm:ss", a blank, the game loop's step count
// right-aligned in four columns, a blank, the message, a line feed.
bool isLogLine(const std::string& text, const std::string& message) {
    // Uses the count at the time of the check, so the game loop must not have moved on since the
    // line was written. Step 0 gives three blanks and a 0.
    char step_column[16];
    std::snprintf(step_column, sizeof step_column, "%4d",
                  zv::GameManager::getInstance().getStepCount());
    // The whole text has to match, so a second line fails it. The message goes into the pattern as
    // it is, so callers pass text without characters special to regular expressions.
    return std::regex_match(
        text, std::regex(R"(\d\d:\d\d:\d\d )" + std::string(step_column) + " " + message + "\n"));
}

// The repeat limit's clock, moved by hand.
int64_t now_milliseconds = 0;
// The time is not set back between tests, so they rely on differences only and move it forwards.
int64_t handClock() {
    return now_milliseconds;
}

// How many lines' messages start with the text.
int countStartingWith(const std::vector<std::string>& messages, const std::string& start) {
    return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                          [&](const auto& m) { return m.rfind(start, 0) == 0; }));
}

std::string firstLineOf(const std::string& path) {
    // A file that cannot be opened gives an empty line, which then fails the caller's comparison.
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return zv::test::messageOf(line);
}

// Another running game: a process that writes its log to a name, asked for
// as the game would ask, until the object goes.
class OtherGame {
  public:
    // Returns once the child has opened its log and written its line, so a caller that starts its
    // own log next finds the name taken. One pipe carries the child's ready byte to the parent;
    // the other tells the child, by being closed, to finish.
    explicit OtherGame(const std::string& name) {
        int ready[2], done[2];
        if (pipe(ready) != 0 || pipe(done) != 0) return;
        // The child inherits a copy of the log manager, so the parent's log must be stopped at
        // this point for the child's startUp() to be accepted.
        child = fork();
        if (child == 0) {
            close(ready[0]);
            // If the child kept its own copy of this writing end, its read below would not see the
            // end of the pipe when the parent closes its copy.
            close(done[1]);
            setenv("ZORVANE_LOG", name.c_str(), 1);
            LogManager& log = LogManager::getInstance();
            log.startUp();
            log.writeLog("the other game's line");
            char byte = 0;
            // The read blocks while the parent holds the other end. Closing that end makes it
            // return 0, which is the normal way on to the shut-down; only a negative result is an
            // error.
            if (write(ready[1], &byte, 1) != 1 || read(done[0], &byte, 1) < 0) _exit(1);
            log.shutDown();
            // Leaves at once, without the exit handlers and static destructors that the child
            // copied from the test program.
            _exit(0);
        }
        // With the parent's copy closed, a child that dies early ends the pipe, and the read below
        // returns 0 instead of waiting for good.
        close(ready[1]);
        close(done[0]);
        char byte = 0;
        if (read(ready[0], &byte, 1) != 1) ADD_FAILURE() << "the other game did not start";
        close(ready[0]);
        release = done[1];
    }
    ~OtherGame() {
        // Closing the pipe lets the child go on to its shut-down, and waiting for it ensures that
        // it has let go of the log before the destructor returns.
        close(release);
        waitpid(child, nullptr, 0);
    }
    // A copy would close the same descriptor and wait for the same child a second time.
    OtherGame(const OtherGame&) = delete;
    OtherGame& operator=(const OtherGame&) = delete;

  private:
    pid_t child = -1;
    int release = -1;
};

// Leaves the log stopped, unredirected and at its built-in settings.
class LogManagerTest : public testing::Test {
  protected:
    // Stops the log before its settings change, and clears the variable and the configured file
    // name so that the next start does not open this test's file.
    void TearDown() override {
        LogManager& log = LogManager::getInstance();
        if (log.isStarted()) log.shutDown();
        log.setLogLevel(0);
        log.setFlush(false);
        log.setEchoToTerminal(false);
        log.setClock(nullptr);
        unsetenv("ZORVANE_LOG");
        zv::Config::getInstance().reset();
    }
};

TEST_F(LogManagerTest, WriteLog_LineIsTimeStepCountAndMessage) {
    LogCapture log;
    int length = LogManager::getInstance().writeLog("format %d and %s", 7, "text");
    // The length is that of the message alone, without the time and the step column.
    EXPECT_EQ(static_cast<int>(std::strlen("format 7 and text")), length);
    EXPECT_TRUE(isLogLine(log.text(), "format 7 and text")) << log.text();
}

TEST_F(LogManagerTest, WriteLog_GoesToStandardErrorBeforeStartUpAndAfterShutDown) {
    LogManager& log_manager = LogManager::getInstance();
    testing::internal::CaptureStderr();
    log_manager.writeLog("before start-up");
    EXPECT_TRUE(isLogLine(testing::internal::GetCapturedStderr(), "before start-up"));

    {
        // The log is started for this block only; leaving it brings back the state of before, so
        // the next line goes to standard error again.
        LogCapture log;
        log_manager.writeLog("while started");
        EXPECT_EQ(1, log.count("while started"));
        EXPECT_FALSE(log.mentions("before start-up"));
    }

    testing::internal::CaptureStderr();
    log_manager.writeLog("after shut-down");
    EXPECT_TRUE(isLogLine(testing::internal::GetCapturedStderr(), "after shut-down"));
}

// A crash, a kill or a hang must not take the lines before it along.
TEST_F(LogManagerTest, WriteLog_LineIsInTheFileAsSoonAsItIsWritten) {
    TempFile file("", ".log");
    setenv("ZORVANE_LOG", file.path().c_str(), 1);
    LogManager& log = LogManager::getInstance();
    ASSERT_EQ(0, log.startUp()); // no flushing asked for
    log.writeLog("first");
    EXPECT_TRUE(isLogLine(file.read(), "first"));
    // 5000 characters have to arrive in one piece, neither cut off nor held back in a buffer until
    // more follows.
    const std::string long_message(5000, 'x');
    log.writeLog("%s", long_message.c_str());
    EXPECT_NE(std::string::npos, file.read().find(" " + long_message + "\n"));
}

TEST_F(LogManagerTest, WriteLog_ControlCharactersAreEscapedTabsStay) {
    LogCapture log;
    // The literal is split after \x01 because a hex escape takes in all the hex digits that
    // follow, and the b would become part of it.
    const char* outside = "a\x01"
                          "b\tc\nd\x7f\x1b[2Je";
    // The %c puts a zero byte into the message, so the text must be handled by its length and not
    // up to the first NUL. The length is 13 for the outside text, 12 for the words around it and 1
    // for that byte: 26.
    const int length = LogManager::getInstance().writeLog("read '%s' and %c", outside, 0);
    // The length counts the message as formatted, before escaping.
    EXPECT_EQ(static_cast<int>(std::strlen(outside) + std::strlen("read '' and ") + 1), length);
    // The line feed turns into \x0a, so text from outside cannot begin a log line of its own.
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{"read 'a\\x01b\tc\\x0ad\\x7f\\x1b[2Je' and \\x00"});
}

TEST_F(LogManagerTest, WriteLog_Utf8StaysWhatIsNotUtf8OrObeyedIsEscaped) {
    LogCapture log;
    const struct {
        const char* outside;
        const char* written;
    } cases[] = {
        {"Café ─ 漢 😀", "Café ─ 漢 😀"},
        {"a\xff"
         "b",
         "a\\xffb"},                         // not UTF-8
        {"\xe2\x94", "\\xe2\\x94"},          // cut short
        {"\xc0\xaf", "\\xc0\\xaf"},          // overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"}, // a surrogate
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"}, // U+009B, a terminal's CSI
        {"abc\xe2\x80\xae"
         "fed",
         "abc\\xe2\\x80\\xaefed"}, // U+202E turns text around
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the comparison sees one message only.
        log.clear();
        LogManager::getInstance().writeLog("'%s'", c.outside);
        EXPECT_EQ(log.messages(), std::vector<std::string>{"'" + std::string(c.written) + "'"})
            << c.outside;
    }
}

TEST_F(LogManagerTest, EchoToTerminal_ShowsUnlevelledLinesOnStandardErrorToo) {
    // At level 1 the levelled line does reach the log, so its absence from the terminal is due to
    // the echo leaving it out.
    LogCapture log(1);
    LogManager& log_manager = LogManager::getInstance();
    log_manager.setEchoToTerminal(true);
    testing::internal::CaptureStderr();
    log_manager.writeLog("Error! shown");
    log_manager.writeLog(1, "only logged");
    log_manager.setEchoToTerminal(false);
    log_manager.writeLog("Error! not shown");
    const std::string terminal = testing::internal::GetCapturedStderr();

    // Matches the whole terminal output, which proves that neither of the other two lines was
    // shown.
    EXPECT_TRUE(isLogLine(terminal, "Error! shown"));
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{"Error! shown", "only logged", "Error! not shown"}));
}

TEST_F(LogManagerTest, LevelledLine_WrittenOnlyUpToTheLogLevel) {
    struct Case {
        int log_level;
        int line_level;
        bool written;
    };
    // A line is written when its level is not above the log's: 5 at 5 is written, 6 at 5 is not.
    // At log level 0 no levelled line passes.
    const Case cases[] = {
        {0, 1, false}, {0, 5, false}, {0, 10, false}, {5, 1, true},
        {5, 5, true},  {5, 6, false}, {30, 30, true},
    };
    for (const Case& c : cases) {
        LogCapture log(c.log_level);
        int result = LogManager::getInstance().writeLog(c.line_level, "levelled line");
        EXPECT_EQ(c.written, log.contains("levelled line"))
            << "log level " << c.log_level << ", line level " << c.line_level;
        if (!c.written) {
            // A line held back by its level reports a length of 0.
            EXPECT_EQ(0, result);
        }
    }
}

TEST_F(LogManagerTest, StartUpAndShutDown_WriteTheirLinesAtLevel5) {
    TempFile file("", ".log");
    setenv("ZORVANE_LOG", file.path().c_str(), 1);
    LogManager& log = LogManager::getInstance();
    // Set before the start, because the first line is written during startUp() itself.
    log.setLogLevel(5);
    ASSERT_EQ(0, log.startUp());
    log.shutDown();

    std::string text = file.read();
    std::size_t started = text.find("LogManager::startUp(): successfully started.\n");
    std::size_t stopped = text.find("LogManager::shutDown(): successfully stopped.\n");
    ASSERT_NE(std::string::npos, started);
    ASSERT_NE(std::string::npos, stopped);
    EXPECT_LT(started, stopped);
}

TEST_F(LogManagerTest, StartUp_TwiceWarnsAndKeepsTheFirstFile) {
    LogCapture log;
    // LogCapture has already started the log, so this is the second start.
    EXPECT_EQ(-1, LogManager::getInstance().startUp());
    LogManager::getInstance().writeLog("still in the first file");
    EXPECT_TRUE(log.contains("LogManager::startup(): Warning! LogManager already started."));
    EXPECT_TRUE(log.contains("still in the first file"));
}

TEST_F(LogManagerTest, StartUp_WithoutEnvironmentUsesTheConfiguredFile) {
    TempFile file("", ".log");
    // Takes the place of a configuration file: the same "key:value," text handed over directly.
    zv::Config::getInstance().loadConfig("logfile:" + file.path() + ",");
    LogManager& log = LogManager::getInstance();
    ASSERT_EQ(0, log.startUp());
    log.writeLog("in the configured file");
    log.shutDown();
    EXPECT_NE(std::string::npos, file.read().find("in the configured file"));
}

TEST_F(LogManagerTest, StartUp_MissingDirectoryFailsNamingTheFile) {
    setenv("ZORVANE_LOG", "/nonexistent-zorvane-dir/test.log", 1);
    // The file that would take the warning is the one that cannot be opened, so the warning
    // appears on standard error.
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, LogManager::getInstance().startUp());
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, errors.find("LogManager::startup(): Warning! Unable to open file "
                                             "'/nonexistent-zorvane-dir/test.log'.\n"));
    EXPECT_FALSE(LogManager::getInstance().isStarted());
}

TEST_F(LogManagerTest, WriteLog_RepeatsWithinASecondAreCountedThenSummedUp) {
    LogCapture log;
    LogManager& log_manager = LogManager::getInstance();
    log_manager.setClock(handClock);
    // Two of these ten are written and eight are counted. The call after the loop is the ninth
    // counted one and returns 0, as a line that was not written.
    for (int i = 0; i < 10; i++)
        log_manager.writeLog("again %d", 1);
    EXPECT_EQ(0, log_manager.writeLog("again %d", 1));
    log_manager.writeLog("other");
    // One millisecond short of the second, so flushing must not write the count yet.
    now_milliseconds += 999;
    log_manager.flushRepeats();
    EXPECT_EQ(std::vector<std::string>({"again 1", "again 1", "other"}), log.messages());

    // The second is over: the count follows, and the line is news again.
    now_milliseconds += 1;
    log_manager.flushRepeats();
    log_manager.writeLog("again %d", 1);
    EXPECT_EQ(std::vector<std::string>({"again 1", "again 1", "other",
                                        "again 1 ... (9 more in the last second)", "again 1"}),
              log.messages());

    // Shutting down writes the counts of a second still running.
    for (int i = 0; i < 4; i++)
        log_manager.writeLog("again %d", 1);
    log_manager.shutDown();
    EXPECT_EQ("again 1 ... (3 more in the last second)", log.messages().back());
    // Running again, so that LogCapture finds the log started when it goes out of scope.
    log_manager.startUp();
}

// Unknown names, dropped bytes: each line differs, but all come from one place.
TEST_F(LogManagerTest, WriteLog_OnePlaceWritesItsBurstThenItsLinesPerSecond) {
    LogCapture log;
    LogManager& log_manager = LogManager::getInstance();
    log_manager.setClock(handClock);
    const int burst = LogManager::SITE_BURST_LINES;
    // The texts all differ, so the limit on equal lines does not apply; what they share is the
    // format string, which stands for the place they come from.
    for (int i = 0; i < burst + 500; i++)
        log_manager.writeLog("Warning! no sound '%d'", i);
    EXPECT_EQ(0, log_manager.writeLog("Warning! no sound '%d'", -1));
    log_manager.writeLog("another place");
    // The other place has an allowance of its own, so its line comes through although this one is
    // used up.
    EXPECT_EQ(burst, countStartingWith(log.messages(), "Warning! no sound"));
    EXPECT_TRUE(log.contains("another place"));

    now_milliseconds += 1000;
    log_manager.flushRepeats();
    // The sum shows the first line that was held back, number burst, and counts the 500 left over
    // from the loop and the one with -1.
    EXPECT_TRUE(log.contains("Warning! no sound '" + std::to_string(burst) +
                             "' ... (501 more like it in the last second)"));
    // The second brought the allowance of a second, no more.
    for (int i = 0; i < 100; i++)
        log_manager.writeLog("Warning! no sound '%d'", -100 - i);
    EXPECT_EQ(LogManager::SITE_LINES_PER_SECOND,
              countStartingWith(log.messages(), "Warning! no sound '-"));
}

// Formats made at run time are no places the engine has, but must not
// escape the limit either: those past the table share one allowance.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
TEST_F(LogManagerTest, WriteLog_PlacesPastTheTableShareOneAllowance) {
    LogCapture log;
    LogManager& log_manager = LogManager::getInstance();
    log_manager.setClock(handClock);
    std::vector<std::string> formats;
    // All formats are built before the first is used, so the strings neither move nor go away
    // while the log works with them.
    for (std::size_t i = 0; i < LogManager::SITES_REMEMBERED + 2; i++)
        formats.push_back("place " + std::to_string(i) + " line %d");
    // One line for each place fills the table; the two formats left over find no room in it.
    for (std::size_t i = 0; i < LogManager::SITES_REMEMBERED; i++)
        log_manager.writeLog(formats[i].c_str(), 0);
    // Twice SITE_BURST_LINES lines are tried from two places, but only SITE_BURST_LINES are
    // written, because both draw on one allowance. The clock stands still, so none of it is
    // renewed.
    for (int line = 0; line < LogManager::SITE_BURST_LINES; line++) {
        log_manager.writeLog(formats[LogManager::SITES_REMEMBERED].c_str(), line);
        log_manager.writeLog(formats[LogManager::SITES_REMEMBERED + 1].c_str(), line);
    }
    const std::vector<std::string> messages = log.messages();
    EXPECT_EQ(static_cast<int>(LogManager::SITES_REMEMBERED) + LogManager::SITE_BURST_LINES,
              countStartingWith(messages, "place "));
}
#pragma GCC diagnostic pop

TEST_F(LogManagerTest, StartUp_ALogInUseByAnotherGameTakesTheNextFreeName) {
    // Only the unique path is borrowed from the temporary file, to name a folder of this test's
    // own.
    const std::filesystem::path folder = TempFile("", ".d").path() + ".logs";
    std::filesystem::create_directories(folder / "game.d");
    struct Case {
        const char* name;
        const char* third;
    };
    // The number goes before the extension: zorvane.log becomes zorvane-3.log. In the second case
    // the only dot is in the folder's name, which must not be taken for an extension, so the
    // number goes at the end.
    const Case cases[] = {{"zorvane.log", "zorvane-3.log"}, {"game.d/log", "game.d/log-3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = (folder / c.name).string();
        const std::string third = (folder / c.third).string();
        setenv("ZORVANE_LOG", name.c_str(), 1);
        LogManager& log = LogManager::getInstance();
        {
            const OtherGame first(name);
            // Its child also inherits the first game's closing end of the pipe, so it has to go
            // before the first can finish. Objects in a block are destroyed in reverse order,
            // which sees to that.
            const OtherGame second(name); // takes the second name
            ASSERT_EQ(0, log.startUp());
            log.writeLog("this game's line");
            EXPECT_EQ(firstLineOf(third), "LogManager::startUp(): Note! '" + name +
                                              "' is in use by another running game: this log "
                                              "is '" +
                                              third + "'.");
            log.shutDown();
        }
        // Still the other game's text: starting this game must not empty a file that another one
        // is writing.
        EXPECT_EQ(firstLineOf(name), "the other game's line");
        // Once the others are gone the name is free again, and emptied.
        ASSERT_EQ(0, log.startUp());
        log.writeLog("alone now");
        log.shutDown();
        EXPECT_EQ(firstLineOf(name), "alone now");
    }
    std::filesystem::remove_all(folder);
}

TEST_F(LogManagerTest, StartUp_ADeviceIsNeverInUse) {
    setenv("ZORVANE_LOG", "/dev/null", 1);
    const OtherGame other("/dev/null");
    EXPECT_EQ(0, LogManager::getInstance().startUp());
    // The child holds the same device, yet no numbered file may be made beside it.
    EXPECT_FALSE(std::filesystem::exists("/dev/null-2"));
}

TEST_F(LogManagerTest, LogExcerpt_CutsLongOutsideTextAndKeepsItOneLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string excerpt;
    };
    // Texts of up to 200 bytes stay whole; a longer one is cut and its full size in bytes added.
    // The last case has 199 letters and a two-byte character, 201 bytes: a cut at 200 would halve
    // that character, so it is made at 199. The NUL case passes its length of 3, since a plain
    // literal would end after the first letter.
    const Case cases[] = {
        {"short", "a path", "a path"},
        {"exactly the limit", std::string(200, 'x'), std::string(200, 'x')},
        {"long", std::string(10000000, 'x'), std::string(200, 'x') + "... (10000000 bytes)"},
        {"a NUL", std::string("a\0b", 3), "a\\x00b"},
        {"a character the cut would split", std::string(199, 'a') + "\xc3\xa9",
         std::string(199, 'a') + "... (201 bytes)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.excerpt, zv::logExcerpt(c.text)) << c.what;
}

} // namespace
