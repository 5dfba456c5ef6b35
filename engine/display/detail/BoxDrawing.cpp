#include "engine/display/detail/BoxDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zv {

namespace {

constexpr char32_t FIRST_BOX = 0x2500;
constexpr char32_t FIRST_BLOCK = 0x2580;
constexpr char32_t LAST_BLOCK = 0x259F;

// The arms of each box-drawing character, as Unicode names them: up, right,
// down and left, each '.' (none), 'l' (light), 'h' (heavy) or 'd' (double).
// Dashed lines, arcs and diagonals are told apart by their code points.
// clang-format off
constexpr const char* ARMS[FIRST_BLOCK - FIRST_BOX] = {
    // 2500 ─ ━ │ ┃ ┄ ┅ ┆ ┇
    ".l.l", ".h.h", "l.l.", "h.h.", ".l.l", ".h.h", "l.l.", "h.h.",
    // 2508 ┈ ┉ ┊ ┋ ┌ ┍ ┎ ┏
    ".l.l", ".h.h", "l.l.", "h.h.", ".ll.", ".hl.", ".lh.", ".hh.",
    // 2510 ┐ ┑ ┒ ┓ └ ┕ ┖ ┗
    "..ll", "..lh", "..hl", "..hh", "ll..", "lh..", "hl..", "hh..",
    // 2518 ┘ ┙ ┚ ┛ ├ ┝ ┞ ┟
    "l..l", "l..h", "h..l", "h..h", "lll.", "lhl.", "hll.", "llh.",
    // 2520 ┠ ┡ ┢ ┣ ┤ ┥ ┦ ┧
    "hlh.", "hhl.", "lhh.", "hhh.", "l.ll", "l.lh", "h.ll", "l.hl",
    // 2528 ┨ ┩ ┪ ┫ ┬ ┭ ┮ ┯
    "h.hl", "h.lh", "l.hh", "h.hh", ".lll", ".llh", ".hll", ".hlh",
    // 2530 ┰ ┱ ┲ ┳ ┴ ┵ ┶ ┷
    ".lhl", ".lhh", ".hhl", ".hhh", "ll.l", "ll.h", "lh.l", "lh.h",
    // 2538 ┸ ┹ ┺ ┻ ┼ ┽ ┾ ┿
    "hl.l", "hl.h", "hh.l", "hh.h", "llll", "lllh", "lhll", "lhlh",
    // 2540 ╀ ╁ ╂ ╃ ╄ ╅ ╆ ╇
    "hlll", "llhl", "hlhl", "hllh", "hhll", "llhh", "lhhl", "hhlh",
    // 2548 ╈ ╉ ╊ ╋ ╌ ╍ ╎ ╏
    "lhhh", "hlhh", "hhhl", "hhhh", ".l.l", ".h.h", "l.l.", "h.h.",
    // 2550 ═ ║ ╒ ╓ ╔ ╕ ╖ ╗
    ".d.d", "d.d.", ".dl.", ".ld.", ".dd.", "..ld", "..dl", "..dd",
    // 2558 ╘ ╙ ╚ ╛ ╜ ╝ ╞ ╟
    "ld..", "dl..", "dd..", "l..d", "d..l", "d..d", "ldl.", "dld.",
    // 2560 ╠ ╡ ╢ ╣ ╤ ╥ ╦ ╧
    "ddd.", "l.ld", "d.dl", "d.dd", ".dld", ".ldl", ".ddd", "ld.d",
    // 2568 ╨ ╩ ╪ ╫ ╬ ╭ ╮ ╯
    "dl.l", "dd.d", "ldld", "dldl", "dddd", ".ll.", "..ll", "l..l",
    // 2570 ╰ ╱ ╲ ╳ ╴ ╵ ╶ ╷
    "ll..", "....", "....", "....", "...l", "l...", ".l..", "..l.",
    // 2578 ╸ ╹ ╺ ╻ ╼ ╽ ╾ ╿
    "...h", "h...", ".h..", "..h.", ".h.l", "l.h.", ".l.h", "h.l.",
};
// clang-format on

// The blocks of four quadrants, U+2596 to U+259F: 1 upper left, 2 upper
// right, 4 lower left, 8 lower right.
constexpr int QUADRANTS[] = {4, 8, 1, 13, 9, 7, 11, 2, 6, 14};

// The ASCII look-alikes of the block elements, U+2580 to U+259F.
constexpr char BLOCK_LOOK_ALIKES[] = "\"___,#######[|||].:#-|..'#\\##'/#";

// A quarter circle is drawn as this many straight pieces: at a cell's size
// more would not show, and each costs the rasteriser as much as a glyph.
constexpr int ARC_PIECES = 4;
constexpr float PI = 3.14159265f;

enum Arm { UP, RIGHT, DOWN, LEFT };
enum Weight { NONE, LIGHT, HEAVY, DOUBLE };

Weight weightOf(char letter) {
    switch (letter) {
    case 'l':
        return LIGHT;
    case 'h':
        return HEAVY;
    case 'd':
        return DOUBLE;
    default:
        return NONE;
    }
}

// How many dashes a dashed line has in its cell; 0 for a solid line.
int dashesOf(char32_t code) {
    if (code >= 0x2504 && code <= 0x2507) return 3;
    if (code >= 0x2508 && code <= 0x250B) return 4;
    if (code >= 0x254C && code <= 0x254F) return 2;
    return 0;
}

bool isArc(char32_t code) {
    return code >= 0x256D && code <= 0x2570;
}

bool isDiagonal(char32_t code) {
    return code >= 0x2571 && code <= 0x2573;
}

// A stretch of whole pixels along one axis: [start, end).
struct Span {
    int start;
    int end;
};

// One axis of the cell, [low, high), and where lines lie across it.
struct Axis {
    int low;
    int high;
    int line;

