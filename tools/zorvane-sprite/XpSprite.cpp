/*
 * Builds one sprite from pictures whose cells each have a glyph and two colors, while a sprite has
 * one color and one transparent character. The sizes are compared first, then each picture gives
 * either one merged frame or one frame per layer. The commonest foreground of all frames is
 * settled before any cell is converted, because the conversion counts the cells that differ from
 * it. The same loop turns the cells into UTF-8 text and tallies what is lost, and the tallies
 * become notes at the end.
 */
#include "tools/zorvane-sprite/XpSprite.h"

#include <map>
#include <tuple>

#include "engine/text/codePage437.h"
#include "engine/text/utf8.h"
#include "tools/zorvane-sprite/SpriteWriter.h"

namespace zv::tool {

namespace {

// A picture's layers, each drawn over the ones below where it is not
// transparent; they share one size.
XpLayer merged(const XpPicture& picture) {
    // Starts from a copy of the lowest layer, so there has to be one. The topmost cell that is not
    // transparent wins, and a cell transparent in every layer stays transparent.
    XpLayer result = picture.layers.front();
    for (std::size_t i = 1; i < picture.layers.size(); i++) {
        const XpLayer& layer = picture.layers[i];
        for (std::size_t c = 0; c < layer.cells.size(); c++)
            if (!layer.cells[c].isTransparent()) result.cells[c] = layer.cells[c];
    }
    return result;
}

std::string sizeText(const XpLayer& layer) {
    return std::to_string(layer.width) + " x " + std::to_string(layer.height);
}

// Every layer of every picture has the first one's size; else the reason.
bool oneSize(const std::vector<XpPicture>& pictures, std::string& error) {
    // Layers are compared even when they will be merged, because merged uses one cell index for
    // two layers. Expects at least one picture, and a layer in the first.
    const XpLayer& first = pictures.front().layers.front();
    for (std::size_t p = 0; p < pictures.size(); p++) {
        for (std::size_t l = 0; l < pictures[p].layers.size(); l++) {
            const XpLayer& layer = pictures[p].layers[l];
            if (layer.width == first.width && layer.height == first.height) continue;
            error = "layer " + std::to_string(l + 1) + " of picture " + std::to_string(p + 1) +
                    " is " + sizeText(layer) + ", the first " + sizeText(first) +
                    ": a sprite's frames share one size";
            return false;
        }
    }
    return true;
}

bool isBlank(const XpCell& cell) {
    // Glyph 0 counts as blank because characterOf turns it into a space.
    return cell.glyph == 0 || cell.glyph == ' ';
}

// What a cell shows: neither transparent nor blank.
bool shows(const XpCell& cell) {
    return !cell.isTransparent() && !isBlank(cell);
}

// Gives the color an ordering, which a map key needs and sf::Color does not have. Alpha is left
// out.
std::tuple<int, int, int> key(sf::Color color) {
    return {color.r, color.g, color.b};
}

// The foreground most of the showing cells have; white when none shows.
sf::Color commonForeground(const std::vector<XpLayer>& frames) {
    // Transparent and blank cells are not counted; a large empty area would otherwise decide the
    // color without showing any of it.
    std::map<std::tuple<int, int, int>, int> counts;
    for (const XpLayer& frame : frames)
        for (const XpCell& cell : frame.cells)
            if (shows(cell)) counts[key(cell.foreground)]++;
    sf::Color common = sf::Color::White;
    int most = 0;
    for (const auto& [rgb, count] : counts) {
        // On a tie the first in map order stays, the one with the lower red, then green, then
        // blue: 5 cells of (0, 0, 255) win over 5 cells of (255, 0, 0).
        if (count <= most) continue;
        most = count;
        common = sf::Color(static_cast<sf::Uint8>(std::get<0>(rgb)),
                           static_cast<sf::Uint8>(std::get<1>(rgb)),
                           static_cast<sf::Uint8>(std::get<2>(rgb)));
    }
    return common;
}

// Gives the sprite its one colour: an engine colour when the picture's is
// one, else its own, or the nearest engine colour when asked.
void colorSprite(Sprite& sprite, sf::Color rgb, bool nearest, std::vector<std::string>& notes) {
    const Color named = nearestColor(rgb);
    // Equal means that nothing is lost, so this case adds no note.
    if (colorToSFML(named) == rgb) {
        sprite.setColor(named);
        return;
    }
    if (!nearest) {
        sprite.setCustomColor(rgb);
        return;
    }
    sprite.setColor(named);
    notes.push_back("the color " + hexColor(rgb) + " becomes " + colorWord(named) +
                    ", the nearest");
}

// Counts, for the notes, what the sprite cannot carry over.
struct Losses {
    int other_colors = 0;
    int backgrounds = 0;
    int glyphs = 0;
    int opaque_blanks = 0;
    int transparent = 0;
};

void say(std::vector<std::string>& notes, int count, const std::string& what) {
    if (count > 0)
        notes.push_back(std::to_string(count) + (count == 1 ? " cell " : " cells ") + what);
}

} // namespace

char32_t characterOf(uint32_t glyph) {
    if (glyph == 0) return ' ';
    // Has to come before the lookup, so that only a glyph inside the table is cast to int and
    // looked up.
    if (glyph >= CODE_PAGE_437_SIZE) return REPLACEMENT_CHARACTER;
    return fromCodePage437(static_cast<int>(glyph));
}

std::unique_ptr<Sprite> spriteFromXp(const std::vector<XpPicture>& pictures,
                                     const XpOptions& options, std::vector<std::string>& notes,
                                     std::string& error) {
    if (!oneSize(pictures, error)) return nullptr;
    std::vector<XpLayer> frames;
    for (const XpPicture& picture : pictures) {
        // Two pictures of 3 layers each give 6 frames this way and 2 when merged.
        if (options.layers_as_frames)
            frames.insert(frames.end(), picture.layers.begin(), picture.layers.end());
        else
            frames.push_back(merged(picture));
    }
    // Checked after the layers are spread out, since they can make far more frames than there are
    // pictures.
    if (frames.size() > static_cast<std::size_t>(MAX_SPRITE_FRAMES)) {
        error = "more than " + std::to_string(MAX_SPRITE_FRAMES) + " frames";
        return nullptr;
    }
    const int width = frames.front().width;
    const int height = frames.front().height;

    auto sprite = std::make_unique<Sprite>(static_cast<int>(frames.size()));
    sprite->setWidth(width);
    sprite->setHeight(height);
    sprite->setSlowdown(XP_SLOWDOWN);
    // Stays the pictures' own color even if the sprite takes the nearest engine color, so the loop
    // below compares cells with what was drawn.
    const sf::Color rgb = commonForeground(frames);
    colorSprite(*sprite, rgb, options.nearest_color, notes);

    Losses losses;
    for (const XpLayer& frame : frames) {
        std::string cells;
        for (const XpCell& cell : frame.cells) {
            // Such a cell adds to no other count, as its glyph and colors were not visible in the
            // picture.
            if (cell.isTransparent()) {
                losses.transparent++;
                cells += ' ';
                continue;
            }
            // One cell can add to several counts: a space on red that is not transparent is both
            // an opaque blank and a lost background.
            if (isBlank(cell)) losses.opaque_blanks++;
            if (shows(cell) && cell.foreground != rgb) losses.other_colors++;
            if (cell.background != sf::Color::Black) losses.backgrounds++;
            if (cell.glyph >= CODE_PAGE_437_SIZE) losses.glyphs++;
            appendUtf8(cells, characterOf(cell.glyph));
        }
        sprite->addFrame(Frame(width, height, std::move(cells)));
    }
    // Set only when some cell needs it, so that in a sprite without transparent cells the spaces
    // stay opaque and no note about blanks is due.
    if (losses.transparent > 0) sprite->setTransparency(' ');

    say(notes, losses.other_colors,
        "in other colors than " + hexColor(rgb) + " take it: a sprite has one color");
    say(notes, losses.backgrounds, "lose their background color: sprite cells have none");
    say(notes, losses.glyphs, "with a glyph beyond code page 437 show U+FFFD");
    if (losses.transparent > 0)
        say(notes, losses.opaque_blanks,
            "blank but not transparent become transparent too: the transparent character is ' '");
    return sprite;
}

} // namespace zv::tool
