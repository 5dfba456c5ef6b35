/*
 * Turns SFML window events and the polled keyboard and mouse state into calls on an InputSink. A
 * table of key pairs is expanded at build time into an array indexed by SFML key code, and events
 * and held keys are both translated through it, so a key has the same engine code pressed,
 * released or held. readInput hands queued events to handleEvent, which also keeps has_focus
 * current; that flag then decides whether held input is sampled. setWindow has to come before
 * startReading, which does nothing without a window and otherwise takes the starting focus from
 * it.
 */
#include "engine/display/detail/WindowInput.h"

#include <iterator>

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/Window.hpp>

#include "engine/core/LogManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/InputSink.h"

namespace zv {

namespace {

// One row of the table below; makeKeyLookup uses the SFML code as the index and the engine code as
// the value stored there.
struct KeyMapping {
    sf::Keyboard::Key sfml;
    Keyboard::Key engine;
};

// Every SFML key that has an engine code, in engine-code order.
constexpr KeyMapping KEY_MAPPINGS[] = {
    {sf::Keyboard::Space, Keyboard::SPACE},
    {sf::Keyboard::Enter, Keyboard::RETURN},
    {sf::Keyboard::Escape, Keyboard::ESCAPE},
    {sf::Keyboard::Tab, Keyboard::TAB},
    {sf::Keyboard::Left, Keyboard::LEFT_ARROW},
    {sf::Keyboard::Right, Keyboard::RIGHT_ARROW},
    {sf::Keyboard::Up, Keyboard::UP_ARROW},
    {sf::Keyboard::Down, Keyboard::DOWN_ARROW},
    {sf::Keyboard::Pause, Keyboard::PAUSE},
    {sf::Keyboard::Subtract, Keyboard::MINUS},
    {sf::Keyboard::Add, Keyboard::PLUS},
    {sf::Keyboard::Tilde, Keyboard::TILDE},
    {sf::Keyboard::Period, Keyboard::PERIOD},
    {sf::Keyboard::Comma, Keyboard::COMMA},
    {sf::Keyboard::Slash, Keyboard::SLASH},
    {sf::Keyboard::Equal, Keyboard::EQUAL},
    {sf::Keyboard::Backslash, Keyboard::BACKSLASH},
    {sf::Keyboard::Multiply, Keyboard::MULTIPLY},
    {sf::Keyboard::Quote, Keyboard::QUOTE},
    {sf::Keyboard::Semicolon, Keyboard::SEMICOLON},
    {sf::Keyboard::LControl, Keyboard::LEFT_CONTROL},
    {sf::Keyboard::RControl, Keyboard::RIGHT_CONTROL},
    {sf::Keyboard::LShift, Keyboard::LEFT_SHIFT},
    {sf::Keyboard::RShift, Keyboard::RIGHT_SHIFT},
    {sf::Keyboard::F1, Keyboard::F1},
    {sf::Keyboard::F2, Keyboard::F2},
    {sf::Keyboard::F3, Keyboard::F3},
    {sf::Keyboard::F4, Keyboard::F4},
    {sf::Keyboard::F5, Keyboard::F5},
    {sf::Keyboard::F6, Keyboard::F6},
    {sf::Keyboard::F7, Keyboard::F7},
    {sf::Keyboard::F8, Keyboard::F8},
    {sf::Keyboard::F9, Keyboard::F9},
    {sf::Keyboard::F10, Keyboard::F10},
    {sf::Keyboard::F11, Keyboard::F11},
    {sf::Keyboard::F12, Keyboard::F12},
    {sf::Keyboard::A, Keyboard::A},
    {sf::Keyboard::B, Keyboard::B},
    {sf::Keyboard::C, Keyboard::C},
    {sf::Keyboard::D, Keyboard::D},
    {sf::Keyboard::E, Keyboard::E},
    {sf::Keyboard::F, Keyboard::F},
    {sf::Keyboard::G, Keyboard::G},
    {sf::Keyboard::H, Keyboard::H},
    {sf::Keyboard::I, Keyboard::I},
    {sf::Keyboard::J, Keyboard::J},
    {sf::Keyboard::K, Keyboard::K},
    {sf::Keyboard::L, Keyboard::L},
    {sf::Keyboard::M, Keyboard::M},
    {sf::Keyboard::N, Keyboard::N},
    {sf::Keyboard::O, Keyboard::O},
    {sf::Keyboard::P, Keyboard::P},
    {sf::Keyboard::Q, Keyboard::Q},
    {sf::Keyboard::R, Keyboard::R},
    {sf::Keyboard::S, Keyboard::S},
    {sf::Keyboard::T, Keyboard::T},
    {sf::Keyboard::U, Keyboard::U},
    {sf::Keyboard::V, Keyboard::V},
    {sf::Keyboard::W, Keyboard::W},
    {sf::Keyboard::X, Keyboard::X},
    {sf::Keyboard::Y, Keyboard::Y},
    {sf::Keyboard::Z, Keyboard::Z},
    {sf::Keyboard::Num1, Keyboard::NUM1},
    {sf::Keyboard::Num2, Keyboard::NUM2},
    {sf::Keyboard::Num3, Keyboard::NUM3},
    {sf::Keyboard::Num4, Keyboard::NUM4},
    {sf::Keyboard::Num5, Keyboard::NUM5},
    {sf::Keyboard::Num6, Keyboard::NUM6},
    {sf::Keyboard::Num7, Keyboard::NUM7},
    {sf::Keyboard::Num8, Keyboard::NUM8},
    {sf::Keyboard::Num9, Keyboard::NUM9},
    {sf::Keyboard::Num0, Keyboard::NUM0},
    {sf::Keyboard::Backspace, Keyboard::BACKSPACE},
};
// Counts are compared, so a new engine key that raises the value of BACKSPACE stops the build
// until it gets a row above.
static_assert(std::size(KEY_MAPPINGS) == Keyboard::BACKSPACE + 1,
              "every engine key comes from exactly one SFML key");

using Keyboard::UNMAPPED_KEY_OFFSET;

// Wraps the array in a struct because a function cannot return a plain array by value.
struct KeyLookup {
    Keyboard::Key engine[sf::Keyboard::KeyCount];
};

// Runs at build time for ENGINE_KEYS. A row whose SFML code lies outside the array, such as
// Unknown (-1), would therefore fail to compile rather than write out of bounds.
constexpr KeyLookup makeKeyLookup() {
    KeyLookup lookup{};
    // Every slot first gets the unmapped code, its index plus UNMAPPED_KEY_OFFSET, so SFML keys
    // without a row stay distinct from one another. This has to run before the rows are applied,
    // or it would overwrite them.
    for (int code = 0; code < sf::Keyboard::KeyCount; ++code)
        lookup.engine[code] = Keyboard::Key(code + UNMAPPED_KEY_OFFSET);
    // Rows replace the defaults: the slot of sf::Keyboard::Space goes from its SFML code plus the
    // offset to Keyboard::SPACE.
    for (const KeyMapping& mapping : KEY_MAPPINGS)
        lookup.engine[mapping.sfml] = mapping.engine;
    return lookup;
}

// The engine key of every SFML key code, indexed by the code.
constexpr KeyLookup ENGINE_KEYS = makeKeyLookup();

// The range check guards the array index. Unknown, being -1, comes out as UNMAPPED_KEY_OFFSET - 1.
Keyboard::Key toEngineKey(sf::Keyboard::Key code) {
    // Unknown (-1), and any code past the table, takes the unmapped rule.
    if (code < 0 || code >= sf::Keyboard::KeyCount)
        return Keyboard::Key(code + UNMAPPED_KEY_OFFSET);
    return ENGINE_KEYS.engine[code];
}

// The keys sampled each frame for KEY_HELD, in delivery order. F11, F12 and
// the keys without an engine code are never reported as held.
constexpr sf::Keyboard::Key HELD_KEYS[] = {
    sf::Keyboard::Up,       sf::Keyboard::Down,      sf::Keyboard::Left,
    sf::Keyboard::Right,    sf::Keyboard::Space,     sf::Keyboard::Enter,
    sf::Keyboard::Tab,      sf::Keyboard::Escape,    sf::Keyboard::Pause,
    sf::Keyboard::Subtract, sf::Keyboard::Add,       sf::Keyboard::Tilde,
    sf::Keyboard::Period,   sf::Keyboard::Comma,     sf::Keyboard::Slash,
    sf::Keyboard::Equal,    sf::Keyboard::Backslash, sf::Keyboard::Multiply,
    sf::Keyboard::Quote,    sf::Keyboard::Semicolon, sf::Keyboard::LControl,
    sf::Keyboard::RControl, sf::Keyboard::LShift,    sf::Keyboard::RShift,
    sf::Keyboard::F1,       sf::Keyboard::F2,        sf::Keyboard::F3,
    sf::Keyboard::F4,       sf::Keyboard::F5,        sf::Keyboard::F6,
    sf::Keyboard::F7,       sf::Keyboard::F8,        sf::Keyboard::F9,
    sf::Keyboard::F10,      sf::Keyboard::A,         sf::Keyboard::B,
    sf::Keyboard::C,        sf::Keyboard::D,         sf::Keyboard::E,
    sf::Keyboard::F,        sf::Keyboard::G,         sf::Keyboard::H,
    sf::Keyboard::I,        sf::Keyboard::J,         sf::Keyboard::K,
    sf::Keyboard::L,        sf::Keyboard::M,         sf::Keyboard::N,
    sf::Keyboard::O,        sf::Keyboard::P,         sf::Keyboard::Q,
    sf::Keyboard::R,        sf::Keyboard::S,         sf::Keyboard::T,
    sf::Keyboard::U,        sf::Keyboard::V,         sf::Keyboard::W,
    sf::Keyboard::X,        sf::Keyboard::Y,         sf::Keyboard::Z,
    sf::Keyboard::Num1,     sf::Keyboard::Num2,      sf::Keyboard::Num3,
    sf::Keyboard::Num4,     sf::Keyboard::Num5,      sf::Keyboard::Num6,
    sf::Keyboard::Num7,     sf::Keyboard::Num8,      sf::Keyboard::Num9,
    sf::Keyboard::Num0,     sf::Keyboard::Backspace,
};

// The buttons sampled each frame for PRESSED, in delivery order.
constexpr sf::Mouse::Button HELD_BUTTONS[] = {sf::Mouse::Left, sf::Mouse::Right, sf::Mouse::Middle};

// SFML's extra side buttons become UNDEFINED_MOUSE_BUTTON, and a click with one still reaches the
// sink that way. HELD_BUTTONS lists just the three named buttons, so PRESSED is sent for no other.
MouseButton toEngineButton(sf::Mouse::Button button) {
    switch (button) {
    case sf::Mouse::Left:
        return Mouse::LEFT;
    case sf::Mouse::Right:
        return Mouse::RIGHT;
    case sf::Mouse::Middle:
        return Mouse::MIDDLE;
    default:
        return Mouse::UNDEFINED_MOUSE_BUTTON;
    }
}

// The window's pixels in character cells.
Vector cellOf(int pixel_x, int pixel_y) {
    return pixelsToSpaces(Vector(pixel_x, pixel_y));
}

} // namespace

// The window is borrowed. WindowScreen passes null here before it deletes its window, which turns
// the later calls that test the pointer into no-ops.
void WindowInput::setWindow(sf::Window* new_window) {
    window = new_window;
}

void WindowInput::startReading() {
    if (!window) return;
    // has_focus otherwise changes only on focus events, so a window already focused at this point
    // would have its held keys ignored until the focus next changed.
    has_focus = window->hasFocus();
    window->setKeyRepeatEnabled(false);
    LogManager::getInstance().writeLog(2, "InputManager::startUp(): Keyboard repeated disabled.");
}

void WindowInput::stopReading() {
    if (!window) return;
    window->setKeyRepeatEnabled(true);
    LogManager::getInstance().writeLog(2, "InputManager::shutDown(): Keyboard repeat enabled.");
}

// Events go first so that a focus change among them already counts for the sampling below. A key
// pressed and still down gives KEY_PRESSED and then KEY_HELD in one call; one tapped and let go
// between two calls gives a press and a release but no KEY_HELD.
void WindowInput::readInput(InputSink& sink) {
    if (!window) return;
    sf::Event event;
    // pollEvent does not wait, so an empty queue ends the loop at once. After a close, events
    // still queued stay with the window and nothing held is sampled in this call.
    while (window->pollEvent(event))
        if (!handleEvent(event, sink)) return;
    // Keys and buttons are read from the whole display: without the focus
    // they belong to another window, and any held here are forgotten.
    if (!has_focus) return;
    sendHeldButtons(sink);
    sendHeldKeys(sink);
}

bool WindowInput::handleEvent(const sf::Event& event, InputSink& sink) {
    switch (event.type) {
    case sf::Event::GainedFocus:
        has_focus = true;
        break;
    case sf::Event::LostFocus:
        // The sink is not told of the focus; held input just stops being sampled, from this same
        // readInput call on.
        has_focus = false;
        break;
    case sf::Event::Closed:
        sink.deliverClose();
        return false;
    case sf::Event::KeyPressed:
        sink.deliverKey(toEventKeyboard(event.key).getKey(), KEY_PRESSED);
        break;
    case sf::Event::KeyReleased:
        sink.deliverKey(toEventKeyboard(event.key).getKey(), KEY_RELEASED);
        break;
    case sf::Event::MouseMoved:
        sink.deliverMouse(MOVED, Mouse::UNDEFINED_MOUSE_BUTTON,
                          cellOf(event.mouseMove.x, event.mouseMove.y));
        break;
    case sf::Event::MouseButtonPressed:
        // The cell comes from the event, so it is where the pointer was at the click, even if it
        // has moved on since.
        sink.deliverMouse(CLICKED, toEngineButton(event.mouseButton.button),
                          cellOf(event.mouseButton.x, event.mouseButton.y));
        break;
    default:
        // Button releases, the wheel, text and resizing are not reported.
        break;
    }
    // Events that deliver nothing also return true, so the caller goes on to the next one.
    return true;
}

// Only the key code is taken from the event, not its modifier flags; handleEvent passes the action
// to the sink separately.
EventKeyboard WindowInput::toEventKeyboard(const sf::Event::KeyEvent& key_event) {
    EventKeyboard keyboard;
    keyboard.setKey(toEngineKey(key_event.code));
    LogManager::getInstance().writeLog(15,
                                       "WindowInput::toEventKeyboard(): Keyboard event '%c' (%d)",
                                       keyboard.getKey(), key_event.code);
    return keyboard;
}

// Relies on readInput having checked the window for null. The position is read once, so all
// buttons held in a frame report the same cell.
void WindowInput::sendHeldButtons(InputSink& sink) const {
    // Relative to the window, as event positions are; with the pointer outside, it can be negative
    // or past the far edge, and it is not clamped here.
    const sf::Vector2i pixel = sf::Mouse::getPosition(*window);
    const Vector position = cellOf(pixel.x, pixel.y);
    for (sf::Mouse::Button button : HELD_BUTTONS)
        if (sf::Mouse::isButtonPressed(button))
            sink.deliverMouse(PRESSED, toEngineButton(button), position);
}

void WindowInput::sendHeldKeys(InputSink& sink) const {
    // One reading serves the whole loop, so all keys are tested against the same state. Delivery
    // follows HELD_KEYS, not the order of pressing: with Space and then Up held down, UP_ARROW is
    // still sent before SPACE.
    const platform::KeyboardState keyboard = platform::readKeyboard();
    for (sf::Keyboard::Key key : HELD_KEYS)
        if (platform::isKeyDown(keyboard, key)) sink.deliverKey(toEngineKey(key), KEY_HELD);
}

} // namespace zv