    Span centred(int width) const {
        const int start = low + (high - low - width) / 2;
        return {start, start + width};
    }
    Span band(Weight weight) const { return centred(weight == HEAVY ? 2 * line : line); }
    // The two lines of a double line: 0 nearer low, 1 nearer high.
    Span rail(int which) const {
        const Span both = centred(3 * line);
        return which == 0 ? Span{both.start, both.start + line} : Span{both.end - line, both.end};
    }
    int middle() const { return (low + high) / 2; }
    // k eighths of the way along, rounded to a pixel.
    int eighth(int k) const { return low + ((high - low) * k + 4) / 8; }
};

// Collects the pieces, each kept within the cell.
class Pieces {
  public:
    Pieces(const PixelCell& cell, CellPiece* out) : bounds(cell), pieces(out) {}

    void rect(float left, float top, float right, float bottom, sf::Uint8 alpha = 255) {
        left = std::max(left, static_cast<float>(bounds.left));
        top = std::max(top, static_cast<float>(bounds.top));
        right = std::min(right, static_cast<float>(bounds.right));
        bottom = std::min(bottom, static_cast<float>(bounds.bottom));
        if (left >= right || top >= bottom) return;
        quad({left, top}, {right, top}, {left, bottom}, {right, bottom}, alpha);
    }
    void quad(sf::Vector2f a, sf::Vector2f b, sf::Vector2f c, sf::Vector2f d,
              sf::Uint8 alpha = 255) {
        if (count < MAX_CELL_PIECES) pieces[count++] = CellPiece{{a, b, c, d}, alpha};
    }
    // A line of a width from a corner of the cell to the opposite one, cut
    // to the cell: six sides, drawn as two quads. Rising goes from the
    // bottom left to the top right.
    void diagonal(bool rising, float width) {
        const auto left = static_cast<float>(bounds.left);
        const auto top = static_cast<float>(bounds.top);
        const auto right = static_cast<float>(bounds.right);
        const auto bottom = static_cast<float>(bounds.bottom);
        const float length = std::hypot(right - left, bottom - top);
        // How far half the width reaches along the edges from a corner.
        const float along_x = std::min(width / 2 * length / (bottom - top), right - left);
        const float along_y = std::min(width / 2 * length / (right - left), bottom - top);
        // The corners the line runs between, and the way from each towards
        // the other along the edges.
        const float from_x = rising ? right : left;
        const float to_x = rising ? left : right;
        const float step_x = rising ? -along_x : along_x;
        const sf::Vector2f a(from_x + step_x, top), b(from_x, top), c(from_x, top + along_y);
        const sf::Vector2f d(to_x - step_x, bottom), e(to_x, bottom), f(to_x, bottom - along_y);
        quad(a, b, f, c);
        quad(f, c, e, d);
    }
    int size() const { return count; }

