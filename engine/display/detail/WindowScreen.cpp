#include "engine/display/detail/WindowScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/LogManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/detail/FontGlyphs.h"
#include "engine/display/detail/TilesetGlyphs.h"
#include "engine/text/Config.h"

namespace zv {

namespace {

// The glyph size: font scale times the smaller side of a cell, truncated.
unsigned int characterSize(float font_scale) {
    return static_cast<unsigned int>(font_scale * std::min(charWidth(), charHeight()));
}

// The width of a light line of box drawing: an eighth of a cell, the same
// in every cell, so lines keep their width from cell to cell.
int lineWidth(float cell_width) {
    return std::max(1, static_cast<int>(std::lround(cell_width / 8)));
}

// An edge of a cell in whole pixels, on the pixels a fill with this
// fractional edge covers: those whose centres lie inside it.
int snapEdge(float edge) {
    return static_cast<int>(std::ceil(edge - 0.5f));
}

sf::FloatRect areaOf(const PixelCell& cell) {
    return sf::FloatRect(
        sf::IntRect(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top));
}

sf::Color withAlpha(sf::Color color, sf::Uint8 alpha) {
    color.a = alpha;
    return color;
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

    if (openGlyphs() != 0) return -1;
    rectangle = new (std::nothrow) sf::RectangleShape(sf::Vector2f(charWidth(), charHeight()));
    if (!rectangle) {
        log.writeLog("DisplayManager::startUp(): Unable to allocate rectangle.");
        return -1;
    }
    batch.reserve(static_cast<size_t>(std::max(config.getWindowHorizontalChars(), 0)) *
                  static_cast<size_t>(std::max(config.getWindowVerticalChars(), 0)));
    touched.resize(horizontal_pixels, vertical_pixels);

    window_background_color = colorToSFML(config.getWindowBackgroundColor());
    rectangle->setFillColor(window_background_color);
    // The first frame starts cleared, like every frame after a swap.
    window->clear(window_background_color);
    return 0;
}

// The glyphs come from the tileset when one is set, else from the font.
int WindowScreen::openGlyphs() {
    const Config& config = Config::getInstance();
    const sf::Vector2f cell(charWidth(), charHeight());
    std::unique_ptr<GlyphSource> source;
    if (!config.getTileset().empty()) {
        auto tiles = std::make_unique<TilesetGlyphs>();
        if (tiles->open(config.getTileset()) != 0) return -1;
        source = std::move(tiles);
    } else {
        auto font = std::make_unique<FontGlyphs>();
        if (font->open(config.getFontFile(), characterSize(config.getFontScale()), cell) != 0)
            return -1;
        text = new (std::nothrow) sf::Text();
        if (!text) {
            LogManager::getInstance().writeLog(
                "DisplayManager::startUp(): Unable to allocate text.");
            return -1;
        }
        text->setFont(font->getFont());
        text->setStyle(sf::Text::Bold);
        text->setCharacterSize(font->getCharacterSize());
        glyph_scale = font->getGlyphScale();
        glyph_offset = font->getGlyphOffset();
        source = std::move(font);
    }
    atlas.open(std::move(source), cell, lineWidth(cell.x));
    batch.setFillTexel(atlas.getFillTexel());
    return 0;
}

void WindowScreen::close() {
    batch.clear();
    touched.clear();
    input.setWindow(nullptr);
    if (window) window->close();
    delete window;
    window = nullptr;
    // The text draws with the atlas's font: it goes first.
    delete text;
    text = nullptr;
    atlas.close();
    delete rectangle;
    rectangle = nullptr;
}

void WindowScreen::drawCh(Vector view_pos, char32_t code, sf::Color color) {
    const CellGlyph& glyph = atlas.find(code);
    if (glyph.cells == 0) return;
    const Vector pixel = spacesToPixels(view_pos);
    const float cell_width = charWidth();
    const float cell_height = charHeight();
    // The cell's background does not shake: only the glyph does.
    const sf::FloatRect cell(pixel.getX() - cell_width / 10, pixel.getY() + cell_height / 5,
                             cell_width * glyph.cells, cell_height);
    if (!batched) {
        drawPlain(view_pos, pixel, cell, code, glyph, color);
        return;
    }
    // Filling untouched pixels with the colour they were cleared to changes
    // nothing; on a software renderer the fills are most of a frame's cost.
    if (touched.anyUnder(cell)) batch.addFill(cell, window_background_color);
    addGlyph(view_pos, pixel, code, glyph, color);
}

// A wide glyph is centred over its two cells.
sf::Vector2f WindowScreen::glyphOrigin(Vector pixel, int cells) const {
    const float wide_shift = cells == 2 ? std::floor(charWidth() / 2) : 0;
    return sf::Vector2f(std::floor(pixel.getX() + shake_x + glyph_offset.x) + wide_shift,
                        std::floor(pixel.getY() + shake_y + glyph_offset.y));
}

// The cells in whole pixels, shaken: on the very pixels their fills cover
// when still, and each one's edge on its neighbour's.
PixelCell WindowScreen::pixelCell(Vector view_pos, int cells) const {
    const float width = charWidth();
    const float height = charHeight();
    const float x = view_pos.getX();
    const float y = view_pos.getY();
    return {snapEdge(x * width - width / 10) + shake_x, snapEdge(y * height + height / 5) + shake_y,
            snapEdge((x + cells) * width - width / 10) + shake_x,
            snapEdge((y + 1) * height + height / 5) + shake_y};
}

void WindowScreen::addGlyph(Vector view_pos, Vector pixel, char32_t code, const CellGlyph& glyph,
                            sf::Color color) {
    switch (glyph.look) {
    case CellGlyph::BLANK:
        return;
    case CellGlyph::FONT: {
        const sf::Vector2f origin = glyphOrigin(pixel, glyph.cells);
        const sf::FloatRect area(origin.x + glyph.area.left, origin.y + glyph.area.top,
                                 glyph.area.width, glyph.area.height);
        batch.addGlyph(area, glyph.texture_area, color);
        touched.mark(area);
        return;
    }
    case CellGlyph::TILE: {
        const sf::FloatRect area = areaOf(pixelCell(view_pos, glyph.cells));
        batch.addGlyph(area, glyph.texture_area, color);
        touched.mark(area);
        return;
    }
    case CellGlyph::PIECES: {
        const PixelCell cell = pixelCell(view_pos, glyph.cells);
        CellPicture picture;
        const int count = atlas.pieces(code, cell, pieces, picture);
        if (count == 0) batch.addGlyph(picture.area, picture.strip_area, color);
        for (int i = 0; i < count; i++)
            batch.addSolid(pieces[i].corners, withAlpha(color, pieces[i].alpha));
        touched.mark(areaOf(cell));
        return;
    }
    }
}

// Each character at once: its cell, then its glyph, font glyphs through
// sf::Text, the rest as the batch would draw them.
void WindowScreen::drawPlain(Vector view_pos, Vector pixel, const sf::FloatRect& cell,
                             char32_t code, const CellGlyph& glyph, sf::Color color) {
    rectangle->setSize(sf::Vector2f(cell.width, cell.height));
    rectangle->setPosition(cell.left, cell.top);
    window->draw(*rectangle);
    if (glyph.look != CellGlyph::FONT) {
        addGlyph(view_pos, pixel, code, glyph, color);
        flush();
        return;
    }
    // A one-character sf::String lives in its small buffer: nothing is allocated.
    text->setString(sf::String(static_cast<sf::Uint32>(code)));
    text->setScale(glyph.text_scale);
    text->setPosition(glyphOrigin(pixel, glyph.cells) + glyph.text_shift);
    text->setFillColor(color);
    window->draw(*text);
}

void WindowScreen::flush() {
    // A window whose glyphs failed to open has drawn nothing.
    if (!atlas.getSource()) return;
    batch.flush(*window, atlas.getTexture());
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
