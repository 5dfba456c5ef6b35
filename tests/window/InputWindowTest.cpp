// The input manager on a real window: keys and mouse buttons are pressed
// with xdotool and a close is asked for the way a window manager asks.
// Runs under xvfb-run (see tests/CMakeLists.txt).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/InputManager.h"
#include "engine/text/Config.h"
#include "engine/world/WorldManager.h"
#include "support/InputProbe.h"
#include "support/LogCapture.h"

// Last: Xlib defines macros (None, Bool, Status) that SFML's headers use as names.
// Its Display is ::Display here: zv::Display names where the engine draws.
#include <X11/Xlib.h>

namespace zv {
namespace {

const std::string TITLE = "ZorvaneInputTest";

// Runs one xdotool command line; a stuck one is ended after 10 seconds.
int xdotool(const std::string& args) {
    return std::system(("timeout 10 xdotool " + args).c_str());
}

// The id of the first visible window with the title, waiting until it shows.
unsigned long findWindow(const std::string& title) {
    const std::string search = "timeout 10 xdotool search --sync --onlyvisible --name " + title;
    std::FILE* pipe = popen(search.c_str(), "r");
    if (!pipe) return 0;
    unsigned long id = 0;
    if (std::fscanf(pipe, "%lu", &id) != 1) id = 0;
    pclose(pipe);
    return id;
}

// Sends the window the WM_DELETE_WINDOW message that a window manager sends
// for its close button (there is no window manager under Xvfb, and xdotool's
// windowclose destroys the window instead). Closing the connection waits
// until the server has handled the request.
bool requestClose(unsigned long window) {
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
    XCloseDisplay(x);
    return sent;
}

// Another application's window, mapped and shown beside the game's.
class OtherWindow {
  public:
    OtherWindow() : x(XOpenDisplay(nullptr)) {
        if (!x) return;
        id = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 200, 100, 0, 0, 0);
        XStoreName(x, id, "ZorvaneOtherWindow");
        XMapWindow(x, id);
        XSync(x, False);
    }
    ~OtherWindow() {
        if (!x) return;
        XDestroyWindow(x, id);
        XCloseDisplay(x);
    }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    ::Display* x;
    ::Window id = 0;
};

class InputWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Config::getInstance().reset();
        Config::getInstance().loadConfig("window_title:" + TITLE + ",");
        ASSERT_EQ(display.startUp(), 0);
        ASSERT_EQ(input.startUp(), 0);
        ASSERT_EQ(WorldManager::getInstance().startUp(), 0);
        probe = std::make_unique<test::InputProbe>();

        window = findWindow(TITLE);
        ASSERT_EQ(window, display.getWindow()->getSystemHandle());
        ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(window)), 0);
    }
    void TearDown() override {
        // Nothing a failed test pressed stays down for the next one.
        xdotool("keyup d keyup Up mouseup 1 mouseup 3");
        probe.reset();
        WorldManager::getInstance().shutDown();
        if (input.isStarted()) input.shutDown();
        display.shutDown();
        GameManager::getInstance().setGameOver(false);
        Config::getInstance().reset();
    }

    // Runs input frames until done() holds; false if it still does not
    // after 200 frames.
    bool runFramesUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 200; frame++) {
            input.getInput();
            if (done()) return true;
            platform::sleepMilliseconds(10);
        }
        return false;
    }

    // Gives the focus to the other window and runs frames until this one
    // has heard that it lost it: from then on nothing is reported.
    bool giveFocusTo(const OtherWindow& other) {
        if (other.id == 0 || xdotool("windowfocus --sync " + std::to_string(other.id)) != 0)
            return false;
        return runFramesUntil([&] {
            probe->clear();
            input.getInput();
            return probe->keys.empty() && probe->mice.empty();
        });
    }

    // The actions the probe has seen for one key, in order.
    std::vector<int> actionsOf(Keyboard::Key key) const {
        std::vector<int> actions;
        for (const EventKeyboard& event : probe->keys)
            if (event.getKey() == key) actions.push_back(event.getKeyboardAction());
        return actions;
    }
    bool seen(Keyboard::Key key, KeyboardAction action) const {
        const std::vector<int> actions = actionsOf(key);
        return std::find(actions.begin(), actions.end(), action) != actions.end();
    }
    bool seen(MouseAction action, MouseButton button) const {
        return std::any_of(probe->mice.begin(), probe->mice.end(), [&](const EventMouse& e) {
            return e.getMouseAction() == action && e.getMouseButton() == button;
        });
    }

    test::LogCapture log{5};
    DisplayManager& display = DisplayManager::getInstance();
    InputManager& input = InputManager::getInstance();
    std::unique_ptr<test::InputProbe> probe;
    unsigned long window = 0;
};

