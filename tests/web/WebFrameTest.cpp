// The web display's FRAME messages, byte for byte: what a page is sent for
// each change of the grid, and nothing for no change.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/ConvexShape.hpp>
#include <gtest/gtest.h>

#include "engine/display/detail/WebFrame.h"

namespace {

using zv::WebFrame;

// Sent as the three bytes ff 00 00 with a span of cells; a figure's colour has a fourth byte for
// alpha.
const sf::Color RED(255, 0, 0);
const sf::Color GREEN(0, 255, 0);

// Bytes written as hex pairs: "03 00 ff".
std::string bytes(const std::string& hex) {
    // Reading by words skips any run of spaces, so the expected strings can use double spaces to
    // set their parts apart.
    std::istringstream in(hex);
    std::string out;
    for (std::string pair; in >> pair;)
        out += static_cast<char>(std::stoi(pair, nullptr, 16));
    return out;
}

// Both sides of a comparison go through this, so a failure shows readable pairs instead of raw
// bytes.
std::string hex(const std::string& data) {
    std::string out;
    // Two digits, a space and the closing zero byte.
    char pair[4];
    // Unsigned, because a negative char would be widened with its sign and ff would print as
    // ffffffff.
    for (unsigned char byte : data) {
        std::snprintf(pair, sizeof pair, "%02x ", byte);
        out += pair;
    }
    return out;
}

// A grid of 8 x 2 cells of 10 x 20 window pixels.
WebFrame frameOf8x2() {
    WebFrame frame;
    // Cells are numbered row by row from 0 to 15, so cell (1, 1) is number 9.
    frame.resize(8, 2, 10, 20);
    return frame;
}

std::string render(WebFrame& frame) {
    std::string out;
    frame.render(out);
    return out;
}

// The position is the top left corner of the circle's box, not its centre: radius 5 at (10, 20)
// has its centre at (15, 25).
sf::CircleShape circle(float radius, std::size_t points, sf::Vector2f position, sf::Color color) {
    sf::CircleShape shape(radius, points);
    shape.setPosition(position);
    shape.setFillColor(color);
    return shape;
}

// One row of the table of changes; an empty expected string means that no message may be made.
struct Case {
    const char* name;
    // What is drawn in a frame shown before (it may be empty), then in the
    // frame whose message is checked.
    std::function<void(WebFrame&)> before;
    std::function<void(WebFrame&)> draw;
    const char* expected;
};

void nothing(WebFrame&) {
}

// A message is 03, then a byte of flags (2 for a shake, 4 for figures), the parts flagged, and the
// changed cells in spans. A span is the number of cells skipped since the last span, a header
// holding the count times two plus one if a colour follows, the colour, and the characters. So 01
// 03 ff 00 00 41 skips one cell and writes one red A.
TEST(WebFrame, EachChangeIsSentAsTheseBytes) {
    const Case cases[] = {
        {"nothing drawn on a blank page", nothing, nothing, ""},
        {"one character", nothing, [](WebFrame& f) { f.put(1, 0, 'A', RED); },
         "03 00  01 03 ff 00 00 41"},
        {"the same character again", [](WebFrame& f) { f.put(1, 0, 'A', RED); },
         [](WebFrame& f) { f.put(1, 0, 'A', RED); }, ""},
        {"neighbours of one colour share a span", nothing,
         [](WebFrame& f) {
             f.put(0, 0, 'A', RED);
             f.put(1, 0, 'B', RED);
         },
         "03 00  00 05 ff 00 00 41 42"},
        {"a gap of two is written again", nothing,
         [](WebFrame& f) {
             // Two blanks cost two bytes, no more than the skip and header of a new span, so one
             // span of four cells is sent: header 4 * 2 + 1 = 9.
             f.put(0, 0, 'A', RED);
             f.put(3, 0, 'B', RED);
         },
         "03 00  00 09 ff 00 00 41 20 20 42"},
        {"a gap of three is skipped", nothing,
         [](WebFrame& f) {
             // Three blanks would cost more than a new span's two bytes. The second span skips 3
             // and its header 02 means one character in the colour already set.
             f.put(0, 0, 'A', RED);
             f.put(4, 0, 'B', RED);
         },
         "03 00  00 03 ff 00 00 41  03 02 42"},
        {"a colour change starts a span with its colour", nothing,
         [](WebFrame& f) {
             f.put(0, 0, 'A', RED);
             f.put(1, 0, 'B', GREEN);
         },
         "03 00  00 03 ff 00 00 41  00 03 00 ff 00 42"},
        {"a colour holds across skips", nothing,
         [](WebFrame& f) {
             f.put(0, 0, 'A', RED);
             f.put(6, 0, 'B', RED);
         },
         "03 00  00 03 ff 00 00 41  05 02 42"},
        {"a cell gone is a blank without a colour", [](WebFrame& f) { f.put(2, 0, 'A', RED); },
         nothing, "03 00  02 02 20"},
        {"a blank in another colour is no change", nothing,
         [](WebFrame& f) { f.put(2, 0, ' ', GREEN); }, ""},
        {"rows follow each other", nothing, [](WebFrame& f) { f.put(1, 1, 'A', RED); },
         "03 00  09 03 ff 00 00 41"},
        {"code points beyond ASCII as varints", nothing,
         [](WebFrame& f) {
             // Seven bits to a byte, lowest first, with the high bit set while more follow: e9
             // becomes e9 01.
             f.put(0, 0, U'\u00e9', RED);
             f.put(1, 0, U'\U00010348', RED);
         },
         "03 00  00 05 ff 00 00 e9 01 c8 86 04"},
        {"a wide character and its right half", nothing,
         [](WebFrame& f) { f.put(1, 0, U'\u4e00', RED); }, "03 00  01 05 ff 00 00 80 9c 01 00"},
        {"a wide character in the last column is U+FFFD", nothing,
         [](WebFrame& f) { f.put(7, 0, U'\u4e00', RED); }, "03 00  07 03 ff 00 00 fd ff 03"},
        {"drawing over half a wide character blanks the other half", nothing,
         [](WebFrame& f) {
             // The left half, cell 1, falls back to a blank as on the page, so the span starts at
             // cell 2.
             f.put(1, 0, U'\u4e00', RED);
             f.put(2, 0, 'A', RED);
         },
         "03 00  02 03 ff 00 00 41"},
        {"a combining mark is not drawn", nothing, [](WebFrame& f) { f.put(1, 0, 0x301, RED); },
         ""},
        {"control characters show as blanks", [](WebFrame& f) { f.put(0, 0, 'A', RED); },
         [](WebFrame& f) { f.put(0, 0, '\x1b', RED); }, "03 00  00 02 20"},
        {"a value that is no code point shows as U+FFFD", nothing,
         [](WebFrame& f) { f.put(0, 0, 0xd800, RED); }, "03 00  00 03 ff 00 00 fd ff 03"},
        {"cells outside the grid are ignored", nothing,
         [](WebFrame& f) {
             // Without the check on columns, (8, 0) would land on cell 8, the first of the second
             // row.
             f.put(-1, 0, 'A', RED);
             f.put(8, 0, 'A', RED);
             f.put(0, 2, 'A', RED);
         },
         ""},
        {"a shake", nothing, [](WebFrame& f) { f.setShake(2, -1); }, "03 02  02 ff"},
        {"the same shake again", [](WebFrame& f) { f.setShake(2, -1); },
         [](WebFrame& f) { f.setShake(2, -1); }, ""},
        {"a shake beyond a byte is held to it", nothing, [](WebFrame& f) { f.setShake(300, -300); },
         "03 02  7f 81"},
        {"a circle as a regular figure", nothing,
         [](WebFrame& f) {
             // Lengths are in quarter pixels: the centre (15, 25) is 3c and 64, the radius 5 is
             // 14. The angle is a fraction of 65536, and c000 is three quarters of a turn, the
             // top, where SFML puts a circle's first point.
             f.putFigure(circle(5, 3, {10, 20}, sf::Color(1, 2, 3, 4)));
         },
         "03 04  01 00  01 02 03 04 03 00  3c 00 64 00 14 00 00 c0  00 00"},
        {"a turned circle starts at its angle", nothing,
         [](WebFrame& f) {
             // The turn is about the shape's origin, its top left corner, so the centre (5, 5)
             // moves to (0, 7.07), sent as 0 and 1c. The angle grows by an eighth of a turn, from
             // c000 to e000.
             sf::CircleShape square = circle(5, 4, {0, 0}, RED);
             square.setRotation(45);
             f.putFigure(square);
         },
         "03 04  01 00  ff 00 00 ff 04 00  00 00 1c 00 14 00 00 e0  00 00"},
        {"another figure as its points", nothing,
         [](WebFrame& f) {
             // The byte after the point count is 01 here, and each point follows as x and y: 4
             // pixels are 10 hex and 2.5 are 0a.
             sf::ConvexShape triangle(3);
             triangle.setPoint(0, {0, 0});
             triangle.setPoint(1, {4, 0});
             triangle.setPoint(2, {0, 2.5f});
             triangle.setFillColor(GREEN);
             f.putFigure(triangle);
         },
         "03 04  01 00  00 ff 00 ff 03 01  00 00 00 00  10 00 00 00  00 00 0a 00  00 00"},
        {"figures gone",
         [](WebFrame& f) {
             f.putFigure(circle(5, 3, {10, 20}, RED));
         },
         nothing, "03 04  00 00 00 00"},
        {"the same figures again",
         [](WebFrame& f) {
             f.putFigure(circle(5, 3, {10, 20}, RED));
         },
         [](WebFrame& f) {
             f.putFigure(circle(5, 3, {10, 20}, RED));
         },
         ""},
        {"figures off every window are left out", nothing,
         [](WebFrame& f) {
             f.putFigure(circle(5, 3, {9000, 20}, RED));
         },
         ""},
        {"a cell drawn over a figure after it is named above it", nothing,
         [](WebFrame& f) {
             // Only cell 1 is listed after the figure. The spans still carry the characters of all
             // three cells, with the gap between A and Z filled by a blank.
             f.put(3, 0, 'Z', RED); // before the figure: under it
             f.putFigure(circle(5, 3, {10, 20}, sf::Color(1, 2, 3, 4)));
             f.put(1, 0, 'A', RED); // over it
             f.put(5, 1, 'B', RED); // elsewhere
         },
         "03 04  01 00  01 02 03 04 03 00  3c 00 64 00 14 00 00 c0  01 00 01"
         "  01 07 ff 00 00 41 20 5a  09 02 42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebFrame frame = frameOf8x2();
        c.before(frame);
        // Shows the first frame and drops its message, so that the next one holds just the
        // difference.
        render(frame);
        c.draw(frame);
        EXPECT_EQ(hex(render(frame)), hex(bytes(c.expected)));
    }
}

// Flags 07 add 1, for a cleared page, to the shake and figure flags. Both of those parts are then
// sent even when they are zero or empty.
TEST(WebFrame, APageThatConnectsGetsTheWholeScreenOnce) {
    WebFrame frame = frameOf8x2();
    std::string blank;
    frame.renderShown(blank);
    // Cleared, no shake, no figures, no cells.
    EXPECT_EQ(hex(blank), hex(bytes("03 07  00 00  00 00 00 00")));

    frame.put(1, 0, 'A', RED);
    frame.put(2, 0, 'B', GREEN);
    frame.setShake(1, 1);
    frame.putFigure(circle(5, 3, {10, 20}, sf::Color(1, 2, 3, 4)));
    // Makes the drawn frame the shown one; renderShown gives what was last rendered.
    render(frame);
    std::string shown;
    frame.renderShown(shown);
    EXPECT_EQ(hex(shown), hex(bytes("03 07  01 01"
                                    "  01 00  01 02 03 04 03 00  3c 00 64 00 14 00 00 c0  00 00"
                                    "  01 03 ff 00 00 41  00 03 00 ff 00 42")));
    // The frame being drawn starts blank: showing it again changes nothing
    // of what a new page gets but the cells that went.
    std::string again;
    frame.render(again);
    EXPECT_FALSE(again.empty());
    std::string after;
    frame.renderShown(after);
    // The shake of 1, 1 is still there although the cells and the figure are gone: it holds until
    // it is set again, while drawings last for one frame.
    EXPECT_EQ(hex(after), hex(bytes("03 07  01 01  00 00 00 00")));
}

TEST(WebFrame, TheLastFrameLeavesTheGridAsDrawn) {
    // A whole random screen, then another: the second message turns the
    // first screen into the second wherever it is applied.
    WebFrame frame;
    frame.resize(80, 24, 12.8f, 32);
    // A fixed seed, so a run can be repeated with the same C library.
    std::srand(3);
    std::vector<std::vector<char32_t>> screens(2, std::vector<char32_t>(80 * 24));
    std::string message;
    for (std::vector<char32_t>& screen : screens) {
        for (int i = 0; i < 80 * 24; i++) {
            // One of the 95 printable ASCII characters, each one cell wide and one byte as a
            // varint.
            screen[i] = static_cast<char32_t>(' ' + std::rand() % 95);
            frame.put(i % 80, i / 80, screen[i], sf::Color(std::rand() % 256, 0, 0));
        }
        // Emptied each time, so that after the loop it holds the second message alone.
        message.clear();
        frame.render(message);
    }
    // Decode the second message's spans over the first screen.
    std::vector<char32_t> cells = screens[0];
    // Starts after the kind and the flags. With no shake and no figures drawn, the spans follow at
    // once.
    std::size_t at = 2, cell = 0;
    // Undoes the seven-bit packing: e9 01 gives 69 hex plus 1 shifted by 7, which is 233. Reading
    // with at() makes a message cut short throw instead of running past its end.
    const auto varint = [&]() {
        std::uint32_t value = 0;
        for (int shift = 0;; shift += 7) {
            const unsigned char byte = static_cast<unsigned char>(message.at(at++));
            value |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) return value;
        }
    };
    while (at < message.size()) {
        // The skip counts from the end of the last span, so the cell number is carried on and
        // never reset.
        cell += varint();
        const std::uint32_t header = varint();
        // Steps over the three colour bytes, as this test compares characters alone.
        if (header & 1) at += 3;
        for (std::uint32_t n = header >> 1; n > 0; n--)
            cells.at(cell++) = varint();
    }
    // Cells that no span wrote still hold the first screen's character, so a change left out of
    // the message shows up here.
    EXPECT_EQ(cells, screens[1]);
}

} // namespace
