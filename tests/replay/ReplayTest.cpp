#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/ViewObject.h"
#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/Version.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/InputManager.h"
#include "engine/replay/Replay.h"
#include "engine/text/Config.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"
#include "replay/ReplayFixture.h"

using zv::GameManager;
using zv::Replay;
using zv::test::readBytes;
using zv::test::writeBytes;

namespace {

const std::string GAME = "Drift";
constexpr int LAST_STEP = 60;

// What a session of the test game does beyond playing: from bump_at on the
// game moves a little further (a changed build), at rand_at it draws from
// std::rand() itself, at end_at its step handler ends the game, at stop_at
// the viewer closes the replay's window.
struct Script {
    int bump_at = -1;
    int rand_at = -1;
    int end_at = -1;
    int stop_at = -1;
    // What the game's label reads from step 40 on: UTF-8, as a player sees it.
    std::string label = "Zürich ─ ☕";
};

// A small game that depends on everything a replay must reproduce: the
// seed (it drifts by random draws), held and pressed keys (D moves it, Q
// ends the game) and the step count.
class Drifter : public zv::Object {
  public:
    explicit Drifter(Script new_script) : script(new_script) {
        setType("Drifter");
        setPosition(zv::Vector(10, 10));
        label = new zv::ViewObject;
        label->setViewString("Punkte ─ é");
        registerInterest(zv::STEP_EVENT);
        registerInterest(zv::KEYBOARD_EVENT);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() == zv::STEP_EVENT) {
            const int step = static_cast<const zv::EventStep*>(p_e)->getStepCount();
            if (step == script.rand_at) std::rand();
            if (step == 40) label->setViewString(script.label);
            if (step == script.end_at) GameManager::getInstance().setGameOver();
            if (step == script.stop_at) {
                Replay::getInstance().noteViewerStop();
                GameManager::getInstance().setGameOver();
            }
            const float drift = (zv::randomValue() % 3 - 1) * 0.25f;
            const float bump = script.bump_at >= 0 && step >= script.bump_at ? 0.5f : 0;
            setPosition(getPosition() + zv::Vector(bump, drift));
            return 1;
        }
        const auto* p_key = static_cast<const zv::EventKeyboard*>(p_e);
        if (p_key->getKey() == zv::Keyboard::D && p_key->getKeyboardAction() == zv::KEY_HELD)
            setPosition(getPosition() + zv::Vector(1, 0));
        if (p_key->getKey() == zv::Keyboard::Q && p_key->getKeyboardAction() == zv::KEY_PRESSED)
            GameManager::getInstance().setGameOver();
        return 1;
    }

  private:
    Script script;
    zv::ViewObject* label;
};

// The player's hands, by step: D held from 10 to 29, Q at LAST_STEP.
void playerInput(zv::InputManager& input) {
    const int step = GameManager::getInstance().getStepCount();
    if (step >= 10 && step < 30) input.deliverKey(zv::Keyboard::D, zv::KEY_HELD);
    if (step == LAST_STEP) input.deliverKey(zv::Keyboard::Q, zv::KEY_PRESSED);
}

class ReplayTest : public zv::test::ReplayFixture {
  protected:
    // The seed from the clock: the recording keeps the one drawn.
    ReplayTest() : ReplayFixture("headless:true,frame_time:0,random_seed:0,keyframe_steps:25,") {}

    // One session of the game; its exit code.
    int playGame(Script script = {}) {
        if (GameManager::getInstance().startUp() != 0) return -1;
        zv::InputManager::getInstance().setHeadlessReader(playerInput);
        new Drifter(script);
        GameManager::getInstance().run();
        GameManager::getInstance().shutDown();
        zv::InputManager::getInstance().setHeadlessReader(nullptr);
        return Replay::getInstance().getExitCode();
    }

    int recordGame(Script script = {}) {
        EXPECT_EQ(0, Replay::getInstance().record(recording.path(), GAME));
        return playGame(script);
    }

    int replayGame(Script script = {}, const std::string& game = GAME) {
        zv::Config::getInstance().reset();
        if (Replay::getInstance().play(recording.path(), game, true) != 0)
            return Replay::getInstance().getExitCode();
        return playGame(script);
    }
};