TEST_F(InputWindowTest, ShutDown_TurnsKeyRepeatBackOn) {
    EXPECT_TRUE(log.contains("InputManager::startUp(): Keyboard repeated disabled."));
    input.shutDown();
    EXPECT_TRUE(log.contains("InputManager::shutDown(): Keyboard repeat enabled."));
    EXPECT_TRUE(log.contains("InputManager::shutDown(): successfully stopped."));

    // The X server repeats a held key after 660 ms; the window now passes
    // the repeats on as further presses.
    ASSERT_EQ(xdotool("keydown d"), 0);
    EXPECT_TRUE(runFramesUntil([&] {
        const std::vector<int> actions = actionsOf(Keyboard::D);
        return std::count(actions.begin(), actions.end(), KEY_PRESSED) >= 2;
    }));
}

TEST_F(InputWindowTest, KeyTap_GivesPressedThenReleased) {
    ASSERT_EQ(xdotool("key a"), 0);
    ASSERT_TRUE(runFramesUntil([&] { return seen(Keyboard::A, KEY_RELEASED); }));
    const std::vector<int> actions = actionsOf(Keyboard::A);
    EXPECT_EQ(actions.front(), KEY_PRESSED);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), KEY_PRESSED), 1);
    EXPECT_EQ(actions.back(), KEY_RELEASED);
}

TEST_F(InputWindowTest, HeldKey_PressedOnceThenHeldEveryFrameUntilReleased) {
    ASSERT_EQ(xdotool("keydown d"), 0);
    ASSERT_TRUE(runFramesUntil([&] { return seen(Keyboard::D, KEY_HELD); }));
    EXPECT_EQ(actionsOf(Keyboard::D).front(), KEY_PRESSED);

    // Held past the X server's auto-repeat delay (660 ms): with key repeat
    // off, every frame brings one KEY_HELD and never another press.
    for (int frame = 0; frame < 40; frame++) {
        probe->clear();
        input.getInput();
        EXPECT_EQ(actionsOf(Keyboard::D), std::vector<int>{KEY_HELD}) << "frame " << frame;
        platform::sleepMilliseconds(25);
    }

    ASSERT_EQ(xdotool("keyup d"), 0);
    ASSERT_TRUE(runFramesUntil([&] { return seen(Keyboard::D, KEY_RELEASED); }));
    probe->clear();
    input.getInput();
    EXPECT_TRUE(probe->keys.empty());
}

// Keys and buttons are read from the whole display: what is held while
// another window has the focus is not the game's.
TEST_F(InputWindowTest, FocusLost_HeldKeysAndButtonsAreNotReportedUntilItComesBack) {
    ASSERT_EQ(xdotool("keydown d mousedown 1"), 0);
    ASSERT_TRUE(
        runFramesUntil([&] { return seen(Keyboard::D, KEY_HELD) && seen(PRESSED, Mouse::LEFT); }));

    OtherWindow other;
    ASSERT_TRUE(giveFocusTo(other));
    for (int frame = 0; frame < 10; frame++) {
        probe->clear();
        input.getInput();
        EXPECT_TRUE(probe->keys.empty()) << "frame " << frame;
        EXPECT_TRUE(probe->mice.empty()) << "frame " << frame;
    }
    // Typed into the other window: no press reaches the game either.
    ASSERT_EQ(xdotool("key p"), 0);
    input.getInput();
    EXPECT_TRUE(actionsOf(Keyboard::P).empty());

    ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(window)), 0);
    probe->clear();
    EXPECT_TRUE(
        runFramesUntil([&] { return seen(Keyboard::D, KEY_HELD) && seen(PRESSED, Mouse::LEFT); }));
    EXPECT_TRUE(actionsOf(Keyboard::P).empty());
}

TEST_F(InputWindowTest, HeldKeys_ComeInSamplingOrder) {
    // Up is sampled before the letters, though it goes down after d.
    ASSERT_EQ(xdotool("keydown d keydown Up"), 0);
    ASSERT_TRUE(runFramesUntil([&] { return seen(Keyboard::UP_ARROW, KEY_HELD); }));
    probe->clear();
    input.getInput();
    ASSERT_EQ(probe->keys.size(), 2u);
    EXPECT_EQ(probe->keys[0].getKey(), Keyboard::UP_ARROW);
    EXPECT_EQ(probe->keys[0].getKeyboardAction(), KEY_HELD);
    EXPECT_EQ(probe->keys[1].getKey(), Keyboard::D);
    EXPECT_EQ(probe->keys[1].getKeyboardAction(), KEY_HELD);
}