  private:
    PixelCell bounds;
    CellPiece* pieces;
    int count = 0;
};

// An area of whole pixels, [left, right) x [top, bottom).
struct Area {
    int left;
    int top;
    int right;
    int bottom;
};

// The lines of a box-drawing character, those in line with each other as
// one: a straight line is one piece, not two that meet in the middle. The
// rasteriser's cost goes with the pieces.
class Areas {
  public:
    void add(const Area& area) {
        for (int i = 0; i < count; i++) {
            if (inLine(areas[i], area)) {
                areas[i] = {std::min(areas[i].left, area.left), std::min(areas[i].top, area.top),
                            std::max(areas[i].right, area.right),
                            std::max(areas[i].bottom, area.bottom)};
                return;
            }
        }
        areas[count++] = area;
    }
    void drawInto(Pieces& out) const {
        for (int i = 0; i < count; i++)
            out.rect(areas[i].left, areas[i].top, areas[i].right, areas[i].bottom);
    }

  private:
    // The same across, and touching or overlapping along: one rectangle.
    static bool inLine(const Area& a, const Area& b) {
        const bool vertical = a.left == b.left && a.right == b.right;
        const bool horizontal = a.top == b.top && a.bottom == b.bottom;
        return (vertical && a.top <= b.bottom && b.top <= a.bottom) ||
               (horizontal && a.left <= b.right && b.left <= a.right);
    }

    // Two lines per arm at most.
    Area areas[8];
    int count = 0;
};

// The lines of one box-drawing character in its cell. Each arm runs from
// its edge of the cell towards the middle, where it meets the others:
// single lines reach across the lines they meet, so junctions are filled;
// each line of a double arm stops where it meets the line of a
// neighbouring arm, so double junctions keep their inner corners open.
class BoxLines {
  public:
    BoxLines(const char* arms, const PixelCell& cell, int line)
        : x{cell.left, cell.right, line}, y{cell.top, cell.bottom, line} {
        for (int arm = UP; arm <= LEFT; arm++)
            weight[arm] = weightOf(arms[arm]);
    }

    void draw(Pieces& out) const {
        Areas areas;
        for (int arm = UP; arm <= LEFT; arm++) {
            if (weight[arm] == DOUBLE) {
                for (int rail = 0; rail < 2; rail++)
                    areas.add(piece(arm, across(arm).rail(rail), railStop(arm, rail)));
            } else if (weight[arm] != NONE) {
                areas.add(piece(arm, across(arm).band(weight[arm]), lineStop(arm)));
            }
        }
        areas.drawInto(out);
    }

    // A straight line split into dashes with gaps between, a gap's half at
    // each end of the cell so that dashes keep their rhythm across cells.
    void drawDashes(int dashes, Pieces& out) const {
        const bool vertical_line = weight[UP] != NONE;
        const Axis& along = vertical_line ? y : x;
        const Span width = (vertical_line ? x : y).band(weight[vertical_line ? UP : LEFT]);
        const int length = along.high - along.low;
        for (int i = 0; i < dashes; i++) {
            const int start = along.low + length * i / dashes;
            const int end = along.low + length * (i + 1) / dashes;
            const int gap = std::max(1, (end - start) / 2);
            const Span dash{start + gap / 2, end - (gap - gap / 2)};
            if (vertical_line)
                out.rect(width.start, dash.start, width.end, dash.end);
            else
                out.rect(dash.start, width.start, dash.end, width.end);
        }
    }

