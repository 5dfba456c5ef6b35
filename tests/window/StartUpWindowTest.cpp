// The engine's start-up on a real display: a failure shows its reason on the
// terminal as well as in the log, and the window's title is read as UTF-8.
// Runs under xvfb-run (see tests/CMakeLists.txt).

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/display/DisplayManager.h"
#include "engine/text/Config.h"
#include "support/TempFile.h"

namespace zv {
namespace {

// Standard output of a shell command, without its final line feed.
std::string outputOf(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    pclose(pipe);
    if (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

class StartUpWindowTest : public ::testing::Test {
  protected:
    // Starts the engine with these settings and a log of its own.
    int startGame(const std::string& settings) {
        config_file = std::make_unique<test::TempFile>(settings);
        setenv("ZORVANE_CONFIG", config_file->path().c_str(), 1);
        setenv("ZORVANE_LOG", log_file.path().c_str(), 1);
        return GameManager::getInstance().startUp();
    }
    void TearDown() override {
        GameManager::getInstance().shutDown();
        unsetenv("ZORVANE_CONFIG");
        unsetenv("ZORVANE_LOG");
        Config::getInstance().reset();
    }

    test::TempFile log_file{"", ".log"};
    std::unique_ptr<test::TempFile> config_file;
};

TEST_F(StartUpWindowTest, MissingFont_TheReasonIsShownOnTheTerminal) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, startGame("font_file:/nonexistent-zorvane-dir/font.ttf,\n"));
    const std::string terminal = testing::internal::GetCapturedStderr();
    for (const std::string line : {"DisplayManager::startUp(): Unable to load font from file "
                                    "'/nonexistent-zorvane-dir/font.ttf'.",
                                    "Error starting display manager!"}) {
        EXPECT_NE(std::string::npos, terminal.find(" " + line + "\n")) << terminal;
        EXPECT_NE(std::string::npos, log_file.read().find(" " + line + "\n"));
    }
}

TEST_F(StartUpWindowTest, WindowTitle_IsReadAsUtf8) {
    ASSERT_EQ(0, startGame("window_title:Zörvane★,\n"));
    const unsigned long window = DisplayManager::getInstance().getWindow()->getSystemHandle();
    EXPECT_EQ("Zörvane★", outputOf("timeout 10 xdotool getwindowname " + std::to_string(window)));
}

} // namespace
} // namespace zv