TEST_F(ReplayTest, ReplayOfARecordingMatchesEveryStep) {
    ASSERT_EQ(0, recordGame());
    ASSERT_TRUE(logMentions("Replay::end(): 61 steps recorded."));
    // Another seed in the configuration: the recording's wins.
    writeBytes(config.path(), "headless:true,frame_time:0,random_seed:7,");

    EXPECT_EQ(0, replayGame());
    EXPECT_TRUE(logMentions("All 61 steps equal the recording.")) << log.read();
    EXPECT_TRUE(logMentions("type:Drifter,")) << "the world at the end is shown";
}

TEST_F(ReplayTest, AStepHandlerEndingTheGameKeepsItsStepsInput) {
    // D is held at step 20: the input read after the step event still counts.
    Script ends_at_20;
    ends_at_20.end_at = 20;
    ASSERT_EQ(0, recordGame(ends_at_20));
    EXPECT_EQ(0, replayGame(ends_at_20));
    EXPECT_TRUE(logMentions("All 21 steps equal the recording.")) << log.read();
}

TEST_F(ReplayTest, DivergenceNamesItsStepAndTheAttributesThatDiffer) {
    ASSERT_EQ(0, recordGame());

    Script bumped;
    bumped.bump_at = 40;
    EXPECT_EQ(1, replayGame(bumped));
    const std::string text = log.read();
    EXPECT_TRUE(logMentions("Step 40 differs from the recording.")) << text;
    EXPECT_FALSE(logMentions("Step 39 differs")) << text;
    // Keyframes every 25 steps: 24, 49, and the last.
    EXPECT_TRUE(logMentions("At step 49, the next full state kept, these differ:")) << text;
    EXPECT_TRUE(logMentions("(Drifter): pos-x recorded ")) << text;
    EXPECT_FALSE(logMentions("pos-y recorded")) << "the drift is the same: " << text;
}

TEST_F(ReplayTest, TextIsReplayedAndComparedByteForByte) {
    ASSERT_EQ(0, recordGame());
    EXPECT_EQ(0, replayGame());
    EXPECT_TRUE(logMentions("All 61 steps equal the recording.")) << log.read();

    // The same label to the eye, written with a combining diaeresis: other
    // bytes, another state.
    Script decomposed;
    decomposed.label = "Zu\xcc\x88rich ─ ☕";
    EXPECT_EQ(1, replayGame(decomposed));
    EXPECT_TRUE(logMentions("Step 40 differs from the recording.")) << log.read();
    EXPECT_FALSE(logMentions("Step 39 differs")) << log.read();
    EXPECT_TRUE(logMentions("(ViewObject): view_string recorded ")) << log.read();
}

TEST_F(ReplayTest, AViewerWhoStopsAfterADifferenceStillGetsIt) {
    ASSERT_EQ(0, recordGame());
    Script stopped;
    stopped.stop_at = 30;
    EXPECT_EQ(0, replayGame(stopped)) << "stopping a replay that matched is no failure";

    Script bumped_then_stopped;
    bumped_then_stopped.bump_at = 40;
    bumped_then_stopped.stop_at = 45;
    EXPECT_EQ(1, replayGame(bumped_then_stopped));
    EXPECT_TRUE(logMentions("Step 40 differs from the recording.")) << log.read();
}

TEST_F(ReplayTest, AGameThatEndsEarlyIsADifference) {
    ASSERT_EQ(0, recordGame());
    zv::Config::getInstance().reset();
    ASSERT_EQ(0, Replay::getInstance().play(recording.path(), GAME, true));
    ASSERT_EQ(0, GameManager::getInstance().startUp());
    GameManager::getInstance().shutDown();
    EXPECT_EQ(1, Replay::getInstance().getExitCode());
    EXPECT_TRUE(logMentions("The game ended after 0 steps; the recording has 61.")) << log.read();
}

