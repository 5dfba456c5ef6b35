// The input manager without a window: start-up, and how one window event
// becomes an engine event through the window's input and its key table.
// Real keys and clicks are checked in tests/window.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameManager.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/InputManager.h"
#include "engine/display/InputSink.h"
#include "engine/display/InputSource.h"
#include "engine/display/detail/WindowInput.h"
#include "engine/text/Config.h"
#include "engine/world/WorldManager.h"
#include "support/InputProbe.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

// Follows input along its whole path: WindowInput translates an SFML event and hands it to the
// InputManager, which sends an engine event to the objects in the world, where a probe records it.
// The first tests call the key translation and the event types directly, with no manager started.
// The fixtures then start the shared managers in the order they depend on each other and undo that
// afterwards, since their state would otherwise reach the next test. The last test replaces the
// devices with a scripted source and listens in with a tap. SFML events are built by hand, so no
// window has to be open.
sf::Event::KeyEvent keyOf(sf::Keyboard::Key code) {
    return {code, false, false, false, false};
}

// SFML keeps the data of its event kinds in one union, so type must be a key press or release to
// match the key member filled here.
sf::Event keyEvent(sf::Event::EventType type, sf::Keyboard::Key code) {
    sf::Event event;
    event.type = type;
    event.key = keyOf(code);
    return event;
}

// x and y are window pixels; turning them into cells is left to the code under test.
sf::Event mouseMoved(int x, int y) {
    sf::Event event;
    event.type = sf::Event::MouseMoved;
    event.mouseMove = {x, y};
    return event;
}

sf::Event buttonPressed(sf::Mouse::Button button, int x, int y) {
    sf::Event event;
    event.type = sf::Event::MouseButtonPressed;
    event.mouseButton = {button, x, y};
    return event;
}

// Sets nothing but the type, for events whose data plays no part in the test, such as Closed or
// LostFocus.
sf::Event eventOfType(sf::Event::EventType type) {
    sf::Event event{};
    event.type = type;
    return event;
}

TEST(InputKeyMapping, MappedKeysGetTheirEngineCodes) {
    // Runs of consecutive SFML keys that map to consecutive engine codes.
    struct Run {
        sf::Keyboard::Key first;
        int length;
        int first_engine_key;
    };
    // Key first + i must give first_engine_key + i: the run F1, 12, 24 takes F12 to 24 + 11 = 35,
    // and A, 26, 36 takes Z to 61. Num0 has a run of its own because SFML places it before Num1,
    // while its engine code, 71, follows that of Num9, 70.
    const Run runs[] = {
        {sf::Keyboard::Space, 1, 0},      {sf::Keyboard::Enter, 1, 1},
        {sf::Keyboard::Escape, 1, 2},     {sf::Keyboard::Tab, 1, 3},
        {sf::Keyboard::Left, 1, 4},       {sf::Keyboard::Right, 1, 5},
        {sf::Keyboard::Up, 1, 6},         {sf::Keyboard::Down, 1, 7},
        {sf::Keyboard::Pause, 1, 8},      {sf::Keyboard::Subtract, 1, 9},
        {sf::Keyboard::Add, 1, 10},       {sf::Keyboard::Tilde, 1, 11},
        {sf::Keyboard::Period, 1, 12},    {sf::Keyboard::Comma, 1, 13},
        {sf::Keyboard::Slash, 1, 14},     {sf::Keyboard::Equal, 1, 15},
        {sf::Keyboard::Backslash, 1, 16}, {sf::Keyboard::Multiply, 1, 17},
        {sf::Keyboard::Quote, 1, 18},     {sf::Keyboard::Semicolon, 1, 19},
        {sf::Keyboard::LControl, 1, 20},  {sf::Keyboard::RControl, 1, 21},
        {sf::Keyboard::LShift, 1, 22},    {sf::Keyboard::RShift, 1, 23},
        {sf::Keyboard::F1, 12, 24},       {sf::Keyboard::A, 26, 36},
        {sf::Keyboard::Num1, 9, 62},      {sf::Keyboard::Num0, 1, 71},
        {sf::Keyboard::Backspace, 1, 72},
    };
    int mapped = 0;
    for (const Run& run : runs)
        for (int i = 0; i < run.length; ++i, ++mapped) {
            const auto code = static_cast<sf::Keyboard::Key>(run.first + i);
            EXPECT_EQ(WindowInput::toEventKeyboard(keyOf(code)).getKey(), run.first_engine_key + i)
                << "SFML key " << code;
        }
    // The engine codes 0 to 72 make 73 keys: 24 single ones, 12 function keys, 26 letters, 10
    // digits and Backspace. A run lost from the table or given a wrong length shows up here.
    EXPECT_EQ(mapped, 73);
}

