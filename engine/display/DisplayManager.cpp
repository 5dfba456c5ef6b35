#include "engine/display/DisplayManager.h"

#include <algorithm>
#include <new>

#include "engine/core/LogManager.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/text/Config.h"
#include "engine/world/WorldGeometry.h"

namespace zv {

namespace {

// Colours without bytes of their own (CUSTOM, unsupported values) are drawn white.
sf::Color drawingColor(Color color) {
    unsigned char r = 255, g = 255, b = 255;
    colorToRGB(color, r, g, b);
    return sf::Color(r, g, b);
}

// The glyph size: font scale times the smaller side of a cell, truncated.
unsigned int characterSize(float font_scale) {
    return static_cast<unsigned int>(font_scale * std::min(charWidth(), charHeight()));
}

} // namespace

DisplayManager::DisplayManager() {
    setType("DisplayManager");
}

DisplayManager::~DisplayManager() = default;

DisplayManager& DisplayManager::getInstance() {
    static DisplayManager instance;
    return instance;
}

int DisplayManager::startUp() {
    if (isStarted()) return alreadyStarted();
    const Config& config = Config::getInstance();
    const LogManager& log = LogManager::getInstance();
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

    // SFML aborts the whole process when it finds no X display: ask first.
    if (!platform::displayAvailable()) {
        log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
        return -1;
    }
    platform::keepFreedMemoryForReuse();
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    log.writeLog(5, "DisplayManager::startUp(): window resolution (%d, %d) pixels.",
                 static_cast<int>(desktop.width), static_cast<int>(desktop.height));

    const std::string title = config.getWindowTitle(); // UTF-8; ASCII reads the same
    window = new (std::nothrow) sf::RenderWindow(
        sf::VideoMode(window_horizontal_pixels, window_vertical_pixels, 32),
        sf::String::fromUtf8(title.begin(), title.end()),
        static_cast<sf::Uint32>(config.getWindowStyle()));
    if (!window || !window->isOpen()) {
        log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
        delete window;
        window = nullptr;
        return -1;
    }
    window->setMouseCursorVisible(config.getShowMouse());
    window->setVerticalSyncEnabled(true);

    const std::string font_file = config.getFontFile();
    if (!font.loadFromFile(font_file)) {
        log.writeLog("DisplayManager::startUp(): Unable to load font from file '%s'.",
                     font_file.c_str());
        return -1;
    }

    rectangle = new (std::nothrow) sf::RectangleShape(sf::Vector2f(charWidth(), charHeight()));
    if (!rectangle) {
        log.writeLog("DisplayManager::startUp(): Unable to allocate rectangle.");
        return -1;
    }

    text = new (std::nothrow) sf::Text();
    if (!text) {
        log.writeLog("DisplayManager::startUp(): Unable to allocate text.");
        return -1;
    }
    text->setFont(font);
    text->setStyle(sf::Text::Bold);
    text->setCharacterSize(characterSize(config.getFontScale()));
    // Render every printable glyph now: one first met mid-game would stall
    // its frame while the font rasterises it and updates its texture.
    for (char ch = ' '; ch <= '~'; ch++)
        font.getGlyph(static_cast<unsigned char>(ch), text->getCharacterSize(), true);

    window_background_color = colorToSFML(config.getWindowBackgroundColor());
    rectangle->setFillColor(window_background_color);
    // The first frame starts cleared, like every frame after a swap.
    window->clear(window_background_color);

    Manager::startUp();
    log.writeLog(5, "DisplayManager::startUp(): successfully started.");
    return 0;
}

void DisplayManager::shutDown() {
    if (window) window->close();
    delete window;
    window = nullptr;
    delete text;
    text = nullptr;
    delete rectangle;
    rectangle = nullptr;
    Manager::shutDown();
    LogManager::getInstance().writeLog(5, "DisplayManager::shutDown(): successfully stopped.");
}

int DisplayManager::drawCh(Vector world_pos, char ch, Color color) const {
    if (Config::getInstance().getHeadless()) return -1;
    const sf::Color rgb = drawingColor(color);
    return drawCh(world_pos, ch, rgb.r, rgb.g, rgb.b);
}

int DisplayManager::drawCh(Vector world_pos, char ch, unsigned char r, unsigned char g,
                           unsigned char b) const {
    if (!isStarted()) return notStarted();
    if (!window) return -1;

    const Vector pixel = spacesToPixels(worldToView(world_pos));
    const float cell_width = charWidth();
    const float cell_height = charHeight();

    // The cell's background does not shake: only the glyph does.
    rectangle->setPosition(pixel.getX() - cell_width / 10, pixel.getY() + cell_height / 5);
    window->draw(*rectangle);

    // A one-character sf::String lives in its small buffer: nothing is allocated.
    text->setString(sf::String(ch));
    text->setPosition(pixel.getX() + shake_x, pixel.getY() + shake_y);
    text->setFillColor(sf::Color(r, g, b));
    window->draw(*text);
    return 0;
}

int DisplayManager::drawString(Vector world_pos, std::string str, Justification just,
                               Color color) const {
    if (!isStarted()) return notStarted();
    if (!window) return -1;

    const int length = static_cast<int>(str.size());
    float x = world_pos.getX();
    if (just == CENTER_JUSTIFIED)
        x -= length / 2;
    else if (just == RIGHT_JUSTIFIED)
        x -= length;

    const sf::Color rgb = drawingColor(color);
    for (int i = 0; i < length; i++)
        drawCh(Vector(x + i, world_pos.getY()), str[i], rgb.r, rgb.g, rgb.b);
    return 0;
}

int DisplayManager::swapBuffers() {
    if (!isStarted()) return notStarted();
    if (!window) return -1;

    window->display();
    window->clear(window_background_color);

    if (shake_duration <= 0) {
        shake_x = 0;
        shake_y = 0;
        return 0;
    }
    shake_x = shakeDisplacement(shake_scale_x);
    shake_y = shakeDisplacement(shake_scale_y);
    shake_duration--;
    return 0;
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
    return window;
}

int DisplayManager::getShakeX() const {
    return shake_x;
}

int DisplayManager::getShakeY() const {
    return shake_y;
}

float charWidth() {
    const DisplayManager& display = DisplayManager::getInstance();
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
    return range - 2 * (randomValue() % range);
}

} // namespace zv
