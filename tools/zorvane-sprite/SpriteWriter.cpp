/*
 * Writes a sprite as text: a header from its fields, then the rows of every frame in order. The
 * two writers treat what they cannot hold differently: the simple one puts in the nearest value
 * and adds a note, while the sectioned one refuses with an error before its first byte goes out.
 * The color helpers turn engine colors and bytes into the words and hex text that the headers and
 * the messages use.
 */
#include "tools/zorvane-sprite/SpriteWriter.h"

#include <cstdio>

namespace zv::tool {

namespace {

// The rows of a frame, one a line.
void writeRows(const Frame& frame, std::ostream& out) {
    for (int row = 0; row < frame.getHeight(); row++)
        out << frame.getRow(row) << '\n';
}

// The root is left out because only the order of distances matters. The largest result is 3 * 255
// * 255 = 195075, well within an int.
int squaredDistance(sf::Color a, sf::Color b) {
    const int r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
    return r * r + g * g + bl * bl;
}

// What the sectioned header's "color" line says.
std::string sectionedColor(const Sprite& sprite) {
    if (sprite.getColor() == CUSTOM) return hexColor(sprite.getCustomColor());
    return colorWord(sprite.getColor());
}

} // namespace

std::string colorWord(Color color) {
    static const char* const WORDS[] = {"black", "red",     "green", "yellow",
                                        "blue",  "magenta", "cyan",  "white"};
    // Also keeps the index inside the table. Callers that want a custom color's own value have to
    // test for CUSTOM first.
    if (color < BLACK || color > WHITE) return "white";
    return WORDS[color];
}

std::string hexColor(sf::Color rgb) {
    // Room for "#", six digits and the closing zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
    return text;
}

Color nearestColor(sf::Color rgb) {
    Color nearest = WHITE;
    int best = -1;
    for (int i = BLACK; i <= WHITE; i++) {
        const int distance = squaredDistance(rgb, colorToSFML(static_cast<Color>(i)));
        // best is -1 until the first color is measured. On a tie the earlier color stays, and an
        // exact match, at distance 0, cannot be replaced by a later one.
        if (best >= 0 && distance >= best) continue;
        best = distance;
        nearest = static_cast<Color>(i);
    }
    return nearest;
}

void writeSimpleSprite(const Sprite& sprite, std::ostream& out, std::vector<std::string>& notes) {
    Color color = sprite.getColor();
    if (color == CUSTOM) {
        color = nearestColor(sprite.getCustomColor());
        notes.push_back("the simple format has only the eight color words: " +
                        hexColor(sprite.getCustomColor()) + " becomes " + colorWord(color) +
                        ", the nearest");
    }
    if (sprite.getTransparency() != 0)
        notes.push_back("the simple format has no transparency: every '" +
                        toUtf8(sprite.getTransparency()) +
                        "' is drawn, covering what is behind it");
    int slowdown = sprite.getSlowdown();
    if (slowdown < 0) {
        notes.push_back("the simple format has no slowdown below 0: " + std::to_string(slowdown) +
                        " becomes 0, which shows frames the same way");
        slowdown = 0;
    }
    // These lines carry no names, so their order alone tells a reader what each number means.
    out << sprite.getFrameCount() << '\n'
        << sprite.getWidth() << '\n'
        << sprite.getHeight() << '\n'
        << slowdown << '\n'
        << colorWord(color) << '\n';
    for (int i = 0; i < sprite.getFrameCount(); i++)
        writeRows(sprite.getFrame(i), out);
}

bool writeSectionedSprite(const Sprite& sprite, std::ostream& out, std::string& error) {
    for (int i = 0; i < sprite.getFrameCount(); i++) {
        const Frame frame = sprite.getFrame(i);
        for (int row = 0; row < frame.getHeight(); row++) {
            // Only a row that is exactly this text is refused; a wider row that contains it among
            // other characters passes.
            if (frame.getRow(row) != "</BODY>") continue;
            error = "row " + std::to_string(row + 1) + " of frame " + std::to_string(i + 1) +
                    " reads '</BODY>', which would end the body: the sectioned format cannot "
                    "hold it";
            return false;
        }
    }
    out << "<HEADER>\n"
        << "frames " << sprite.getFrameCount() << '\n'
        << "width " << sprite.getWidth() << '\n'
        << "height " << sprite.getHeight() << '\n'
        << "color " << sectionedColor(sprite) << '\n';
    if (sprite.getTransparency() != 0)
        out << "transparency " << toUtf8(sprite.getTransparency()) << '\n';
    out << "slowdown " << sprite.getSlowdown() << '\n' << "</HEADER>\n<BODY>\n";
    for (int i = 0; i < sprite.getFrameCount(); i++) {
        writeRows(sprite.getFrame(i), out);
        // Closes each frame, the last one included.
        out << "end\n";
    }
    out << "</BODY>\n<FOOTER>\nversion 1\n</FOOTER>\n";
    return true;
}

} // namespace zv::tool