TEST(InputKeyMapping, OtherKeysGetTheirCodePlus97) {
    const sf::Keyboard::Key unmapped[] = {
        sf::Keyboard::Unknown,
        sf::Keyboard::LAlt,
        sf::Keyboard::RSystem,
        sf::Keyboard::Menu,
        sf::Keyboard::LBracket,
        sf::Keyboard::Hyphen,
        sf::Keyboard::PageUp,
        sf::Keyboard::Delete,
        sf::Keyboard::Divide,
        sf::Keyboard::Numpad0,
        sf::Keyboard::Numpad9,
        sf::Keyboard::F13,
        sf::Keyboard::F15,
        // A code past SFML's table is not looked up, only shifted.
        static_cast<sf::Keyboard::Key>(sf::Keyboard::KeyCount),
    };
    // The shift keeps these keys clear of the mapped codes, which end at 72: even Unknown, -1 in
    // SFML, comes out at 96.
    for (sf::Keyboard::Key code : unmapped)
        EXPECT_EQ(WindowInput::toEventKeyboard(keyOf(code)).getKey(), code + 97)
            << "SFML key " << code;
    // The loop takes its expected values from SFML's own numbering; these two lines pin plain
    // numbers instead. LAlt is 39 in SFML, and 39 + 97 = 136.
    EXPECT_EQ(WindowInput::toEventKeyboard(keyOf(sf::Keyboard::LAlt)).getKey(), 136);
    EXPECT_EQ(WindowInput::toEventKeyboard(keyOf(sf::Keyboard::Unknown)).getKey(), 96);
}

TEST(InputKeyMapping, ToEventKeyboard_LogsKeyAsCharacterAndLeavesActionUndefined) {
    test::LogCapture log(15);
    const EventKeyboard event = WindowInput::toEventKeyboard(keyOf(sf::Keyboard::A));
    EXPECT_EQ(event.getType(), "zv-keyboard");
    EXPECT_EQ(event.getKey(), Keyboard::A);
    // An SFML KeyEvent holds the key and its modifiers but not whether it went down or up, so the
    // action has to be filled in afterwards from the event's type.
    EXPECT_EQ(event.getKeyboardAction(), UNDEFINED_KEYBOARD_ACTION);
    // The logged character is the engine code read as ASCII, not the letter on the key: A has code
    // 36, which is '$'.
    EXPECT_TRUE(log.contains("WindowInput::toEventKeyboard(): Keyboard event '$' (0)"))
        << log.text();
}

TEST(InputEvents, StartUndefined) {
    const EventKeyboard keyboard;
    EXPECT_EQ(keyboard.getType(), "zv-keyboard");
    // Undefined has to be -1, since 0 is a real key code, that of Space.
    EXPECT_EQ(keyboard.getKey(), -1);
    EXPECT_EQ(keyboard.getKeyboardAction(), -1);

    const EventMouse mouse;
    EXPECT_EQ(mouse.getType(), "zv-mouse");
    // Here too 0 is taken: it is the value of CLICKED, and of the left button.
    EXPECT_EQ(mouse.getMouseAction(), -1);
    EXPECT_EQ(mouse.getMouseButton(), -1);
    // The position has no undefined value, so (0, 0) alone doesn't tell whether one was set.
    EXPECT_EQ(mouse.getMousePosition(), Vector(0, 0));
}

TEST(InputManagerTypes, IsValidOnlyForKeyboardAndMouse) {
    const struct {
        const char* type;
        bool valid;
    } cases[] = {
        {"zv-keyboard", true},
        {"zv-mouse", true},
        {"zv-step", false},
        {"zv-network", false},
        {"zv-keyboard-network", false},
        {"zv-undefined", false},
        {"Zv-Mouse", false},
        {"", false},
    };
    // The whole name must match, including case: "zv-keyboard-network" begins with a valid type
    // and is still refused. The manager need not be started to answer.
    for (const auto& c : cases)
        EXPECT_EQ(InputManager::getInstance().isValid(c.type), c.valid) << c.type;
}

class InputManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Config::getInstance().reset();
        // Headless lets input start with no display running; tests that need the other path reset
        // Config themselves.
        Config::getInstance().loadConfig("headless:true,");
    }
    void TearDown() override {
        // The manager outlives the test and holds pointers to a source and a tap that were locals
        // of the test body, so they are unset before anything else is done with it.
        input.setSource(nullptr);
        input.setTap(nullptr);
        input.setHeadlessReader(nullptr);
        // Input stops before the display, the reverse of the order in which they start.
        if (input.isStarted()) input.shutDown();
        if (display.isStarted()) display.shutDown();
        // A window close sets this flag on the shared GameManager, where later tests would still
        // find it.
        GameManager::getInstance().setGameOver(false);
        Config::getInstance().reset();
    }

    // Built with the fixture, before SetUp runs, so it also catches what the managers log while
    // starting.
    test::LogCapture log{15};
    InputManager& input = InputManager::getInstance();
    DisplayManager& display = DisplayManager::getInstance();
};

TEST_F(InputManagerTest, HeadlessStartUp_NeedsNoDisplayManager) {
    // Guards the premise: with a display left running by an earlier test, the start below would
    // prove nothing.
    ASSERT_FALSE(display.isStarted());
    EXPECT_EQ(input.startUp(), 0);
    EXPECT_TRUE(input.isStarted());
    EXPECT_TRUE(log.contains("InputManager::startUp(): not doing input since in headless mode."));
    EXPECT_TRUE(log.contains("InputManager::startUp(): successfully started."));

    input.shutDown();
    EXPECT_FALSE(input.isStarted());
    EXPECT_TRUE(log.contains("InputManager::shutDown(): successfully stopped."));
}

TEST_F(InputManagerTest, StartUp_RefusedUntilDisplayManagerStarted) {
    // Without the headless setting the display check applies, and no display has been started.
    Config::getInstance().reset();
    EXPECT_EQ(input.startUp(), -1);
    EXPECT_FALSE(input.isStarted());
    EXPECT_TRUE(log.contains("InputManager::startUp(): Error starting InputManager. "
                             "DisplayManager must be started first."));
}

TEST_F(InputManagerTest, SecondStartUp_WarnsAndFails) {
    ASSERT_EQ(input.startUp(), 0);
    EXPECT_EQ(input.startUp(), -1);
    EXPECT_TRUE(input.isStarted());
    EXPECT_TRUE(log.contains("InputManager::startup(): Warning! InputManager already started."));
}

TEST_F(InputManagerTest, HeadlessGetInput_DoesNothing) {
    ASSERT_EQ(input.startUp(), 0);
    // A copy, not a reference, so it keeps the state from before the call.
    const auto before = log.messages();
    input.getInput();
    EXPECT_EQ(log.messages(), before);
    EXPECT_FALSE(GameManager::getInstance().getGameOver());
}

TEST_F(InputManagerTest, DisplayWithoutWindow_WarnsAtStartUpAndEveryFrame) {
    // A display started headless has no window; input then starts windowed.
    ASSERT_EQ(display.startUp(), 0);
    Config::getInstance().reset();
    // The missing window costs only a warning: start-up still returns 0 and the manager counts as
    // started.
    EXPECT_EQ(input.startUp(), 0);
    EXPECT_TRUE(log.contains("InputManager::startUp(): Warning - DisplayManager unexpectedly "
                             "returned null window! Cannot disable keyboard repeat."));
    input.getInput();
    input.getInput();
    // Two calls of getInput, two lines: the warning belongs to each frame and not just to the
    // first.
    EXPECT_EQ(
        log.count("InputManager::getInput(): DisplayManager unexpectedly returned null window!"),
        2);
}

// One window event at a time, as the window's poll loop hands them over to
// the input manager.
class InputDispatchTest : public InputManagerTest {
  protected:
    void SetUp() override {
        InputManagerTest::SetUp();
        // The display's cell size (12.8 x 32 pixels) turns pixels into cells.
        ASSERT_EQ(display.startUp(), 0);
        ASSERT_EQ(input.startUp(), 0);
        ASSERT_EQ(WorldManager::getInstance().startUp(), 0);
        // Made last and dropped first in TearDown, so the probe exists only while the WorldManager
        // runs.
        probe = std::make_unique<test::InputProbe>();
    }
    void TearDown() override {
        probe.reset();
        WorldManager::getInstance().shutDown();
        InputManagerTest::TearDown();
    }

    std::unique_ptr<test::InputProbe> probe;
    WindowInput window;
};

TEST_F(InputDispatchTest, WindowClose_SetsGameOverAndStopsTheFrame) {
    // The return value steers the poll loop: false ends the reading of events for this frame, true
    // goes on to the next one.
    EXPECT_FALSE(window.handleEvent(eventOfType(sf::Event::Closed), input));
    EXPECT_TRUE(GameManager::getInstance().getGameOver());
    EXPECT_TRUE(log.contains("InputManager::getInput(): Window close event. Setting game over."));
    EXPECT_TRUE(probe->keys.empty());
    EXPECT_TRUE(probe->mice.empty());
}

