// A replay answers what is down, step by step, exactly as the recorded
// session did: the input manager's key state follows the events it sends,
// and a replay sends the recorded ones. The settings a game makes in code
// are recorded as the file's are.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/display/InputManager.h"
#include "engine/replay/Replay.h"
#include "engine/text/Config.h"
#include "engine/world/Object.h"
#include "replay/ReplayFixture.h"

namespace zv {
namespace {

const std::string GAME = "KeyState";
constexpr int STEPS = 40;

// Notes at every step what the input manager says is down, and ends the
// game after STEPS steps.
class Watcher : public Object {
  public:
    explicit Watcher(std::vector<std::string>& seen) : seen(seen) {
        setSolidness(SPECTRAL);
        registerInterest(STEP_EVENT);
    }
    int eventHandler(const Event* p_e) override {
        if (p_e->getType() != STEP_EVENT) return 0;
        const InputManager& input = InputManager::getInstance();
        const Vector pointer = input.getMousePosition();
        seen.push_back(std::string(input.isKeyDown(Keyboard::D) ? "D" : "-") +
                       (input.isKeyDown(Keyboard::A) ? "A" : "-") +
                       (input.isButtonDown(Mouse::LEFT) ? "L" : "-") + " " +
                       std::to_string(static_cast<int>(pointer.getX())) + "," +
                       std::to_string(static_cast<int>(pointer.getY())));
        if (static_cast<const EventStep*>(p_e)->getStepCount() == STEPS)
            GameManager::getInstance().setGameOver();
        return 1;
    }

  private:
    std::vector<std::string>& seen;
};

// The player's hands by step: D pressed, held and let go; A held for a
// while with no press or release (a window that lost the focus); a click
// held for a few steps, then the pointer moved.
void hands(InputSink& input) {
    const int step = GameManager::getInstance().getStepCount();
    if (step == 5) input.deliverKey(Keyboard::D, KEY_PRESSED);
    if (step >= 5 && step < 15) input.deliverKey(Keyboard::D, KEY_HELD);
    if (step == 15) input.deliverKey(Keyboard::D, KEY_RELEASED);
    if (step >= 20 && step < 24) input.deliverKey(Keyboard::A, KEY_HELD);
    if (step == 8) input.deliverMouse(CLICKED, Mouse::LEFT, Vector(10, 5));
    if (step >= 8 && step < 12) input.deliverMouse(PRESSED, Mouse::LEFT, Vector(10, 5));
    if (step == 30) input.deliverMouse(MOVED, Mouse::UNDEFINED_MOUSE_BUTTON, Vector(33, 7));
}

class InputStateReplayTest : public test::ReplayFixture {
  protected:
    InputStateReplayTest() : ReplayFixture("headless:true,frame_time:0,") {}

    // One session; what the watcher saw at each step.
    std::vector<std::string> play(int frame_time_in_code) {
        std::vector<std::string> seen;
        // What a game sets in code before start-up.
        Config::getInstance().setFrameTime(frame_time_in_code);
        if (GameManager::getInstance().startUp() != 0) return seen;
        frame_time = GameManager::getInstance().getFrameTime();
        // While replaying the devices are not heard: the hands change nothing.
        InputManager::getInstance().setHeadlessReader(hands);
        new Watcher(seen);
        GameManager::getInstance().run();
        GameManager::getInstance().shutDown();
        InputManager::getInstance().setHeadlessReader(nullptr);
        return seen;
    }

    int frame_time = -1;
};

TEST_F(InputStateReplayTest, ReplayAnswersWhatIsDownAsTheRecordingDid) {
    ASSERT_EQ(0, Replay::getInstance().record(recording.path(), GAME));
    const std::vector<std::string> recorded = play(1);
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(STEPS + 1));
    EXPECT_EQ(frame_time, 1);
    // A step sees the input of the step before.
    EXPECT_EQ(recorded[6], "D-- 0,0");
    EXPECT_EQ(recorded[9], "D-L 10,5");
    EXPECT_EQ(recorded[13], "D-- 10,5");
    EXPECT_EQ(recorded[17], "--- 10,5");
    EXPECT_EQ(recorded[22], "-A- 10,5");
    EXPECT_EQ(recorded[25], "--- 10,5");
    EXPECT_EQ(recorded[31], "--- 33,7");

    Config::getInstance().reset();
    ASSERT_EQ(0, Replay::getInstance().play(recording.path(), GAME, true));
    // The game sets another frame time in code: the recorded one holds.
    const std::vector<std::string> replayed = play(20);
    EXPECT_EQ(frame_time, 1);
    EXPECT_EQ(replayed, recorded);
    EXPECT_EQ(Replay::getInstance().getExitCode(), 0) << log.read();
}

} // namespace
} // namespace zv
