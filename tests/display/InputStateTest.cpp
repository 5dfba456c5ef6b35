// What the input manager says is down, against the events it sends:
// headless, where a reader makes the events, and on a real terminal, where
// a pseudo-terminal's bytes do. The window's are checked in tests/window,
// a replay's in tests/replay.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/LogManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/core/detail/PlatformTerminal.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/InputManager.h"
#include "engine/text/Config.h"
#include "engine/world/WorldManager.h"
#include "support/InputProbe.h"
#include "support/TempFile.h"

namespace zv {
namespace {

// Records, for every event it is handed, whether the input manager then
// says its key or button is down.
class AskingProbe : public test::InputProbe {
  public:
    int eventHandler(const Event* p_e) override {
        const InputManager& input = InputManager::getInstance();
        if (p_e->getType() == KEYBOARD_EVENT)
            answers.push_back(input.isKeyDown(static_cast<const EventKeyboard*>(p_e)->getKey()));
        if (p_e->getType() == MOUSE_EVENT) {
            const auto* p_mouse = static_cast<const EventMouse*>(p_e);
            answers.push_back(input.isButtonDown(p_mouse->getMouseButton()));
        }
        return InputProbe::eventHandler(p_e);
    }
    std::vector<bool> answers;
};

class InputStateHeadless : public testing::Test {
  protected:
    void SetUp() override {
        Config::getInstance().reset();
        Config::getInstance().setDisplay(Display::HEADLESS);
        ASSERT_EQ(input.startUp(), 0);
        ASSERT_EQ(WorldManager::getInstance().startUp(), 0);
        probe = std::make_unique<AskingProbe>();
        input.setHeadlessReader([this](InputSink& in) {
            if (frame_input) frame_input(in);
        });
    }
    void TearDown() override {
        input.setHeadlessReader(nullptr);
        probe.reset();
        WorldManager::getInstance().shutDown();
        input.shutDown();
        Config::getInstance().reset();
    }

    InputManager& input = InputManager::getInstance();
    std::unique_ptr<AskingProbe> probe;
    std::function<void(InputSink&)> frame_input;
};

TEST_F(InputStateHeadless, KeysButtonsAndPointerFollowTheEvents) {
    using Keyboard::A;
    using Keyboard::F11;
    struct Frame {
        const char* what;
        std::function<void(InputSink&)> events;
        bool a, f11, left, right;
        Vector pointer;
    };
    const Frame frames[] = {
        {"A goes down", [](InputSink& in) { in.deliverKey(A, KEY_PRESSED); }, true, false, false,
         false, Vector()},
        {"a quiet frame: a key down stays down", nullptr, true, false, false, false, Vector()},
        {"A is held", [](InputSink& in) { in.deliverKey(A, KEY_HELD); }, true, false, false, false,
         Vector()},
        // A window that lost the focus stops reporting held keys.
        {"A held is no longer reported", nullptr, false, false, false, false, Vector()},
        {"A held again", [](InputSink& in) { in.deliverKey(A, KEY_HELD); }, true, false, false,
         false, Vector()},
        {"A comes up", [](InputSink& in) { in.deliverKey(A, KEY_RELEASED); }, false, false, false,
         false, Vector()},
        {"F11 goes down, left click at (10, 5)",
         [](InputSink& in) {
             in.deliverKey(F11, KEY_PRESSED);
             in.deliverMouse(CLICKED, Mouse::LEFT, Vector(10, 5));
         },
         false, true, true, false, Vector(10, 5)},
        // F11 is never reported held; a button has no release.
        {"a quiet frame: F11 stays down, the click is over", nullptr, false, true, false, false,
         Vector(10, 5)},
        {"right click, held at (12, 6)",
         [](InputSink& in) {
             in.deliverMouse(CLICKED, Mouse::RIGHT, Vector(12, 6));
             in.deliverMouse(PRESSED, Mouse::RIGHT, Vector(12, 6));
         },
         false, true, false, true, Vector(12, 6)},
        {"right held",
         [](InputSink& in) {
             in.deliverMouse(PRESSED, Mouse::RIGHT, {12, 6});
         },
         false, true, false, true, Vector(12, 6)},
        {"right let go, the pointer moves",
         [](InputSink& in) {
             in.deliverMouse(MOVED, Mouse::UNDEFINED_MOUSE_BUTTON, {20, 8});
         },
         false, true, false, false, Vector(20, 8)},
        {"F11 comes up", [](InputSink& in) { in.deliverKey(F11, KEY_RELEASED); }, false, false,
         false, false, Vector(20, 8)},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        frame_input = frame.events;
        input.getInput();
        EXPECT_EQ(input.isKeyDown(A), frame.a);
        EXPECT_EQ(input.isKeyDown(F11), frame.f11);
        EXPECT_EQ(input.isButtonDown(Mouse::LEFT), frame.left);
        EXPECT_EQ(input.isButtonDown(Mouse::RIGHT), frame.right);
        EXPECT_EQ(input.getMousePosition(), frame.pointer);
    }
    // A receiver asking about the event it is handed hears the event's word:
    // down for a press, a hold or a click, up for a release; moves name no
    // button.
    EXPECT_EQ(probe->answers, (std::vector<bool>{true, true, true, false, true, true, true, true,
                                                 true, false, false}));
}

TEST_F(InputStateHeadless, KeysWithoutAPlaceAndRestartsLeaveNothingDown) {
    frame_input = [](InputSink& in) {
        in.deliverKey(Keyboard::Key(InputState::KEY_SLOTS), KEY_PRESSED);
        in.deliverKey(Keyboard::Key(-5), KEY_PRESSED);
        in.deliverKey(Keyboard::B, KEY_PRESSED);
        in.deliverMouse(CLICKED, Mouse::UNDEFINED_MOUSE_BUTTON, Vector(1, 1));
    };
    input.getInput();
    EXPECT_FALSE(input.isKeyDown(Keyboard::Key(InputState::KEY_SLOTS)));
    EXPECT_FALSE(input.isKeyDown(Keyboard::Key(-5)));
    EXPECT_FALSE(input.isKeyDown(Keyboard::UNDEFINED_KEY));
    EXPECT_FALSE(input.isButtonDown(Mouse::UNDEFINED_MOUSE_BUTTON));
    EXPECT_TRUE(input.isKeyDown(Keyboard::B));

    input.shutDown();
    ASSERT_EQ(input.startUp(), 0);
    EXPECT_FALSE(input.isKeyDown(Keyboard::B));
    EXPECT_EQ(input.getMousePosition(), Vector());
}

// ---- On a terminal ----

// Marks the child writes to the terminal when a phase is over.
const char* const READY = "<ready>";
const char* const PHASE_OVER = "<phase over>";
const std::string* trace_path = nullptr;

// What one subject (a key or a button) did in a frame and what the input
// manager said after it: "pressed held: down". Runs of equal frames count
// once, and frames before the subject's first event not at all.
class SubjectTrace {
  public:
    SubjectTrace(std::string name, std::function<bool()> is_down)
        : name(std::move(name)), is_down(std::move(is_down)) {}