TEST_F(InputDispatchTest, KeyPressAndRelease_DeliverEngineKeyWithAction) {
    EXPECT_TRUE(window.handleEvent(keyEvent(sf::Event::KeyPressed, sf::Keyboard::A), input));
    // LAlt has no engine key of its own, yet its event is delivered all the same, with the shifted
    // code 39 + 97 = 136.
    EXPECT_TRUE(window.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::LAlt), input));
    ASSERT_EQ(probe->keys.size(), 2u);
    EXPECT_EQ(probe->keys[0].getKey(), 36);
    EXPECT_EQ(probe->keys[0].getKeyboardAction(), KEY_PRESSED);
    EXPECT_EQ(probe->keys[1].getKey(), 136);
    EXPECT_EQ(probe->keys[1].getKeyboardAction(), KEY_RELEASED);
    EXPECT_TRUE(probe->mice.empty());
    EXPECT_FALSE(GameManager::getInstance().getGameOver());
}

TEST_F(InputDispatchTest, WhilePaused_OnlyObjectsThePauseDoesNotHoldHearInput) {
    test::InputProbe running;
    // The fixture's probe keeps the default and is held by the pause; this second one is not, so
    // the same input can be compared on both.
    running.setPausable(false);
    GameManager::getInstance().setPaused(true);
    input.deliverKey(Keyboard::P, KEY_PRESSED);
    input.deliverMouse(CLICKED, Mouse::LEFT, Vector(1, 1));
    // Has to come before the release is delivered. It also clears the flag for later tests, as
    // TearDown does not touch it.
    GameManager::getInstance().setPaused(false);
    input.deliverKey(Keyboard::P, KEY_RELEASED);

    EXPECT_EQ(running.keys.size(), 2u);
    EXPECT_EQ(running.mice.size(), 1u);
    // The press sent during the pause is lost to this probe, not kept for later: after the pause
    // it hears the release alone.
    ASSERT_EQ(probe->keys.size(), 1u);
    EXPECT_EQ(probe->keys[0].getKeyboardAction(), KEY_RELEASED);
    EXPECT_TRUE(probe->mice.empty());
}

TEST_F(InputDispatchTest, MouseMove_DeliversCellWithoutButton) {
    // 128 / 12.8 = 10 and 160 / 32 = 5, hence cell (10, 5).
    EXPECT_TRUE(window.handleEvent(mouseMoved(128, 160), input));
    ASSERT_EQ(probe->mice.size(), 1u);
    EXPECT_EQ(probe->mice[0].getMouseAction(), MOVED);
    // A move names no button, and -1 can't be mistaken for the left one, which is 0.
    EXPECT_EQ(probe->mice[0].getMouseButton(), -1);
    EXPECT_EQ(probe->mice[0].getMousePosition(), Vector(10, 5));
    EXPECT_TRUE(probe->keys.empty());
}

TEST_F(InputDispatchTest, ButtonPress_DeliversClickWithEngineButton) {
    // An extra button such as XButton1 is not dropped: its click arrives with the undefined
    // button.
    const struct {
        sf::Mouse::Button sfml;
        MouseButton engine;
    } cases[] = {
        {sf::Mouse::Left, Mouse::LEFT},
        {sf::Mouse::Right, Mouse::RIGHT},
        {sf::Mouse::Middle, Mouse::MIDDLE},
        {sf::Mouse::XButton1, Mouse::UNDEFINED_MOUSE_BUTTON},
    };
    for (const auto& c : cases) {
        // Empties the probe so that the size of 1 below counts this case's click only.
        probe->clear();
        EXPECT_TRUE(window.handleEvent(buttonPressed(c.sfml, 64, 96), input));
        ASSERT_EQ(probe->mice.size(), 1u) << "SFML button " << c.sfml;
        EXPECT_EQ(probe->mice[0].getMouseAction(), CLICKED);
        EXPECT_EQ(probe->mice[0].getMouseButton(), c.engine) << "SFML button " << c.sfml;
        // 64 / 12.8 = 5 and 96 / 32 = 3.
        EXPECT_EQ(probe->mice[0].getMousePosition(), Vector(5, 3));
    }
}