TEST_F(ReplayTest, BadFilesAreRefusedWithWhatAndWhere) {
    ASSERT_EQ(0, recordGame());
    const std::string good = readBytes(recording.path());
    const std::string version = zv::ENGINE_VERSION;
    const std::size_t game_at = 8 + 4 + 4 + version.size();
    std::string newer = good;
    newer[8] = 3;
    std::string wrong_tag = good;
    wrong_tag[good.size() - 5] = 'x';
    const std::size_t last_record = good.size() - 5;
    const std::string before_end = good.substr(0, last_record);
    const std::string no_such_label =
        before_end + std::string("N\x09\0\0\0\0\0\0\0\0", 10) + good.substr(last_record);
    const std::string short_body = before_end + std::string("D\x10\0\0\0abc", 8);
    const std::string two_closes = before_end + "CC" + good.substr(last_record);
    // The header ends after the settings' text, the seed and the keyframe interval.
    const std::size_t settings_at = game_at + 4 + GAME.size();
    uint32_t settings_size = 0;
    std::memcpy(&settings_size, good.data() + settings_at, 4);
    const std::size_t header_end = settings_at + 4 + settings_size + 8;
    const std::string no_steps = good.substr(0, header_end) + std::string("E\0\0\0\0", 5);
    struct Case {
        const char* name;
        std::string bytes;
        std::string game;
        std::string message;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 3), GAME,
         "cut short in the end record at byte " + std::to_string(good.size() - 4)},
        {"cut between records", good.substr(0, good.size() - 5), GAME,
         "cut short (no end record) at byte " + std::to_string(good.size() - 5)},
        {"random bytes", "\x7f\x13zz\x80garbage", GAME,
         "not a Zorvane recording (no \"ZVREPLAY\" at its start) at byte 0"},
        {"empty", "", GAME, "not a Zorvane recording (no \"ZVREPLAY\" at its start) at byte 0"},
        {"newer version", newer, GAME,
         "made by a newer engine (format version 3, this engine reads 2) at byte 8"},
        {"unknown record", wrong_tag, GAME,
         "unknown record at byte " + std::to_string(good.size() - 5)},
        {"network event", no_such_label, GAME,
         "a network event with no such label, socket or size at byte " +
             std::to_string(last_record)},
        {"message cut short", short_body, GAME,
         "cut short in a received message at byte " + std::to_string(last_record + 5)},
        {"input after a close", two_closes, GAME,
         "input after the window's close at byte " + std::to_string(last_record + 1)},
        {"no steps", no_steps, GAME,
         "a recording without steps at byte " + std::to_string(header_end)},
        {"another game", good, "Starfall",
         "a recording of \"Drift\", not of \"Starfall\" at byte " + std::to_string(game_at)},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.name);
        writeBytes(recording.path(), bad.bytes);
        EXPECT_EQ(1, replayGame({}, bad.game));
        EXPECT_TRUE(logMentions("ReplayReader::load(): Error! '" + recording.path() +
                                "': " + bad.message + "."))
            << log.read();
        EXPECT_FALSE(GameManager::getInstance().isStarted());
    }
}

TEST_F(ReplayTest, AGameDrawingFromStdRandIsWarnedOfOnce) {
    const std::string warning = "randomValue(): Warning! rand() was drawn outside "
                                "zv::randomValue() (std::rand?): this recording will not replay.";
    ASSERT_EQ(0, recordGame());
    EXPECT_FALSE(logMentions(warning)) << "the engine's own draws are not the game's";

    ASSERT_EQ(0, Replay::getInstance().record(recording.path(), GAME));
    Script cheats;
    cheats.rand_at = 20;
    ASSERT_EQ(0, playGame(cheats));
    const std::string text = log.read();
    const std::size_t first = text.find(warning);
    ASSERT_NE(std::string::npos, first) << text;
    EXPECT_EQ(std::string::npos, text.find(warning, first + 1)) << "once: " << text;
}

TEST_F(ReplayTest, DescribingAnObjectLeavesWhatSerializeWritesNext) {
    ASSERT_EQ(0, GameManager::getInstance().startUp());
    auto* p_drifter = new Drifter({});
    const std::string description = p_drifter->describe();
    EXPECT_NE(std::string::npos, description.find("type:Drifter,"));
    EXPECT_EQ(description, p_drifter->serialize(""));
    EXPECT_EQ("", p_drifter->serialize(""));
}

} // namespace
