/*
 * Runs one frame of input: getInput() asks a source to read, and the source calls back into the
 * deliver methods while it does. Keys and mouse actions are built into events and go through
 * send(), which informs the tap, updates the held state and then notifies the interested objects.
 * A close takes a shorter path, past the tap straight to game over, with no event. The devices
 * come from the display manager unless headless, so that one has to be started first.
 */
#include "engine/display/InputManager.h"

#include <utility>

#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/detail/Screen.h"
#include "engine/text/Config.h"

namespace zv {

namespace {

EventKeyboard keyboardEvent(Keyboard::Key key, KeyboardAction action) {
    EventKeyboard keyboard;
    keyboard.setKey(key);
    keyboard.setKeyboardAction(action);
    return keyboard;
}

EventMouse mouseEvent(MouseAction action, MouseButton button, Vector position) {
    EventMouse mouse;
    mouse.setMouseAction(action);
    mouse.setMouseButton(button);
    mouse.setMousePosition(position);
    return mouse;
}

} // namespace

InputManager::InputManager() {
    setType("InputManager");
}

InputManager::~InputManager() = default;

InputManager& InputManager::getInstance() {
    static InputManager instance;
    return instance;
}

bool InputManager::isValid(std::string event_type) const {
    return event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT;
}

int InputManager::startUp() {
    if (isStarted()) return alreadyStarted();
    LogManager& log = LogManager::getInstance();
    if (Config::getInstance().getHeadless()) {
        log.writeLog(1, "InputManager::startUp(): not doing input since in headless mode.");
    } else {
        const DisplayManager& display = DisplayManager::getInstance();
        if (!display.isStarted()) {
            log.writeLog("InputManager::startUp(): Error starting InputManager. DisplayManager "
                         "must be started first.");
            return -1;
        }
        if (Screen* screen = display.getScreen()) {
            screen->startReading();
        } else {
            log.writeLog("InputManager::startUp(): Warning - DisplayManager unexpectedly returned "
                         "null window! Cannot disable keyboard repeat.");
        }
    }
    // Nothing is down in a new session.
    state = InputState();
    Manager::startUp();
    log.writeLog(5, "InputManager::startUp(): successfully started.");
    return 0;
}

void InputManager::shutDown() {
    // Only the devices are told, not a source set in their place. The display's screen must still
    // exist to be told, so this belongs before the display manager's shut-down; after it the
    // pointer is null and the step is skipped.
    if (InputSource* devices = getDevices()) devices->stopReading();
    Manager::shutDown();
    LogManager::getInstance().writeLog(5, "InputManager::shutDown(): successfully stopped.");
}

bool InputManager::reaches(const Object* p_o) const {
    return !GameManager::getInstance().holds(p_o);
}

void InputManager::getInput() {
    // A set source wins over the devices. The choice is made once per frame, so setSource() called
    // by a receiver during the read takes effect on the next frame.
    if (InputSource* from = source ? source : getDevices())
        from->readInput(*this);
    else
        LogManager::getInstance().writeLog(
            "InputManager::getInput(): DisplayManager unexpectedly returned null window!");
    // Comes after the read, because the events sent during it have already updated the state.
    state.endFrame();
}

void InputManager::setSource(InputSource* new_source) {
    source = new_source;
}

InputSource* InputManager::getDevices() {
    // Checked first, since a headless display manager has no screen to return.
    if (Config::getInstance().getHeadless()) return &headless;
    return DisplayManager::getInstance().getScreen();
}

void InputManager::setHeadlessReader(HeadlessInput::Reader reader) {
    headless.setReader(std::move(reader));
}

void InputManager::setTap(InputSink* new_tap) {
    tap = new_tap;
}

void InputManager::deliverKey(Keyboard::Key key, KeyboardAction action) {
    send(keyboardEvent(key, action));
}

void InputManager::deliverMouse(MouseAction action, MouseButton button, Vector position) {
    send(mouseEvent(action, button, position));
}

void InputManager::deliverClose() {
    LogManager::getInstance().writeLog(
        1, "InputManager::getInput(): Window close event. Setting game over.");
    // The tap is told here because a close does not pass through send().
    if (tap) tap->deliverClose();
    GameManager::getInstance().setGameOver(true);
}

// The state before the event: a receiver that asks sees the event it is handed.
void InputManager::send(const EventKeyboard& keyboard) {
    if (tap) tap->deliverKey(keyboard.getKey(), keyboard.getKeyboardAction());
    state.note(keyboard);
    // The event is a temporary of deliverKey(), so a receiver must not keep the pointer after this
    // call.
    onEvent(&keyboard);
}

void InputManager::send(const EventMouse& mouse) {
    if (tap)
        tap->deliverMouse(mouse.getMouseAction(), mouse.getMouseButton(), mouse.getMousePosition());
    state.note(mouse);
    onEvent(&mouse);
}

} // namespace zv