TEST_F(InputDispatchTest, OtherWindowEvents_AreIgnored) {
    const sf::Event::EventType ignored[] = {
        sf::Event::MouseButtonReleased, sf::Event::MouseWheelScrolled,
        sf::Event::TextEntered,         sf::Event::Resized,
        sf::Event::LostFocus,           sf::Event::GainedFocus,
        sf::Event::MouseEntered,        sf::Event::MouseLeft,
    };
    // Ignoring an event still returns true, so those queued behind it get read in the same frame.
    for (sf::Event::EventType type : ignored)
        EXPECT_TRUE(window.handleEvent(eventOfType(type), input)) << "event type " << type;
    EXPECT_TRUE(probe->keys.empty());
    EXPECT_TRUE(probe->mice.empty());
    EXPECT_FALSE(GameManager::getInstance().getGameOver());
}

// A test's scripted input: one frame of Q, a click and the window's close.
class Script : public InputSource {
  public:
    // Plays the same three inputs at each call. The close comes last, so the key and the click are
    // delivered before the game is told to end.
    void readInput(InputSink& sink) override {
        sink.deliverKey(Keyboard::Q, KEY_PRESSED);
        sink.deliverMouse(CLICKED, Mouse::LEFT, Vector(3, 4));
        sink.deliverClose();
    }
};

// A tap that writes down each input it sees, and how many events the probe
// had heard by then.
class TapLog : public InputSink {
  public:
    // Keeps a reference, so the probe must live as long as this tap is used.
    explicit TapLog(const test::InputProbe& new_probe) : probe(new_probe) {}

    void deliverKey(Keyboard::Key key, KeyboardAction action) override {
        note("key " + std::to_string(key) + " " + std::to_string(action));
    }
    // The coordinates are cast to int because std::to_string writes a floating-point 3 as
    // 3.000000.
    void deliverMouse(MouseAction action, MouseButton button, Vector position) override {
        note("mouse " + std::to_string(action) + " " + std::to_string(button) + " at " +
             std::to_string(static_cast<int>(position.getX())) + "," +
             std::to_string(static_cast<int>(position.getY())));
    }
    void deliverClose() override { note("close"); }

    std::vector<std::string> seen;

  private:
    void note(const std::string& what) {
        // The count is taken at the moment of the call, which is what reveals the order: if the
        // probe had heard the input before the tap, the number would be one higher.
        seen.push_back(what + " after " + std::to_string(probe.keys.size() + probe.mice.size()) +
                       " events");
    }
    const test::InputProbe& probe;
};

TEST_F(InputDispatchTest, ASourceSetIsReadInsteadOfTheDevices_AndTheTapSeesEachInputFirst) {
    // Stands in for the devices. Its A must not turn up while a source is set, so exactly one key,
    // Q, is expected after the first getInput.
    input.setHeadlessReader([](InputSink& devices) { devices.deliverKey(Keyboard::A, KEY_HELD); });
    Script script;
    TapLog tap(*probe);
    input.setSource(&script);
    input.setTap(&tap);

    input.getInput();
    ASSERT_EQ(probe->keys.size(), 1u);
    EXPECT_EQ(probe->keys[0].getKey(), Keyboard::Q);
    EXPECT_EQ(probe->keys[0].getKeyboardAction(), KEY_PRESSED);
    ASSERT_EQ(probe->mice.size(), 1u);
    EXPECT_EQ(probe->mice[0].getMouseAction(), CLICKED);
    // A source speaks in cells, so the position arrives unchanged, with no division by the cell
    // size.
    EXPECT_EQ(probe->mice[0].getMousePosition(), Vector(3, 4));
    EXPECT_TRUE(GameManager::getInstance().getGameOver());
    // A close from a source ends the game with the same message as a real window's.
    EXPECT_TRUE(log.contains("InputManager::getInput(): Window close event. Setting game over."));
    // Q is 16 letters after A, so its code is 36 + 16 = 52; pressed, clicked and the left button
    // are all 0. The counts 0, 1 and 2 show each input reaching the tap first and the probe before
    // the next input is read.
    const std::vector<std::string> seen = {
        "key 52 0 after 0 events", "mouse 0 0 at 3,4 after 1 events", "close after 2 events"};
    // Compared before the second getInput, because the tap stays set until TearDown.
    EXPECT_EQ(tap.seen, seen);

    // Unset, the devices are read again: here the headless reader.
    input.setSource(nullptr);
    probe->clear();
    // Game over is still set from the script's close, and getInput reads the devices regardless.
    input.getInput();
    ASSERT_EQ(probe->keys.size(), 1u);
    EXPECT_EQ(probe->keys[0].getKey(), Keyboard::A);
    EXPECT_EQ(probe->keys[0].getKeyboardAction(), KEY_HELD);
}

} // namespace
} // namespace zv
