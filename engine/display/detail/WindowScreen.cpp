#include "engine/display/detail/WindowScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/LogManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/display/DisplayManager.h"
#include "engine/text/Config.h"

namespace zv {

namespace {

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

WindowScreen::WindowScreen() = default;

WindowScreen::~WindowScreen() {
    close();
}

int WindowScreen::open() {
    const Config& config = Config::getInstance();
    const LogManager& log = LogManager::getInstance();
    const int horizontal_pixels = config.getWindowHorizontalPixels();
    const int vertical_pixels = config.getWindowVerticalPixels();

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
    window =
        new (std::nothrow) sf::RenderWindow(sf::VideoMode(horizontal_pixels, vertical_pixels, 32),
                                            sf::String::fromUtf8(title.begin(), title.end()),
                                            static_cast<sf::Uint32>(config.getWindowStyle()));
    if (!window || !window->isOpen()) {
        log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
        delete window;
        window = nullptr;
        return -1;
    }
    input.setWindow(window);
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
    batch.reserve(static_cast<size_t>(std::max(config.getWindowHorizontalChars(), 0)) *
                  static_cast<size_t>(std::max(config.getWindowVerticalChars(), 0)));
    touched.resize(horizontal_pixels, vertical_pixels);

    window_background_color = colorToSFML(config.getWindowBackgroundColor());
    rectangle->setFillColor(window_background_color);
    // The first frame starts cleared, like every frame after a swap.
    window->clear(window_background_color);
    return 0;
}

// A glyph may reach beyond its cell, where a neighbour's background would
// cut it: every printable glyph is made to fit the part of its cell that
// only its own background covers, one cell in size from (-1/10, 1/5) of a
// cell. Glyphs too wide are narrowed, keeping a pixel to spare for rounding
// the origin, and centred; none is made taller or shorter. Vertically they
// sit as high as that part allows: the bottom row's background reaches
// past the window's edge, its glyphs had better not.
void WindowScreen::placeGlyphs() {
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

void WindowScreen::close() {
    batch.clear();
    touched.clear();
    input.setWindow(nullptr);
    if (window) window->close();
    delete window;
    window = nullptr;
    delete text;
    text = nullptr;
    delete rectangle;
    rectangle = nullptr;
}

void WindowScreen::drawCh(Vector view_pos, char ch, sf::Color color) {
    const Vector pixel = spacesToPixels(view_pos);
    const float cell_width = charWidth();
    const float cell_height = charHeight();
    // The cell's background does not shake: only the glyph does.
    const sf::FloatRect cell(pixel.getX() - cell_width / 10, pixel.getY() + cell_height / 5,
                             cell_width, cell_height);
    if (batched)
        addToBatch(cell, glyphOrigin(pixel), ch, color);
    else
        drawPlain(cell, glyphOrigin(pixel), ch, color);
}

sf::Vector2f WindowScreen::glyphOrigin(Vector pixel) const {
    return sf::Vector2f(std::floor(pixel.getX() + shake_x + glyph_offset.x),
                        std::floor(pixel.getY() + shake_y + glyph_offset.y));
}

void WindowScreen::drawPlain(const sf::FloatRect& cell, sf::Vector2f origin, char ch,
                             sf::Color color) {
    rectangle->setPosition(cell.left, cell.top);
    window->draw(*rectangle);
    // A one-character sf::String lives in its small buffer: nothing is allocated.
    text->setString(sf::String(ch));
    text->setPosition(origin);
    text->setFillColor(color);
    window->draw(*text);
}

void WindowScreen::addToBatch(const sf::FloatRect& cell, sf::Vector2f origin, char ch,
                              sf::Color color) {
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

void WindowScreen::flush() {
    batch.flush(*window, font.getTexture(text->getCharacterSize()));
}

int WindowScreen::drawDirect(const sf::Drawable& drawable, const sf::FloatRect& area) {
    if (!window) return -1;
    flush();
    touched.mark(area);
    window->draw(drawable);
    return 0;
}

int WindowScreen::drawShape(const sf::Shape& figure) {
    return drawDirect(figure, figure.getGlobalBounds());
}

int WindowScreen::show() {
    if (!window) return -1;
    flush();
    window->display();
    window->clear(window_background_color);
    touched.clear();
    return 0;
}

void WindowScreen::setShake(int x, int y) {
    shake_x = x;
    shake_y = y;
}

void WindowScreen::readInput(InputSink& sink) {
    input.readInput(sink);
}

void WindowScreen::startReading() {
    input.startReading();
}

void WindowScreen::stopReading() {
    input.stopReading();
}

void WindowScreen::setBatched(bool new_batched) {
    // What was collected so far goes first, in its order.
    if (window) flush();
    batched = new_batched;
}

} // namespace zv