    void frame(const std::string& actions) {
        if (lines.empty() && actions.empty()) return;
        const std::string line = actions + ": " + (is_down() ? "down" : "up");
        if (lines.empty() || lines.back() != line) lines.push_back(line);
    }
    std::string text() const {
        std::string all = name + "\n";
        for (const std::string& line : lines)
            all += "  " + line + "\n";
        return all;
    }

  private:
    std::string name;
    std::function<bool()> is_down;
    std::vector<std::string> lines;
};

const char* keyWord(KeyboardAction action) {
    return action == KEY_PRESSED ? "pressed" : action == KEY_HELD ? "held" : "released";
}

const char* mouseWord(MouseAction action) {
    return action == CLICKED ? "clicked" : action == PRESSED ? "pressed" : "moved";
}

// The words of one frame's events that match, joined: "pressed held".
template <typename Events, typename Matches, typename Word>
std::string wordsOf(const Events& events, Matches matches, Word word) {
    std::string words;
    for (const auto& event : events)
        if (matches(event)) words += (words.empty() ? "" : " ") + std::string(word(event));
    return words;
}

std::string actionsOf(const test::InputProbe& probe, Keyboard::Key key) {
    return wordsOf(
        probe.keys, [key](const EventKeyboard& e) { return e.getKey() == key; },
        [](const EventKeyboard& e) { return keyWord(e.getKeyboardAction()); });
}

std::string actionsOf(const test::InputProbe& probe, Mouse::Button button) {
    return wordsOf(
        probe.mice, [button](const EventMouse& e) { return e.getMouseButton() == button; },
        [](const EventMouse& e) { return mouseWord(e.getMouseAction()); });
}

// Past the display's capture of standard output, as the display itself writes.
void writeToTerminal(const char* text) {
    platform::writeTerminal(text, std::strlen(text));
}

// The child: the engine on the terminal, reading what the parent types in
// three phases, each ended by PHASE_OVER: a key of a classic terminal (a
// byte, no release), then a key of the kitty protocol and the left button
// going down, then both coming up. Frames are 10 ms apart; a phase gives
// up after 5 s.
void readTerminalInput() {
    setenv("TERM", "xterm", 1);
    LogManager::getInstance().startUp();
    Config::getInstance().setDisplay(Display::TERMINAL);
    Config::getInstance().loadConfig("frame_time:0,");
    InputManager& input = InputManager::getInstance();
    if (DisplayManager::getInstance().startUp() != 0 || input.startUp() != 0 ||
        WorldManager::getInstance().startUp() != 0)
        _exit(2);
    test::InputProbe probe;
    SubjectTrace key_a("A (a byte)", [&] { return input.isKeyDown(Keyboard::A); });
    SubjectTrace key_d("D (kitty)", [&] { return input.isKeyDown(Keyboard::D); });
    SubjectTrace left("left button", [&] { return input.isButtonDown(Mouse::LEFT); });
    Vector pointer(-1, -1);

    // Runs frames until done() holds, then two more.
    const auto framesUntil = [&](const std::function<bool()>& done) {
        int after = -1;
        for (int frame = 0; frame < 500 && after < 2; frame++) {
            probe.clear();
            input.getInput();
            key_a.frame(actionsOf(probe, Keyboard::A));
            key_d.frame(actionsOf(probe, Keyboard::D));
            left.frame(actionsOf(probe, Mouse::LEFT));
            if (!probe.mice.empty()) pointer = input.getMousePosition();
            if (after >= 0 || done()) after++;
            platform::sleepMilliseconds(10);
        }
        return after >= 2;
    };
    const auto seen = [&](Keyboard::Key key, KeyboardAction action) {
        for (const EventKeyboard& event : probe.keys)
            if (event.getKey() == key && event.getKeyboardAction() == action) return true;
        return false;
    };
    bool saw_d = false, saw_left = false;
    writeToTerminal(READY);
    bool ok = framesUntil([&] { return seen(Keyboard::A, KEY_RELEASED); });
    writeToTerminal(PHASE_OVER);
    ok = ok && framesUntil([&] {
             saw_d = saw_d || seen(Keyboard::D, KEY_PRESSED);
             saw_left = saw_left || !probe.mice.empty();
             return saw_d && saw_left;
         });
    writeToTerminal(PHASE_OVER);
    ok = ok && framesUntil([&] { return seen(Keyboard::D, KEY_RELEASED); });

    std::ofstream(*trace_path) << key_a.text() << key_d.text() << left.text() << "pointer "
                               << pointer.getX() << "," << pointer.getY() << "\n";
    input.shutDown();
    DisplayManager::getInstance().shutDown();
    _exit(ok ? 0 : 3);
}

// Reads what the child writes until the mark comes; false if it ended first.
bool readUntil(int master, const std::string& mark, std::string& written) {
    char buffer[4096];
    std::size_t from = written.size();
    for (;;) {
        if (written.find(mark, from > mark.size() ? from - mark.size() : 0) != std::string::npos)
            return true;
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) return false;
        written.append(buffer, static_cast<std::size_t>(got));
    }
}

TEST(InputStateTerminal, KeysAndButtonsFollowTheTerminalsEvents) {
    const test::TempFile trace("");
    const test::TempFile log("");
    trace_path = &trace.path();
    setenv("ZORVANE_LOG", log.path().c_str(), 1);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 24;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(child, 0);
    if (child == 0) readTerminalInput();
    unsetenv("ZORVANE_LOG");

    std::string written;
    bool typed = readUntil(master, READY, written) && write(master, "a", 1) == 1;
    // A kitty report of D going down, and an SGR report of the left button
    // going down at column 11, row 6 (counted from 1).
    const std::string down = "\x1b[100u\x1b[<0;11;6M";
    const std::string up = "\x1b[100;1:3u\x1b[<0;11;6m";
    typed = typed && readUntil(master, PHASE_OVER, written) &&
            write(master, down.data(), down.size()) == static_cast<ssize_t>(down.size());
    written.clear();
    typed = typed && readUntil(master, PHASE_OVER, written) &&
            write(master, up.data(), up.size()) == static_cast<ssize_t>(up.size());
    readUntil(master, "never written", written); // to the child's end
    close(master);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(typed);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << log.read();

    // The byte's key is down until its repeats would have stopped; the
    // kitty key until its release; the button while the terminal says so.
    EXPECT_EQ(trace.read(), "A (a byte)\n"
                            "  pressed held: down\n"
                            "  held: down\n"
                            "  released: up\n"
                            "  : up\n"
                            "D (kitty)\n"
                            "  pressed held: down\n"
                            "  held: down\n"
                            "  released: up\n"
                            "  : up\n"
                            "left button\n"
                            "  clicked pressed: down\n"
                            "  pressed: down\n"
                            "  : up\n"
                            "pointer 10,5\n");
}

} // namespace
} // namespace zv
