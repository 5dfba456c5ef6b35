// The score at the end of a game, and the best one kept between runs in
// the player's state folder (a folder of each test's own, see GameFixture).

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameFixture.h"
#include "engine/core/EventView.h"
#include "game/GameOver.h"
#include "game/GameStart.h"
#include "game/Scores.h"
#include "game/bestScore.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;

class ScoresTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        new GameStart;
    }

    // Spelled out here instead of asked from bestScorePath(), so that a changed place for the file
    // shows up as a failure.
    std::string bestFile() const {
        return state_folder.path() + "/zorvane/starfall-best-score.txt";
    }

    // Looked up on each call, since runAgain() shuts the engine down and a kept pointer would not
    // survive that.
    static Scores* scores() { return the<Scores>("Scores"); }

    static void score(int points) {
        const zv::EventView scored("Points", points, true);
        zv::WorldManager::getInstance().onEvent(&scored);
    }

    // Plays a game to this score and gives it up, until the start screen is back.
    void playGame(int points) {
        // The first Q ends the game and the second leaves the game-over screen. Each is followed
        // by an update(), so that the next screen is there before another key is sent.
        key(zv::Keyboard::P, zv::KEY_PRESSED);
        score(points);
        key(zv::Keyboard::Q, zv::KEY_PRESSED);
        update();
        key(zv::Keyboard::Q, zv::KEY_PRESSED);
        update();
    }

    // The program again: the engine started afresh, a new start screen.
    void runAgain() {
        // The state folder belongs to the fixture and stays, so the new run finds the file of the
        // one before. Resources are loaded again before the start screen is made.
        zv::GameManager::getInstance().shutDown();
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_EQ(0, zv::GameManager::getInstance().startUp());
        loadResources();
        new GameStart;
    }

    static std::string read(const std::string& path) {
        // Binary mode keeps line ends as they are stored. A file that cannot be opened reads as an
        // empty string.
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
};

TEST_F(ScoresTest, GameOverScreen_ShowsTheFinalScoreUnderItsPicture_LaterPointsDoNotCount) {
    key(zv::Keyboard::P, zv::KEY_PRESSED);
    score(30);
    key(zv::Keyboard::Q, zv::KEY_PRESSED);
    update();
    ASSERT_EQ(1, count("GameOver"));
    Points* p_points = findPoints();
    ASSERT_NE(nullptr, p_points);
    EXPECT_EQ("Final score", p_points->getViewString());
    EXPECT_EQ(zv::Vector(40, 18), p_points->getPosition());
    score(20);
    EXPECT_EQ(30, p_points->getValue());
    EXPECT_EQ(30, the<GameOver>("GameOver")->getFinalScore());
}

TEST_F(ScoresTest, StartScreen_ShowsTheLastAndTheBestScore_TheBestSurvivesTheNextRun) {
    EXPECT_EQ("", scores()->getLine());
    playGame(30);
    EXPECT_EQ("Last score 30   Best score 30", scores()->getLine());
    EXPECT_EQ("30\n", read(bestFile()));
    playGame(10);
    EXPECT_EQ("Last score 10   Best score 30", scores()->getLine());
    EXPECT_EQ("30\n", read(bestFile()));

    runAgain();
    // The last score is not kept between runs, so a new one shows just the best.
    EXPECT_EQ("Best score 30", scores()->getLine());
    playGame(40);
    EXPECT_EQ("Last score 40   Best score 40", scores()->getLine());
    EXPECT_EQ("40\n", read(bestFile()));
    // Written whole and renamed: nothing else is left in the folder.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(fs::path(bestFile()).parent_path()),
                               fs::directory_iterator()));
}

TEST_F(ScoresTest, DamagedBestScoreFile_IsIgnoredWithAWarning_TheNextBestReplacesIt) {
    // Each text fails as a score: nothing, letters, a sign, something after the digits, a space
    // before them, a second newline, a value above INT_MAX or far too many digits. The final one
    // has the value 42 and is refused all the same.
    const std::string damaged[] = {"", "abc\n", "-5\n", "12x\n", " 12\n", "12\n\n", "99999999999\n",
                                   std::string(40, '7'),
                                   // Its first bytes read as a score.
                                   std::string(20, '0') + "42\n"};
    fs::create_directories(fs::path(bestFile()).parent_path());
    for (const std::string& text : damaged) {
        SCOPED_TRACE("'" + text + "'");
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before runAgain() starts the program that reads it.
        std::ofstream(bestFile(), std::ios::binary) << text;
        runAgain();
        EXPECT_EQ("", scores()->getLine());
        EXPECT_NE(std::string::npos,
                  log_file.read().find("loadBestScore(): Warning! '" + bestFile() +
                                       "' holds no score: ignored."));
    }
    // A refused file counts as no best score, so even 20 becomes the new best.
    playGame(20);
    EXPECT_EQ("20\n", read(bestFile()));

    fs::remove(bestFile());
    fs::create_directory(bestFile());
    runAgain();
    EXPECT_EQ("", scores()->getLine());
    EXPECT_NE(std::string::npos, log_file.read().find("loadBestScore(): Warning! '" + bestFile() +
                                                      "' is no regular file: ignored."));
}

TEST_F(ScoresTest, BestScoreThatCannotBeWritten_IsStillShown_WithAWarning) {
    // The state folder's own place is taken by a file: no folder can be made there.
    std::ofstream(state_folder.path() + "/zorvane") << "in the way";
    playGame(50);
    EXPECT_EQ("Last score 50   Best score 50", scores()->getLine());
    EXPECT_NE(std::string::npos,
              log_file.read().find("saveBestScore(): Warning! cannot write '" + bestFile() + "'"));
}

TEST(ReadScoreTest, TakesDigitsWithinIntAndAtMostANewline) {
    // -1 stands for no score and cannot be mistaken for one, since signs are refused. 2147483647
    // is the largest int and passes; one more does not.
    const struct {
        const char* text;
        int score;
    } cases[] = {{"0", 0},           {"42\n", 42},  {"007", 7}, {"2147483647", INT_MAX},
                 {"2147483648", -1}, {"+5", -1},    {"-0", -1}, {"5 ", -1},
                 {"\n", -1},         {"5\r\n", -1}, {"", -1},   {"1e3", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.score, readScore(c.text)) << "'" << c.text << "'";
}

TEST(BestScorePathTest, FollowsXdgStateHomeElseHome) {
    // A state folder that is unset, empty or relative gives way to HOME, and if HOME is unset or
    // relative too, the path is empty.
    const struct {
        const char* state;
        const char* home;
        const char* path;
    } cases[] = {
        {"/s", "/h", "/s/zorvane/starfall-best-score.txt"},
        {nullptr, "/h", "/h/.local/state/zorvane/starfall-best-score.txt"},
        {"", "/h", "/h/.local/state/zorvane/starfall-best-score.txt"},
        {"relative", "/h", "/h/.local/state/zorvane/starfall-best-score.txt"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    // Both come back as they were when these go.
    TempFolder state("XDG_STATE_HOME");
    TempFolder home("HOME");
    // A null value removes the variable, while an empty string sets it to nothing; the cases need
    // both. The 1 makes setenv overwrite what an earlier case put there.
    auto set = [](const char* variable, const char* value) {
        if (value)
            setenv(variable, value, 1);
        else
            unsetenv(variable);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        set("XDG_STATE_HOME", c.state);
        set("HOME", c.home);
        EXPECT_EQ(c.path, bestScorePath());
    }
}

} // namespace
} // namespace game_test
