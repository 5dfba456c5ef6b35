/*
 * Turns drawing requests in world cells into calls on the one Screen chosen at start-up, a window
 * or a terminal, and answers -1 when there is none. Strings are split into code points that go
 * through drawCh(), which turns the world position into a view position before the screen sees it.
 * swapBuffers() ends a frame and sets the shake the next one is drawn with. The free functions at
 * the end convert between cells and pixels from the configured sizes, so they need startUp() to
 * have run.
 */
#include "engine/display/DisplayManager.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/display/detail/TerminalScreen.h"
#include "engine/display/detail/WindowScreen.h"
#include "engine/text/Config.h"
#include "engine/text/cellWidth.h"
#include "engine/text/utf8.h"
#include "engine/world/WorldGeometry.h"

namespace zv {

namespace {

// A char alone is a character only in ASCII.
char32_t codeOf(char ch) {
    // A char may be signed, so the byte is made unsigned first: 0xC3 becomes 195 and gives the
    // replacement character, where a negative value would pass as below 0x80.
    const auto byte = static_cast<unsigned char>(ch);
    return byte < 0x80 ? byte : REPLACEMENT_CHARACTER;
}

// Colours without bytes of their own (CUSTOM, unsupported values) are drawn white.
sf::Color drawingColor(Color color) {
    // White is set beforehand because colorToRGB() leaves the bytes untouched for CUSTOM and bad
    // values.
    unsigned char r = 255, g = 255, b = 255;
    colorToRGB(color, r, g, b);
    return sf::Color(r, g, b);
}

} // namespace

DisplayManager::DisplayManager() {
    setType("DisplayManager");
}

// Defined here because the header only forward-declares Screen, and unique_ptr needs the complete
// type to delete it.
DisplayManager::~DisplayManager() = default;

DisplayManager& DisplayManager::getInstance() {
    static DisplayManager instance;
    return instance;
}

int DisplayManager::startUp() {
    if (isStarted()) return alreadyStarted();
    const Config& config = Config::getInstance();
    const LogManager& log = LogManager::getInstance();
    // The sizes are read before the headless return, so the grid size and the cell conversions
    // work without a screen too.
    window_horizontal_pixels = config.getWindowHorizontalPixels();
    window_vertical_pixels = config.getWindowVerticalPixels();
    window_horizontal_chars = config.getWindowHorizontalChars();
    window_vertical_chars = config.getWindowVerticalChars();

    if (config.getHeadless()) {
        log.writeLog(1, "DisplayManager::startUp(): not doing graphics since in headless mode.");
        Manager::startUp();
        log.writeLog(5, "DisplayManager::startUp(): successfully started.");
        return 0;
    }

    if (config.getTerminal()) {
        screen = std::make_unique<TerminalScreen>();
    } else {
        auto window = std::make_unique<WindowScreen>();
        window->setBatched(batched);
        window_screen = window.get();
        screen = std::move(window);
    }
    // A screen that could not open is closed at shut-down, as one that did.
    if (screen->open() != 0) return -1;
    // A shake left from before this start carries on, since shutDown() does not clear it.
    screen->setShake(shake_x, shake_y);

    Manager::startUp();
    log.writeLog(5, "DisplayManager::startUp(): successfully started.");
    return 0;
}

void DisplayManager::shutDown() {
    if (screen) screen->close();
    screen.reset();
    // This pointed into the object just deleted; left set, it would dangle and drawDirect() would
    // still use it.
    window_screen = nullptr;
    Manager::shutDown();
    LogManager::getInstance().writeLog(5, "DisplayManager::shutDown(): successfully stopped.");
}

int DisplayManager::drawCh(Vector world_pos, char32_t code, Color color) const {
    if (Config::getInstance().getHeadless()) return -1;
    const sf::Color rgb = drawingColor(color);
    return drawCh(world_pos, code, rgb.r, rgb.g, rgb.b);
}

int DisplayManager::drawCh(Vector world_pos, char32_t code, unsigned char r, unsigned char g,
                           unsigned char b) const {
    if (!isStarted()) return notStarted();
    if (!screen) return -1;
    screen->drawCh(worldToView(world_pos), code, sf::Color(r, g, b));
    return 0;
}

int DisplayManager::drawCh(Vector world_pos, char ch, Color color) const {
    return drawCh(world_pos, codeOf(ch), color);
}

int DisplayManager::drawCh(Vector world_pos, char ch, unsigned char r, unsigned char g,
                           unsigned char b) const {
    return drawCh(world_pos, codeOf(ch), r, g, b);
}

int DisplayManager::drawDirect(const sf::Drawable& drawable, const sf::FloatRect& area) {
    if (!window_screen) return -1;
    return window_screen->drawDirect(drawable, area);
}

int DisplayManager::drawShape(const sf::Shape& figure) {
    if (!screen) return -1;
    return screen->drawShape(figure);
}

int DisplayManager::drawString(Vector world_pos, std::string str, Justification just,
                               Color color) const {
    if (!isStarted()) return notStarted();
    if (!screen) return -1;

    const int cells = cellsOf(str);
    // x becomes the first character's cell. For 5 cells at x = 10, centring subtracts 5 / 2 = 2 in
    // whole numbers and starts at 8, covering 8 to 12; right-justified text starts at 5 and ends
    // just before 10.
    float x = world_pos.getX();
    if (just == CENTER_JUSTIFIED)
        x -= cells / 2;
    else if (just == RIGHT_JUSTIFIED)
        x -= cells;

    const sf::Color rgb = drawingColor(color);
    forEachCodePoint(str, [&](char32_t code) {
        const int width = cellWidth(code);
        if (width == 0) return;
        drawCh(Vector(x, world_pos.getY()), code, rgb.r, rgb.g, rgb.b);
        // A two-cell character moves the next one two cells on, so they do not overlap.
        x += width;
    });
    return 0;
}

int DisplayManager::swapBuffers() {
    if (!isStarted()) return notStarted();
    // The shake moves on even when a frame could not be shown, and without
    // a screen: its random draws are the game's too, headless or not. A
    // paused game's picture holds still, shake and all.
    if (shake_duration <= 0) {
        shake_x = 0;
        shake_y = 0;
    } else if (!GameManager::getInstance().isPaused()) {
        shake_x = shakeDisplacement(shake_scale_x);
        shake_y = shakeDisplacement(shake_scale_y);
        shake_duration--;
    }
    if (!screen) return -1;
    // Shown before the new displacement is handed over, since this frame was drawn with the old
    // one. With duration 1, this swap picks a displacement and counts down to 0, the next frame is
    // drawn with it, and the swap after that sets it back to 0.
    const int shown = screen->show();
    screen->setShake(shake_x, shake_y);
    return shown;
}

void DisplayManager::shake(int scale_x, int scale_y, int duration, bool additive) {
    if (additive) {
        shake_scale_x += scale_x;
        shake_scale_y += scale_y;
        shake_duration += duration;
        return;
    }
    shake_scale_x = scale_x;
    shake_scale_y = scale_y;
    shake_duration = duration;
}

int DisplayManager::getHorizontal() const {
    return window_horizontal_chars;
}

int DisplayManager::getVertical() const {
    return window_vertical_chars;
}

int DisplayManager::getHorizontalPixels() const {
    return window_horizontal_pixels;
}

int DisplayManager::getVerticalPixels() const {
    return window_vertical_pixels;
}

sf::RenderWindow* DisplayManager::getWindow() const {
    return window_screen ? window_screen->getWindow() : nullptr;
}

int DisplayManager::getShakeX() const {
    return shake_x;
}

int DisplayManager::getShakeY() const {
    return shake_y;
}

float DisplayManager::getGlyphScale() const {
    return window_screen ? window_screen->getGlyphScale() : 1;
}

sf::Vector2f DisplayManager::getGlyphOffset() const {
    return window_screen ? window_screen->getGlyphOffset() : sf::Vector2f();
}

void DisplayManager::setBatched(bool new_batched) {
    // Remembered even without a window, so that startUp() can apply it to one opened later.
    batched = new_batched;
    if (window_screen) window_screen->setBatched(batched);
}

float charWidth() {
    const DisplayManager& display = DisplayManager::getInstance();
    // Divided as floats to keep part pixels: 1000 pixels over 80 characters is 12.5, not 12.
    return static_cast<float>(display.getHorizontalPixels()) /
           static_cast<float>(display.getHorizontal());
}

float charHeight() {
    const DisplayManager& display = DisplayManager::getInstance();
    return static_cast<float>(display.getVerticalPixels()) /
           static_cast<float>(display.getVertical());
}

Vector spacesToPixels(Vector spaces) {
    const Vector pixels(spaces.getX() * charWidth(), spaces.getY() * charHeight());
    LogManager::getInstance().writeLog(
        30, "spacesToPixels(int): spaces (%.2f,%.2f) = pixels (%.2f,%.2f)", spaces.getX(),
        spaces.getY(), pixels.getX(), pixels.getY());
    return pixels;
}

Vector pixelsToSpaces(Vector pixels) {
    const Vector spaces(pixels.getX() / charWidth(), pixels.getY() / charHeight());
    LogManager::getInstance().writeLog(30,
                                       "pixelsToSpaces(): pixels (%.2f,%.2f) = spaces (%.2f,%.2f)",
                                       pixels.getX(), pixels.getY(), spaces.getX(), spaces.getY());
    return spaces;
}

int shakeDisplacement(int scale) {
    // A negative scale would make the modulus zero (a division by zero) or
    // negative: it means no room to shake, like 0.
    const int range = std::max(scale, 0) + 1;
    // With scale 3 the range is 4, and remainders 0, 1, 2 and 3 give 4, 2, 0 and -2.
    return range - 2 * (randomValue() % range);
}

} // namespace zv