    // A rounded corner: a quarter circle from the middle of the cell bending
    // towards its two arms, and straight lines from its ends to the edges.
    void drawArc(Pieces& out) const {
        const Span across_x = x.band(LIGHT);
        const Span across_y = y.band(LIGHT);
        const float middle_x = (across_x.start + across_x.end) / 2.0f;
        const float middle_y = (across_y.start + across_y.end) / 2.0f;
        const float sign_x = weight[RIGHT] != NONE ? 1.0f : -1.0f;
        const float sign_y = weight[DOWN] != NONE ? 1.0f : -1.0f;
        const float edge_x = static_cast<float>(sign_x > 0 ? x.high : x.low);
        const float edge_y = static_cast<float>(sign_y > 0 ? y.high : y.low);
        const float radius = std::min(std::abs(edge_x - middle_x), std::abs(edge_y - middle_y));
        const sf::Vector2f centre(middle_x + sign_x * radius, middle_y + sign_y * radius);

        // From the end on the vertical line to the end on the horizontal one,
        // the short way round.
        const float from = sign_x > 0 ? PI : 0;
        const float to = sign_y > 0 ? 1.5f * PI : 0.5f * PI;
        float turn = to - from;
        if (turn > PI) turn -= 2 * PI;
        if (turn < -PI) turn += 2 * PI;
        const float inner = radius - x.line / 2.0f;
        const float outer = radius + x.line / 2.0f;
        const auto at = [&centre](float angle, float r) {
            return centre + sf::Vector2f(r * std::cos(angle), r * std::sin(angle));
        };
        for (int i = 0; i < ARC_PIECES; i++) {
            const float a = from + turn * i / ARC_PIECES;
            const float b = from + turn * (i + 1) / ARC_PIECES;
            out.quad(at(a, inner), at(a, outer), at(b, inner), at(b, outer));
        }
        const float arc_y = middle_y + sign_y * radius;
        out.rect(across_x.start, std::min(arc_y, edge_y), across_x.end, std::max(arc_y, edge_y));
        const float arc_x = middle_x + sign_x * radius;
        out.rect(std::min(arc_x, edge_x), across_y.start, std::max(arc_x, edge_x), across_y.end);
    }

    // Corner to corner: ╱, ╲ or both.
    void drawDiagonal(char32_t code, Pieces& out) const {
        const auto width = static_cast<float>(x.line);
        if (code != 0x2572) out.diagonal(true, width);
        if (code != 0x2571) out.diagonal(false, width);
    }

  private:
    static bool vertical(int arm) { return arm == UP || arm == DOWN; }
    // Up and left start at the low edge of their axis.
    static bool fromLow(int arm) { return arm == UP || arm == LEFT; }
    static int opposite(int arm) { return (arm + 2) % 4; }
    // The crossing arm on the low side of an arm's axis (left of a vertical
    // arm, above a horizontal one), and on its high side.
    static int lowSide(int arm) { return vertical(arm) ? LEFT : UP; }
    static int highSide(int arm) { return vertical(arm) ? RIGHT : DOWN; }

    const Axis& along(int arm) const { return vertical(arm) ? y : x; }
    const Axis& across(int arm) const { return vertical(arm) ? x : y; }

    // The arm's line over a stretch across it, from its edge to stop.
    Area piece(int arm, Span width, int stop) const {
        const Axis& axis = along(arm);
        const Span length = fromLow(arm) ? Span{axis.low, stop} : Span{stop, axis.high};
        if (vertical(arm)) return {width.start, length.start, width.end, length.end};
        return {length.start, width.start, length.end, width.end};
    }

    // The side of a span the arm reaches when it runs across it.
    static int reach(int arm, Span span) { return fromLow(arm) ? span.end : span.start; }

    // Where one line of a double arm stops: at the line of the crossing arm
    // on its side, else across to the far line of the crossing arm on the
    // other side (an outer corner), else in the middle (a straight line).
    int railStop(int arm, int rail) const {
        const Axis& axis = along(arm);
        const int side = rail == 0 ? lowSide(arm) : highSide(arm);
        const int other = rail == 0 ? highSide(arm) : lowSide(arm);
        const Span nearer = axis.rail(fromLow(arm) ? 0 : 1);
        const Span farther = axis.rail(fromLow(arm) ? 1 : 0);
        if (weight[side] != NONE)
            return reach(arm, weight[side] == DOUBLE ? nearer : axis.band(weight[side]));
        if (weight[other] != NONE)
            return reach(arm, weight[other] == DOUBLE ? farther : axis.band(weight[other]));
        return axis.middle();
    }

    // Where a light or heavy arm stops: across every line it meets, but only
    // to the nearer line of a double pair that it does not cross.
    int lineStop(int arm) const {
        const Axis& axis = along(arm);
        const bool crosses = weight[opposite(arm)] != NONE;
        bool met = false;
        int stop = 0;
        const auto meet = [&](Span span) {
            const int r = reach(arm, span);
            stop = !met ? r : fromLow(arm) ? std::max(stop, r) : std::min(stop, r);
            met = true;
        };
        for (const int side : {lowSide(arm), highSide(arm)}) {
            if (weight[side] == NONE) continue;
            if (weight[side] != DOUBLE) {
                meet(axis.band(weight[side]));
                continue;
            }
            meet(axis.rail(fromLow(arm) ? 0 : 1));
            if (crosses) meet(axis.rail(fromLow(arm) ? 1 : 0));
        }
        if (!met) meet(axis.band(weight[arm]));
        return stop;
    }