TEST_F(InputWindowTest, MouseButtons_ClickedOnceThenPressedEachFrameAtTheCell) {
    const std::string id = std::to_string(window);
    // Pixel (128, 160) is cell (10, 5) with the default grid.
    ASSERT_EQ(xdotool("mousemove --sync --window " + id + " 128 160"), 0);
    ASSERT_TRUE(runFramesUntil([&] { return seen(MOVED, Mouse::UNDEFINED_MOUSE_BUTTON); }));
    EXPECT_EQ(probe->mice.back().getMousePosition(), Vector(10, 5));

    ASSERT_EQ(xdotool("mousedown 1"), 0);
    ASSERT_TRUE(runFramesUntil([&] { return seen(CLICKED, Mouse::LEFT); }));
    const auto clicked =
        std::find_if(probe->mice.begin(), probe->mice.end(),
                     [](const EventMouse& e) { return e.getMouseAction() == CLICKED; });
    EXPECT_EQ(clicked->getMouseButton(), Mouse::LEFT);
    EXPECT_EQ(clicked->getMousePosition(), Vector(10, 5));

    // Left and right held: one shared event, left delivered first.
    ASSERT_EQ(xdotool("mousedown 3"), 0);
    ASSERT_TRUE(runFramesUntil([&] { return seen(CLICKED, Mouse::RIGHT); }));
    probe->clear();
    input.getInput();
    ASSERT_EQ(probe->mice.size(), 2u);
    EXPECT_EQ(probe->mice[0].getMouseButton(), Mouse::LEFT);
    EXPECT_EQ(probe->mice[1].getMouseButton(), Mouse::RIGHT);
    for (const EventMouse& held : probe->mice) {
        EXPECT_EQ(held.getMouseAction(), PRESSED);
        EXPECT_EQ(held.getMousePosition(), Vector(10, 5));
    }

    ASSERT_EQ(xdotool("mouseup 3 mouseup 1"), 0);
    probe->clear();
    input.getInput();
    EXPECT_TRUE(probe->mice.empty());
}

// What is down, asked between frames, says what the frame's events said.
TEST_F(InputWindowTest, KeyState_FollowsTheWindowsEvents) {
    const std::string id = std::to_string(window);
    // Pixel (256, 320) is cell (20, 10) with the default grid.
    ASSERT_EQ(xdotool("mousemove --sync --window " + id + " 256 320"), 0);
    ASSERT_TRUE(runFramesUntil([&] { return seen(MOVED, Mouse::UNDEFINED_MOUSE_BUTTON); }));
    EXPECT_EQ(input.getMousePosition(), Vector(20, 10));
    EXPECT_FALSE(input.isKeyDown(Keyboard::D));
    EXPECT_FALSE(input.isButtonDown(Mouse::LEFT));

    ASSERT_EQ(xdotool("keydown d mousedown 1"), 0);
    ASSERT_TRUE(
        runFramesUntil([&] { return seen(Keyboard::D, KEY_HELD) && seen(PRESSED, Mouse::LEFT); }));
    for (int frame = 0; frame < 5; frame++) {
        probe->clear();
        input.getInput();
        ASSERT_TRUE(seen(Keyboard::D, KEY_HELD));
        EXPECT_TRUE(input.isKeyDown(Keyboard::D)) << "frame " << frame;
        EXPECT_TRUE(input.isButtonDown(Mouse::LEFT)) << "frame " << frame;
        EXPECT_FALSE(input.isKeyDown(Keyboard::A));
        EXPECT_FALSE(input.isButtonDown(Mouse::RIGHT));
    }

    // Another window takes the focus: the held ones are no longer reported,
    // and no longer down, though no release came.
    OtherWindow other;
    ASSERT_TRUE(giveFocusTo(other));
    EXPECT_FALSE(input.isKeyDown(Keyboard::D));
    EXPECT_FALSE(input.isButtonDown(Mouse::LEFT));

    ASSERT_EQ(xdotool("windowfocus --sync " + id), 0);
    ASSERT_TRUE(runFramesUntil([&] { return seen(Keyboard::D, KEY_HELD); }));
    EXPECT_TRUE(input.isKeyDown(Keyboard::D));
    ASSERT_EQ(xdotool("keyup d mouseup 1"), 0);
    ASSERT_TRUE(runFramesUntil([&] { return seen(Keyboard::D, KEY_RELEASED); }));
    EXPECT_FALSE(input.isKeyDown(Keyboard::D));
    probe->clear();
    input.getInput();
    EXPECT_TRUE(probe->mice.empty());
    EXPECT_FALSE(input.isButtonDown(Mouse::LEFT));
}

TEST_F(InputWindowTest, WindowClose_SetsGameOverAndLeavesLaterInputPending) {
    ASSERT_TRUE(requestClose(window));
    // Queued behind the close, so it cannot reach the probe before it.
    ASSERT_EQ(xdotool("key a"), 0);
    ASSERT_TRUE(runFramesUntil([] { return GameManager::getInstance().getGameOver(); }));
    EXPECT_TRUE(log.contains("InputManager::getInput(): Window close event. Setting game over."));
    EXPECT_TRUE(actionsOf(Keyboard::A).empty());

    // The key waited for the next frame.
    GameManager::getInstance().setGameOver(false);
    ASSERT_TRUE(runFramesUntil([&] { return seen(Keyboard::A, KEY_RELEASED); }));
    EXPECT_EQ(actionsOf(Keyboard::A).front(), KEY_PRESSED);
}

} // namespace
} // namespace zv
