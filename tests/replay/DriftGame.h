#pragma once
// The replay tests' game: one object that drifts by random draws and moves
// by keys, played headless by a scripted player, recorded and replayed.

#include <csignal>
#include <cstdlib>
#include <string>

#include "engine/animation/ViewObject.h"
#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/Random.h"
#include "engine/core/detail/Platform.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/InputManager.h"
#include "engine/replay/Replay.h"
#include "engine/replay/detail/ReplayFormat.h"
#include "engine/text/Config.h"
#include "engine/world/Object.h"
#include "replay/ReplayFixture.h"

namespace zv::test {

inline const std::string GAME = "Drift";
constexpr int LAST_STEP = 60;

// What a session of the test game does beyond playing: from bump_at on the
// game moves a little further (a changed build), at rand_at it draws from
// std::rand() itself, at end_at its step handler ends the game, at stop_at
// the viewer closes the replay's window, at signal_at the program gets
// the signal; from huge_from to before huge_until the object describes
// itself at more than a keyframe holds. With a label, the game shows a view
// object whose text, UTF-8 as a player reads it, becomes the label at step 40.
struct Script {
    int bump_at = -1;
    int rand_at = -1;
    int end_at = -1;
    int stop_at = -1;
    int signal_at = -1;
    int signal = SIGINT;
    int huge_from = -1;
    int huge_until = -1;
    std::string label;
};

// A small game that depends on everything a replay must reproduce: the
// seed (it drifts by random draws), held and pressed keys (D moves it, Q
// ends the game) and the step count.
class Drifter : public Object {
  public:
    explicit Drifter(Script new_script) : script(new_script) {
        setType("Drifter");
        setPosition(Vector(10, 10));
        if (!script.label.empty()) {
            label = new ViewObject;
            label->setViewString("Punkte ─ é");
        }
        registerInterest(STEP_EVENT);
        registerInterest(KEYBOARD_EVENT);
    }

    int eventHandler(const Event* p_e) override {
        if (p_e->getType() == STEP_EVENT) {
            step = static_cast<const EventStep*>(p_e)->getStepCount();
            if (step == script.rand_at) std::rand();
            if (step == script.end_at) GameManager::getInstance().setGameOver();
            if (step == script.stop_at) {
                Replay::getInstance().noteViewerStop();
                GameManager::getInstance().setGameOver();
            }
            if (step == script.signal_at) std::raise(script.signal);
            if (step == 40 && label) label->setViewString(script.label);
            const float drift = (randomValue() % 3 - 1) * 0.25f;
            const float bump = script.bump_at >= 0 && step >= script.bump_at ? 0.5f : 0;
            setPosition(getPosition() + Vector(bump, drift));
            return 1;
        }
        const auto* p_key = static_cast<const EventKeyboard*>(p_e);
        if (p_key->getKey() == Keyboard::D && p_key->getKeyboardAction() == KEY_HELD)
            setPosition(getPosition() + Vector(1, 0));
        if (p_key->getKey() == Keyboard::Q && p_key->getKeyboardAction() == KEY_PRESSED)
            GameManager::getInstance().setGameOver();
        return 1;
    }

    std::string describe() override {
        std::string text = Object::describe();
        if (step >= script.huge_from && step < script.huge_until)
            text += "padding:" + std::string(replay_format::MAX_KEYFRAME, 'x') + ",";
        return text;
    }

  private:
    Script script;
    int step = -1;
    ViewObject* label = nullptr;
};

// The player's hands, by step: D held from 10 to 29, Q at LAST_STEP.
inline void playerInput(InputSink& input) {
    const int step = GameManager::getInstance().getStepCount();
    if (step >= 10 && step < 30) input.deliverKey(Keyboard::D, KEY_HELD);
    if (step == LAST_STEP) input.deliverKey(Keyboard::Q, KEY_PRESSED);
}

// Records and replays the game; every session is one program's life.
class DriftFixture : public ReplayFixture {
  protected:
    // The seed from the clock: the recording keeps the one drawn.
    DriftFixture() : ReplayFixture("headless:true,frame_time:0,random_seed:0,keyframe_steps:25,") {}

    void TearDown() override {
        ReplayFixture::TearDown();
        platform::clearStopRequest();
    }

    // One session of the game; its exit code.
    int playGame(Script script = {}) {
        if (GameManager::getInstance().startUp() != 0) return -1;
        InputManager::getInstance().setHeadlessReader(playerInput);
        new Drifter(script);
        GameManager::getInstance().run();
        GameManager::getInstance().shutDown();
        InputManager::getInstance().setHeadlessReader(nullptr);
        return Replay::getInstance().getExitCode();
    }

    int recordGame(Script script = {}, const std::string& session = "") {
        EXPECT_EQ(0, Replay::getInstance().record(recording.path(), GAME, session));
        return playGame(script);
    }

    // A replay of the file at path, or the test's recording.
    int replayFile(const std::string& path, Script script = {}, const std::string& session = "",
                   const std::string& game = GAME) {
        Config::getInstance().reset();
        if (Replay::getInstance().play(path, game, true, session) != 0)
            return Replay::getInstance().getExitCode();
        return playGame(script);
    }
    int replayGame(Script script = {}, const std::string& game = GAME) {
        return replayFile(recording.path(), script, "", game);
    }
};

} // namespace zv::test