    Axis x;
    Axis y;
    Weight weight[4];
};

void drawBlock(char32_t code, const Axis& x, const Axis& y, Pieces& out) {
    // An area in eighths of the cell.
    const auto area = [&](int left, int top, int right, int bottom, sf::Uint8 alpha = 255) {
        out.rect(x.eighth(left), y.eighth(top), x.eighth(right), y.eighth(bottom), alpha);
    };
    if (code == 0x2580) return area(0, 0, 8, 4);             // ▀ upper half
    if (code <= 0x2588) return area(0, 0x2588 - code, 8, 8); // ▁ to █, lower eighths
    if (code <= 0x258F) return area(0, 0, 0x2590 - code, 8); // ▉ to ▏, left eighths
    if (code == 0x2590) return area(4, 0, 8, 8);             // ▐ right half
    // ░ ▒ ▓: a quarter, a half and three quarters of the colour.
    if (code <= 0x2593) return area(0, 0, 8, 8, static_cast<sf::Uint8>(64 * (code - 0x2590)));
    if (code == 0x2594) return area(0, 0, 8, 1); // ▔ upper eighth
    if (code == 0x2595) return area(7, 0, 8, 8); // ▕ right eighth
    // Quadrants one above the other are one piece.
    const int quadrants = QUADRANTS[code - 0x2596];
    Areas areas;
    for (int i = 0; i < 4; i++)
        if (quadrants & 1 << i)
            areas.add({x.eighth(i % 2 * 4), y.eighth(i / 2 * 4), x.eighth(i % 2 * 4 + 4),
                       y.eighth(i / 2 * 4 + 4)});
    areas.drawInto(out);
}

} // namespace

bool isBoxDrawing(char32_t code) {
    return code >= FIRST_BOX && code <= LAST_BLOCK;
}

int boxPieces(char32_t code, const PixelCell& cell, int line, CellPiece* pieces) {
    Pieces out(cell, pieces);
    if (!isBoxDrawing(code)) return 0;
    if (code >= FIRST_BLOCK) {
        drawBlock(code, Axis{cell.left, cell.right, line}, Axis{cell.top, cell.bottom, line}, out);
        return out.size();
    }
    const BoxLines lines(ARMS[code - FIRST_BOX], cell, line);
    if (const int dashes = dashesOf(code))
        lines.drawDashes(dashes, out);
    else if (isArc(code))
        lines.drawArc(out);
    else if (isDiagonal(code))
        lines.drawDiagonal(code, out);
    else
        lines.draw(out);
    return out.size();
}

char boxDrawingLookAlike(char32_t code) {
    if (!isBoxDrawing(code)) return 0;
    if (code >= FIRST_BLOCK) return BLOCK_LOOK_ALIKES[code - FIRST_BLOCK];
    if (code == 0x2571) return '/';
    if (code == 0x2572) return '\\';
    if (code == 0x2573) return 'X';
    const char* arms = ARMS[code - FIRST_BOX];
    const bool vertical = arms[UP] != '.' || arms[DOWN] != '.';
    const bool horizontal = arms[LEFT] != '.' || arms[RIGHT] != '.';
    if (vertical && horizontal) return '+';
    if (vertical) return '|';
    return arms[LEFT] == 'd' || arms[RIGHT] == 'd' ? '=' : '-';
}

int missingGlyphPieces(const PixelCell& cell, int line, CellPiece* pieces) {
    Pieces out(cell, pieces);
    const int width = cell.right - cell.left;
    const int height = cell.bottom - cell.top;
    const int left = cell.left + width / 8;
    const int right = cell.right - width / 8;
    const int top = cell.top + height / 6;
    const int bottom = cell.bottom - height / 6;
    out.rect(left, top, right, top + line);
    out.rect(left, bottom - line, right, bottom);
    out.rect(left, top + line, left + line, bottom - line);
    out.rect(right - line, top + line, right, bottom - line);
    return out.size();
}

} // namespace zv
