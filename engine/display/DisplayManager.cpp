#include "engine/display/DisplayManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// sf::Text draws nothing for these: they only move its pen.
bool isBlank(sf::Uint32 code) {
    return code == ' ' || code == '\t' || code == '\n';
}

// Where a glyph lands, in window pixels, and where it lies in the font's
// texture, in texture pixels.
struct GlyphQuad {
    sf::FloatRect area;
    sf::FloatRect texture_area;
};

// The quad sf::Text draws for a lone glyph at a text origin, narrowed by
// scale about that origin: the glyph's box one pixel larger on every side,
// so that filtering blends its edges with the transparent texture pixels
// around it. The baseline lies one character size below the origin.
GlyphQuad glyphQuad(const sf::Glyph& glyph, sf::Vector2f origin, float scale,
                    unsigned int character_size) {
    constexpr float PADDING = 1;
    const float left = glyph.bounds.left - PADDING;
    const float width = glyph.bounds.width + 2 * PADDING;
    const float top = static_cast<float>(character_size) + (glyph.bounds.top - PADDING);
    const float height = glyph.bounds.height + 2 * PADDING;
    const sf::IntRect& texture = glyph.textureRect;
    return {sf::FloatRect(origin.x + scale * left, origin.y + top, scale * width, height),
            sf::FloatRect(texture.left - PADDING, texture.top - PADDING,
                          texture.width + 2 * PADDING, texture.height + 2 * PADDING)};
}

sf::FloatRect unite(const sf::FloatRect& a, const sf::FloatRect& b) {
    const float left = std::min(a.left, b.left);
    const float top = std::min(a.top, b.top);
    const float right = std::max(a.left + a.width, b.left + b.width);
    const float bottom = std::max(a.top + a.height, b.top + b.height);
    return sf::FloatRect(left, top, right - left, bottom - top);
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
        if (const char* display = std::getenv("DISPLAY"); display && *display)
            log.writeLog("DisplayManager::startUp(): Error! No display: DISPLAY '%s' cannot be "
                         "opened. To run without a window, set headless:true.",
                         display);
        else
            log.writeLog("DisplayManager::startUp(): Error! No display: DISPLAY is not set. To "
                         "run without a window, set headless:true.");
        log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
        return -1;
    }
    platform::keepFreedMemoryForReuse();
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    log.writeLog(5, "DisplayManager::startUp(): window resolution (%d, %d) pixels.",
                 static_cast<int>(desktop.width), static_cast<int>(desktop.height));

    const std::string title = config.getWindowTitle(); // UTF-8; ASCII reads the same
    window = new (std::nothrow)
        sf::RenderWindow(sf::VideoMode(window_horizontal_pixels, window_vertical_pixels, 32),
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
    placeGlyphs();
    batch.reserve(static_cast<size_t>(std::max(window_horizontal_chars, 0)) *
                  static_cast<size_t>(std::max(window_vertical_chars, 0)));
    touched.resize(window_horizontal_pixels, window_vertical_pixels);

    window_background_color = colorToSFML(config.getWindowBackgroundColor());
    rectangle->setFillColor(window_background_color);
    // The first frame starts cleared, like every frame after a swap.
    window->clear(window_background_color);

    Manager::startUp();
    log.writeLog(5, "DisplayManager::startUp(): successfully started.");
    return 0;
}

// A glyph may reach beyond its cell, where a neighbour's background would
// cut it: every printable glyph is made to fit the part of its cell that
// only its own background covers, one cell in size from (-1/10, 1/5) of a
// cell. Glyphs too wide are narrowed, keeping a pixel to spare for rounding
// the origin, and centred; none is made taller or shorter. Vertically they
// sit as high as that part allows: the bottom row's background reaches
// past the window's edge, its glyphs had better not.
void DisplayManager::placeGlyphs() {
    const unsigned int size = text->getCharacterSize();
    sf::FloatRect glyphs = glyphQuad(font.getGlyph('!', size, true), {}, 1, size).area;
    for (char ch = '"'; ch <= '~'; ch++)
        glyphs = unite(glyphs, glyphQuad(font.getGlyph(ch, size, true), {}, 1, size).area);

    const float cell_width = charWidth();
    const float cell_height = charHeight();
    // A whole number of 256ths: a glyph's corners, whole pixels times the
    // scale, are then exact in floating point wherever they are computed,
    // so the batch and sf::Text put them on the very same spot.
    const float scale = std::min(1.0f, std::max(cell_width - 1, 1.0f) / glyphs.width);
    glyph_scale = std::max(std::floor(scale * 256), 1.0f) / 256;
    // The origin is rounded down: half a pixel more centres it, and one
    // more keeps the glyph's top row, whose centre must lie in its cell's
    // background, at or below where that background starts.
    glyph_offset.x = cell_width * 0.4f - glyph_scale * (glyphs.left + glyphs.width / 2) + 0.5f;
    glyph_offset.y = cell_height / 5 - 0.5f - glyphs.top + 1;
    text->setScale(glyph_scale, 1);
}

void DisplayManager::shutDown() {
    batch.clear();
    touched.clear();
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
    const sf::FloatRect cell(pixel.getX() - cell_width / 10, pixel.getY() + cell_height / 5,
                             cell_width, cell_height);
    if (batched)
        addToBatch(cell, glyphOrigin(pixel), ch, sf::Color(r, g, b));
    else
        drawPlain(cell, glyphOrigin(pixel), ch, sf::Color(r, g, b));
    return 0;
}

sf::Vector2f DisplayManager::glyphOrigin(Vector pixel) const {
    return sf::Vector2f(std::floor(pixel.getX() + shake_x + glyph_offset.x),
                        std::floor(pixel.getY() + shake_y + glyph_offset.y));
}

void DisplayManager::drawPlain(const sf::FloatRect& cell, sf::Vector2f origin, char ch,
                               sf::Color color) const {
    rectangle->setPosition(cell.left, cell.top);
    window->draw(*rectangle);
    // A one-character sf::String lives in its small buffer: nothing is allocated.
    text->setString(sf::String(ch));
    text->setPosition(origin);
    text->setFillColor(color);
    window->draw(*text);
}

void DisplayManager::addToBatch(const sf::FloatRect& cell, sf::Vector2f origin, char ch,
                                sf::Color color) const {
    // Filling untouched pixels with the colour they were cleared to changes
    // nothing; on a software renderer the fills are most of a frame's cost.
    if (touched.anyUnder(cell)) batch.addFill(cell, window_background_color);

    const sf::Uint32 code = sf::String(ch)[0];
    if (isBlank(code)) return;
    const unsigned int size = text->getCharacterSize();
    const GlyphQuad quad = glyphQuad(font.getGlyph(code, size, true), origin, glyph_scale, size);
    batch.addGlyph(quad.area, quad.texture_area, color);
    touched.mark(quad.area);
}

void DisplayManager::flush() const {
    batch.flush(*window, font.getTexture(text->getCharacterSize()));
}

int DisplayManager::drawDirect(const sf::Drawable& drawable, const sf::FloatRect& area) {
    if (!window) return -1;
    flush();
    touched.mark(area);
    window->draw(drawable);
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

    flush();
    window->display();
    window->clear(window_background_color);
    touched.clear();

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

float DisplayManager::getGlyphScale() const {
    return glyph_scale;
}

sf::Vector2f DisplayManager::getGlyphOffset() const {
    return glyph_offset;
}

void DisplayManager::setBatched(bool new_batched) {
    // What was collected so far goes first, in its order.
    if (window) flush();
    batched = new_batched;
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
