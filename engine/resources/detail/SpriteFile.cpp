#include "engine/resources/detail/SpriteFile.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/LogManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/display/Color.h"
#include "engine/text/cellWidth.h"
#include "engine/text/detail/readInt.h"
#include "engine/text/utf8.h"

namespace zv {

namespace {

int line_number = 0;

// How a raw line ended: with a line break, without one at the end of the
// file, or not at all because the file had ended.
enum class LineEnd { BREAK, NO_BREAK, END_OF_FILE };

// One line without its line feed; a trailing carriage return goes too when
// the line is complete. Counts nothing.
LineEnd readRawLine(std::istream& file, std::string& line) {
    std::getline(file, line);
    if (file.good()) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return LineEnd::BREAK;
    }
    return line.empty() ? LineEnd::END_OF_FILE : LineEnd::NO_BREAK;
}

bool belongsTo(const std::string& line, const std::string& key) {
    return line.compare(0, key.size(), key) == 0;
}

// The text after the key and its one separator character.
std::string valueAfter(const std::string& line, const std::string& key) {
    return line.size() > key.size() ? line.substr(key.size() + 1) : std::string();
}

// Takes every line belonging to key out of lines, handing each and its
// value to take in file order.
template <typename Take> void takeMatches(SpriteLines& lines, const std::string& key, Take take) {
    for (auto it = lines.begin(); it != lines.end();) {
        if (!belongsTo(*it, key)) {
            ++it;
            continue;
        }
        take(*it, valueAfter(*it, key));
        it = lines.erase(it);
    }
}

// Whether a width x height frame is above MAX_FRAME_CELLS; both are at
// least 1. Divides rather than multiplies, so it cannot overflow.
bool tooManyCells(int width, int height) {
    return width > MAX_FRAME_CELLS / height;
}

// A sprite with frames slots, or null if it cannot be allocated.
std::unique_ptr<Sprite> newSprite(int frames, int width, int height, int slowdown,
                                  char32_t transparency) {
    std::unique_ptr<Sprite> sprite(new (std::nothrow) Sprite(frames));
    if (!sprite) return nullptr;
    sprite->setWidth(width);
    sprite->setHeight(height);
    sprite->setSlowdown(slowdown);
    sprite->setTransparency(transparency);
    return sprite;
}

void logDimensions(int frames, int width, int height, int slowdown) {
    LogManager& log_manager = LogManager::getInstance();
    log_manager.writeLog(5, "\t      Frames: %d", frames);
    log_manager.writeLog(5, "\t       Width: %d", width);
    log_manager.writeLog(5, "\t      Height: %d", height);
    log_manager.writeLog(5, "\t    Slowdown: %d", slowdown);
}

// A frame's row as read: what the row takes, and which of its problems the
// report kept, so that the reader logs their detailed lines.
struct RowCheck {
    int cells = 0;
    bool has_wide = false;
    bool not_utf8 = false;
    bool too_wide = false;
};

// Checks a row, UTF-8 text, against its frame's width in cells and makes it
// exactly that wide: completed with blanks when shorter (noted: editors take
// trailing blanks away), cut after the last character that fits when wider,
// so that the reading goes on. Reports bytes that are not UTF-8, and a row
// too wide, at the column of the first character beyond the frame: columns
// count characters, as editors do. A character that takes no cell (a
// combining mark) is not drawn: a warning.
RowCheck checkRow(std::string& row, int width, int line, SpriteReport& report) {
    RowCheck check;
    std::string fitted;
    fitted.reserve(row.size());
    int column = 0;
    int fitted_cells = 0;
    int beyond = 0; // the column of the first character the frame has no room for
    char32_t beyond_code = 0;
    bool beyond_at_edge = false;
    bool warned = false;
    bool faulted = false;
    for (std::string_view rest = row; !rest.empty();) {
        const Utf8Char read = readUtf8(rest);
        const std::string_view bytes = rest.substr(0, read.length);
        rest.remove_prefix(read.length);
        column++;
        if (read.fault != Utf8Fault::NONE && !faulted) {
            faulted = true;
            check.not_utf8 = report.addProblem(line, column, "not UTF-8: %s (byte 0x%02x)",
                                               describeUtf8Fault(read.fault),
                                               static_cast<unsigned char>(bytes[0]));
        }
        const int cells = cellWidth(read.code);
        if (cells == 0 && !warned) {
            warned = true;
            report.addWarning(line, column,
                              "%s takes no cell and is not drawn: write the character it marks "
                              "precomposed",
                              codePointName(read.code).c_str());
        }
        check.has_wide = check.has_wide || cells == 2;
        check.cells += cells;
        if (beyond == 0 && fitted_cells + cells > width) {
            beyond = column;
            beyond_code = read.code;
            beyond_at_edge = cells == 2 && fitted_cells == width - 1;
        }
        if (beyond != 0) continue;
        fitted.append(bytes);
        fitted_cells += cells;
    }
    if (beyond != 0) {
        check.too_wide =
            beyond_at_edge
                ? report.addProblem(line, beyond,
                                    "'%s' takes two cells and starts in the frame's last column",
                                    toUtf8(beyond_code).c_str())
            : check.has_wide
                ? report.addProblem(line, beyond,
                                    "line takes %d cells, the frame is %d wide (a wide "
                                    "character takes two)",
                                    check.cells, width)
                : report.addProblem(line, beyond, "line is %d characters, the frame is %d wide",
                                    check.cells, width);
    }
    if (check.cells < width) report.notePadded(line);
    fitted.append(static_cast<std::size_t>(width - fitted_cells), ' ');
    row = std::move(fitted);
    return check;
}

// ---- Simple format ----

struct SimpleHeader {
    int frames = 0;
    int width = 0;
    int height = 0;
    int slowdown = 0;
    Color color = WHITE;
    // Frames, width and height are usable: the rows can be read.
    bool sized = true;
};

// The next header line; false after reporting that it is missing (an empty
// line, or the end of the file), which ends the reading.
bool readSimpleHeaderLine(std::istream& file, const char* missing, const char* what,
                          SpriteReport& report, std::string& line) {
    line = getLine(file);
    if (!line.empty()) {
        LogManager::getInstance().writeLog(20, "\tLine %2d: '%s'", line_number, line.c_str());
        return true;
    }
    // An empty line was counted; the end of the file was not.
    const int at = file.good() ? line_number : line_number + 1;
    if (report.addProblem(at, 1, "missing %s", what)) {
        LogManager::getInstance().writeLog(
            "RM::loadSimpleSprite(): Error! Unexpected end of file.");
        LogManager::getInstance().writeLog("%s", missing);
    }
    return false;
}

bool readSimpleFrameCount(std::istream& file, SimpleHeader& header, SpriteReport& report) {
    std::string line;
    if (!readSimpleHeaderLine(file, "\tMissing frames (an integer).", "frame count (a number)",
                              report, line))
        return false;
    LogManager& log_manager = LogManager::getInstance();
    header.frames = readInt(line);
    if (header.frames <= 0) {
        header.sized = false;
        if (report.addProblem(line_number, 1, "frame count must be 1 to %d, not '%s'",
                              MAX_SPRITE_FRAMES, quoteFileText(line).c_str()))
            log_manager.writeLog("RM::loadSimpleSprite(): Error line %d! Number of frames is %d.",
                                 line_number, header.frames);
    } else if (header.frames > MAX_SPRITE_FRAMES) {
        header.sized = false;
        if (report.addProblem(line_number, 1, "frame count must be 1 to %d, not '%s'",
                              MAX_SPRITE_FRAMES, quoteFileText(line).c_str()))
            log_manager.writeLog(
                "RM::loadSimpleSprite(): Error line %d! Number of frames is %d (max is %d).",
                line_number, header.frames, MAX_SPRITE_FRAMES);
    }
    return true;
}

bool readSimpleSize(std::istream& file, SimpleHeader& header, SpriteReport& report) {
    LogManager& log_manager = LogManager::getInstance();
    std::string line;
    if (!readSimpleHeaderLine(file, "\tMissing width (an integer).", "width (a number)", report,
                              line))
        return false;
    header.width = readInt(line);
    if (header.width <= 0) {
        header.sized = false;
        if (report.addProblem(line_number, 1, "width must be a number above 0, not '%s'",
                              quoteFileText(line).c_str()))
            log_manager.writeLog("RM::loadSimpleSprite(): Error line %d! Width is '%s'.",
                                 line_number, line.c_str());
    }

    if (!readSimpleHeaderLine(file, "\tMissing height (an integer).", "height (a number)", report,
                              line))
        return false;
    header.height = readInt(line);
    if (header.height <= 0) {
        header.sized = false;
        if (report.addProblem(line_number, 1, "height must be a number above 0, not '%s'",
                              quoteFileText(line).c_str()))
            log_manager.writeLog("RM::loadSimpleSprite(): Error line %d! Height is '%s'.",
                                 line_number, line.c_str());
    } else if (header.width > 0 && tooManyCells(header.width, header.height)) {
        header.sized = false;
        if (report.addProblem(line_number, 1, "frame size %d x %d is above the maximum of %d cells",
                              header.width, header.height, MAX_FRAME_CELLS))
            log_manager.writeLog("RM::loadSimpleSprite(): Error line %d! Frame size %d x %d is "
                                 "above the maximum of %d cells.",
                                 line_number, header.width, header.height, MAX_FRAME_CELLS);
    }
    return true;
}

bool readSimpleLook(std::istream& file, SimpleHeader& header, SpriteReport& report) {
    LogManager& log_manager = LogManager::getInstance();
    std::string line;
    if (!readSimpleHeaderLine(file, "\tMissing slowdown (an integer).", "slowdown (a number)",
                              report, line))
        return false;
    header.slowdown = readInt(line);
    if (header.slowdown < 0 &&
        report.addProblem(line_number, 1, "slowdown must be a number from 0 up, not '%s'",
                          quoteFileText(line).c_str()))
        log_manager.writeLog("RM::loadSimpleSprite(): Error line %d! Slowdown is '%s'.",
                             line_number, line.c_str());

    if (!readSimpleHeaderLine(file, "\tMissing color (a string).", "color (a word)", report, line))
        return false;
    if (!colorFromWord(line, header.color) &&
        report.addProblem(line_number, 1,
                          "unknown color '%s': use black, red, green, yellow, blue, magenta, "
                          "cyan or white",
                          quoteFileText(line).c_str())) {
        log_manager.writeLog("RM::loadSimpleSprite(): Error line %d! Unrecognized color '%s'.",
                             line_number, line.c_str());
        log_manager.writeLog("  Valid colors are: black, red, green, yellow,");
        log_manager.writeLog("                    blue, magenta, cyan or white.");
    }
    return true;
}

// Reads frame f's rows and adds the frame to the sprite. False when the file
// ends before them: nothing more can be read.
bool readSimpleFrame(std::istream& file, Sprite& sprite, int f, const SimpleHeader& header,
                     SpriteReport& report) {
    LogManager& log_manager = LogManager::getInstance();
    std::string frame_str;
    for (int row = 1; row <= header.height; row++) {
        std::string line;
        const LineEnd end = readRawLine(file, line);
        if (end != LineEnd::BREAK) {
            const bool kept =
                end == LineEnd::END_OF_FILE
                    ? report.addProblem(line_number + 1, 1,
                                        "the file ends before row %d of frame %d (of %d)", row,
                                        f + 1, header.frames)
                    : report.addProblem(line_number + 1, static_cast<int>(line.size()) + 1,
                                        "the file ends without a line break after this row");
            if (kept) {
                log_manager.writeLog("getLine(): Error! Unexpected end of file.");
                log_manager.writeLog("RM::loadSimpleSprite(): Error! Unexpected end of file.");
                log_manager.writeLog("\tReading frame %d of %d, row %d of %d.", f + 1,
                                     header.frames, row, header.height);
            }
            return false;
        }
        line_number++;
        const std::string as_read = line;
        const RowCheck check = checkRow(line, header.width, line_number, report);
        if (check.not_utf8)
            log_manager.writeLog("RM::loadSimpleSprite(): Error line %d! Not UTF-8: '%s'.",
                                 line_number, as_read.c_str());
        if (check.too_wide) {
            log_manager.writeLog("RM::loadSimpleSprite(): Error line %d!", line_number);
            log_manager.writeLog("\tLine %2d: '%s'", line_number, as_read.c_str());
            log_manager.writeLog("\tWidth is %d, expected %d.", check.cells, header.width);
        }
        log_manager.writeLog(20, "\tLine %2d: '%s'", line_number, line.c_str());
        frame_str += line;
    }
    if (sprite.addFrame(Frame(header.width, header.height, std::move(frame_str))) != 0) {
        log_manager.writeLog("RM::loadSimpleSprite(): Error! Cannot add Frame.");
        log_manager.writeLog("\tFramecount is %d, max is %d.", sprite.getFrameCount() + 1,
                             header.frames);
        report.addProblem(line_number, 1, "frame %d does not fit the sprite", f + 1);
        return false;
    }
    return true;
}

// The simple format ends right after the last row's line break; even one
// empty line more is extra data.
void checkSimpleEnd(std::istream& file, SpriteReport& report) {
    std::string line;
    std::getline(file, line);
    line_number++;
    if (file.eof() && line.empty()) return;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!report.addProblem(line_number, 1,
                           "more lines after the last frame: the file must end with its last row"))
        return;
    LogManager::getInstance().writeLog("RM::loadSimpleSprite(): Error line %d!", line_number);
    LogManager::getInstance().writeLog("\tExtra file data: '%s'", line.c_str());
}

// ---- Sectioned format ----

// A section's lines, and the file line of the first of them. Not read when
// its tags were not where they belong; a read section may be empty.
struct Section {
    SpriteLines lines;
    int first_line = 0;
    bool read = false;
};

// readData(), reporting what it finds wrong. In the body an empty line is a
// row whose blanks an editor took away; elsewhere it ends the section.
Section readSection(std::istream& file, const std::string& tag, bool blank_rows,
                    SpriteReport& report) {
    LogManager& log_manager = LogManager::getInstance();
    const std::string begin_tag = "<" + tag + ">";
    const std::string end_tag = "</" + tag + ">";
    std::string line = getLine(file);
    if (line != begin_tag) {
        const bool ended = line.empty() && !file.good();
        const bool kept =
            ended ? report.addProblem(line_number + 1, 1, "the file ends where '%s' should be",
                                      begin_tag.c_str())
                  : report.addProblem(line_number, 1, "expected '%s', not '%s'", begin_tag.c_str(),
                                      quoteFileText(line).c_str());
        if (kept)
            log_manager.writeLog("readData(): Error line %d! Expected '%s', have '%s'.",
                                 line_number, begin_tag.c_str(), line.c_str());
        return {};
    }
    Section section;
    section.first_line = line_number + 1;
    for (line = getLine(file); line != end_tag; line = getLine(file)) {
        if (line.empty() && !(blank_rows && file.good())) {
            const bool kept =
                file.good()
                    ? report.addProblem(line_number, 1, "empty line before '%s'", end_tag.c_str())
                    : report.addProblem(line_number + 1, 1, "the file ends before '%s'",
                                        end_tag.c_str());
            if (kept)
                log_manager.writeLog("readData(): Error! Never encountered '%s'.", end_tag.c_str());
            return {};
        }
        section.lines.push_back(std::move(line));
    }
    section.read = true;
    return section;
}

// The file line of the last line of the section belonging to key, which is
// the one matchLine takes; 0 when none does.
int lineOfKey(const std::vector<std::string>& lines, int first_line, const std::string& key) {
    for (std::size_t i = lines.size(); i-- > 0;)
        if (belongsTo(lines[i], key)) return first_line + static_cast<int>(i);
    return 0;
}

// Lines no key took are reported; they never fail a sprite.
void warnUnused(const SpriteLines& lines, const char* heading) {
    if (lines.empty()) return;
    LogManager& log_manager = LogManager::getInstance();
    log_manager.writeLog(1, "%s", heading);
    for (const std::string& line : lines)
        log_manager.writeLog(1, "\t'%s'", line.c_str());
}

// The same for the report, with their lines: a misspelt key is a line
// that belongs to no key.
void reportUnused(const std::vector<std::string>& lines, int first_line,
                  std::initializer_list<const char*> keys, const char* section,
                  SpriteReport& report) {
    for (std::size_t i = 0; i < lines.size(); i++) {
        const bool used = std::any_of(keys.begin(), keys.end(), [&lines, i](const char* key) {
            return belongsTo(lines[i], key);
        });
        if (!used)
            report.addWarning(first_line + static_cast<int>(i), 1, "unused %s line '%s'", section,
                              quoteFileText(lines[i]).c_str());
    }
}

struct RobustHeader {
    int frames = 0;
    int width = 0;
    int height = 0;
    int slowdown = 0;
    std::string color;
    char32_t transparency = 0;
    // The file lines of the size and colour keys, for the report.
    int color_line = 0;
    // Frames, width and height are usable: the frames can be read.
    bool sized = true;
};

// A required header number, which must lie in [1, max].
bool matchRequired(SpriteLines& lines, const std::vector<std::string>& original, int first_line,
                   int end_line, const char* key, int max, int& value, SpriteReport& report) {
    LogManager& log_manager = LogManager::getInstance();
    value = matchLineInt(lines, key);
    if (value == -1) {
        if (report.addProblem(end_line, 1, "missing '%s' in the header", key))
            log_manager.writeLog("RM::loadRobustSprite(): Error! Missing '%s' in header.", key);
        return false;
    }
    if (value < 1 || value > max) {
        const int line = lineOfKey(original, first_line, key);
        const std::string& text = original[static_cast<std::size_t>(line - first_line)];
        if (report.addProblem(line, static_cast<int>(std::string(key).size()) + 2,
                              "%s must be 1 to %d, not '%s'", key, max,
                              quoteFileText(valueAfter(text, key)).c_str()))
            log_manager.writeLog(
                "RM::loadRobustSprite(): Error! Header '%s' is %d, out of range [1,%d].", key,
                value, max);
        return false;
    }
    return true;
}

void matchRobustSize(SpriteLines& lines, const Section& section, int end_line, RobustHeader& header,
                     SpriteReport& report) {
    const std::vector<std::string> original(section.lines.begin(), section.lines.end());
    const int first = section.first_line;
    // Each is looked at, so that every missing key is reported.
    const bool frames = matchRequired(lines, original, first, end_line, "frames", MAX_SPRITE_FRAMES,
                                      header.frames, report);
    const bool width = matchRequired(lines, original, first, end_line, "width", MAX_FRAME_CELLS,
                                     header.width, report);
    const bool height = matchRequired(lines, original, first, end_line, "height", MAX_FRAME_CELLS,
                                      header.height, report);
    header.sized = frames && width && height;
    header.color_line = lineOfKey(original, first, "color");
    if (!width || !height || !tooManyCells(header.width, header.height)) return;
    header.sized = false;
    if (report.addProblem(lineOfKey(original, first, "height"), 1,
                          "frame size %d x %d is above the maximum of %d cells", header.width,
                          header.height, MAX_FRAME_CELLS))
        LogManager::getInstance().writeLog(
            "RM::loadRobustSprite(): Error! Frame size %d x %d is above the maximum of %d cells.",
            header.width, header.height, MAX_FRAME_CELLS);
}

// The transparency value's first character; bytes that are not UTF-8 there
// are a problem.
char32_t transparencyOf(const std::string& value, int line, SpriteReport& report) {
    if (value.empty()) return 0;
    const Utf8Char first = readUtf8(value);
    if (first.fault != Utf8Fault::NONE &&
        report.addProblem(line, static_cast<int>(sizeof "transparency") + 1, // after the blank
                          "transparency is not UTF-8: %s (byte 0x%02x)",
                          describeUtf8Fault(first.fault), static_cast<unsigned char>(value[0])))
        LogManager::getInstance().writeLog(
            "RM::loadRobustSprite(): Error! Transparency '%s' is not UTF-8.", value.c_str());
    return first.code;
}

// Optional keys: absent ones get their defaults after a level-5 note.
void matchRobustLook(SpriteLines& lines, int transparency_line, RobustHeader& header,
                     SpriteReport& report) {
    LogManager& log_manager = LogManager::getInstance();
    header.color = matchLineStr(lines, "color");
    if (header.color.empty()) {
        log_manager.writeLog(5, "RM::loadRobustSprite(): Warning! No '%s' in header.", "color");
        header.color = "default";
    }
    const std::string transparency = matchLineStr(lines, "transparency");
    if (transparency.empty())
        log_manager.writeLog(5, "RM::loadRobustSprite(): Note! No '%s' in header.", "transparency");
    header.transparency = transparencyOf(transparency, transparency_line, report);
    header.slowdown = matchLineInt(lines, "slowdown");
    if (header.slowdown == -1) {
        log_manager.writeLog(5, "RM::loadRobustSprite(): Note! No '%s' in header.", "slowdown");
        header.slowdown = 0;
    }
}

// False when there is no header to go on with.
bool readRobustHeader(std::istream& file, RobustHeader& header, SpriteReport& report) {
    const Section section = readSection(file, "HEADER", false, report);
    if (!section.read) return false;
    if (section.lines.empty()) {
        report.addProblem(line_number, 1,
                          "empty header: 'frames', 'width' and 'height' belong here");
        return false;
    }
    LogManager& log_manager = LogManager::getInstance();
    log_manager.writeLog(20, "\tAfter reading header: line number is '%d'", line_number);
    SpriteLines lines = section.lines;
    matchRobustSize(lines, section, line_number, header, report);
    matchRobustLook(
        lines,
        lineOfKey({section.lines.begin(), section.lines.end()}, section.first_line, "transparency"),
        header, report);
    warnUnused(lines, "RM::loadRobustSprite(): Warning! Unused HEADER lines:");
    reportUnused({section.lines.begin(), section.lines.end()}, section.first_line,
                 {"frames", "width", "height", "color", "transparency", "slowdown"}, "header",
                 report);

    logDimensions(header.frames, header.width, header.height, header.slowdown);
    if (header.transparency != 0)
        log_manager.writeLog(5, "\tTransparency: %s", toUtf8(header.transparency).c_str());
    else
        log_manager.writeLog(5, "\tTransparency: (none)");
    return true;
}

// "#rrggbb": six hexadecimal digits.
bool customColor(const std::string& word, sf::Color& rgb) {
    if (word.size() != 7 || word[0] != '#') return false;
    unsigned int bytes[3];
    for (int i = 0; i < 3; i++) {
        const std::string pair = word.substr(1 + 2 * i, 2);
        if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        bytes[i] = static_cast<unsigned int>(std::stoul(pair, nullptr, 16));
    }
    rgb = sf::Color(static_cast<sf::Uint8>(bytes[0]), static_cast<sf::Uint8>(bytes[1]),
                    static_cast<sf::Uint8>(bytes[2]));
    return true;
}

// The colour words of the simple format, "default" for white, or "#rrggbb"
// for a colour of the sprite's own (CUSTOM).
bool readRobustColor(const RobustHeader& header, Color& color, sf::Color& rgb,
                     SpriteReport& report) {
    color = WHITE;
    if (header.color == "default" || colorFromWord(header.color, color)) return true;
    if (customColor(header.color, rgb)) {
        color = CUSTOM;
        return true;
    }
    if (report.addProblem(header.color_line, 7,
                          "unknown color '%s': use black, red, green, yellow, blue, magenta, "
                          "cyan, white, default or #rrggbb",
                          quoteFileText(header.color).c_str())) {
        LogManager& log_manager = LogManager::getInstance();
        log_manager.writeLog("RM::loadRobustSprite(): Error! Unrecognized color '%s'.",
                             header.color.c_str());
        log_manager.writeLog("  Valid colors are: black, red, green, yellow,");
        log_manager.writeLog("                    blue, magenta, cyan and white.");
    }
    return false;
}

void setColor(Sprite& sprite, Color color, sf::Color rgb) {
    if (color == CUSTOM)
        sprite.setCustomColor(rgb);
    else
        sprite.setColor(color);
    LogManager::getInstance().writeLog(5, "\t       Color: %s", colorToString(color).c_str());
}

// Where the body is being read: the numbering the log has always used for
// frame rows (log_start, which does not count the "end" lines), and the
// file's own line of the body's first line left.
struct BodyPlace {
    int log_start = 0;
    int file_line = 0;
};

// readFrame(), reporting what it finds wrong. A row too long is reported and
// cut, so the frames after it are still read; the empty frame when the
// frames cannot be told apart any more.
Frame takeFrame(SpriteLines& body, int width, int height, BodyPlace& place, SpriteReport& report) {
    LogManager& log_manager = LogManager::getInstance();
    int n = place.log_start;
    std::string frame_str;
    for (int row = 0; row < height; row++) {
        n++;
        if (body.empty()) {
            if (report.addProblem(place.file_line, 1,
                                  "'</BODY>' comes before row %d of the frame's %d", row + 1,
                                  height))
                log_manager.writeLog("\tError! Line %d: No more frame data before 'end'.", n);
            return Frame();
        }
        std::string line = std::move(body.front());
        body.pop_front();
        log_manager.writeLog(20, "\tLine %2d: '%s'", n, line.c_str());
        const std::string as_read = line;
        const RowCheck check = checkRow(line, width, place.file_line, report);
        if (check.not_utf8)
            log_manager.writeLog("\tError! Line %d: Not UTF-8: '%s'.", n, as_read.c_str());
        if (check.too_wide) {
            log_manager.writeLog("\tError! Line %d: Line length is %d (frame width is %d).", n,
                                 check.cells, width);
            log_manager.writeLog("\tLine %d: '%s'", n, as_read.c_str());
        }
        place.file_line++;
        frame_str += line;
    }
    n++;
    if (body.empty()) {
        if (report.addProblem(place.file_line, 1, "'</BODY>' comes before the frame's 'end'"))
            log_manager.writeLog("\tError! Line %d: No more frame data before 'end'.", n);
        return Frame();
    }
    if (body.front() != "end") {
        // The section has been read whole: line_number stands at its end.
        if (report.addProblem(place.file_line, 1,
                              "expected 'end' after the frame's last row, not '%s'",
                              quoteFileText(body.front()).c_str())) {
            log_manager.writeLog("\tError! Line %d: Expected '%s'.", line_number, "end");
            log_manager.writeLog("\tLine %d: '%s'", n, body.front().c_str());
        }
        return Frame();
    }
    body.pop_front();
    place.file_line++;
    return Frame(width, height, std::move(frame_str));
}

// Adds every frame of the body to the sprite; body_start is the line
// number before "<BODY>". The body must hold exactly the frames announced.
void addRobustFrames(Section& body, Sprite& sprite, const RobustHeader& header, int body_start,
                     SpriteReport& report) {
    LogManager& log_manager = LogManager::getInstance();
    BodyPlace place{0, body.first_line};
    for (int i = 0; i < header.frames; i++) {
        // The established numbering: it skips the "end" lines, so it is one
        // past the file's line in frame 0 and falls behind from frame 2 on.
        place.log_start = body_start + 2 + i * header.height;
        Frame frame = takeFrame(body.lines, header.width, header.height, place, report);
        if (frame.getString().empty()) {
            log_manager.writeLog("RM::loadRobustSprite(): Error! No frame data to add.");
            return;
        }
        if (sprite.addFrame(std::move(frame)) != 0) {
            log_manager.writeLog("RM::loadRobustSprite(): Error! Cannot add Frame.");
            log_manager.writeLog("\tFramecount is %d, max is %d", sprite.getFrameCount() + 1,
                                 header.frames);
            report.addProblem(place.file_line, 1, "frame %d does not fit the sprite", i + 1);
            return;
        }
    }
    if (body.lines.empty()) return;
    if (!report.addProblem(place.file_line, 1, "more lines in the body than %d frames of %d rows",
                           header.frames, header.height))
        return;
    log_manager.writeLog(1, "RM::loadRobustSprite(): Error! Extra BODY:");
    for (const std::string& line : body.lines) {
        log_manager.writeLog("\tLine %d: %s", line_number, line.c_str());
        line_number++;
    }
}

void readRobustFooter(std::istream& file, SpriteReport& report) {
    const Section section = readSection(file, "FOOTER", false, report);
    if (!section.read) return;
    reportUnused({section.lines.begin(), section.lines.end()}, section.first_line, {"version"},
                 "footer", report);
    SpriteLines lines = section.lines;
    if (!matchLineStr(lines, "version").empty()) {
        warnUnused(lines, "RM::loadRobustSprite(): Warning! Unused FOOTER lines:");
        return;
    }
    if (report.addProblem(line_number, 1, "missing 'version' in the footer"))
        LogManager::getInstance().writeLog(
            "RM::loadRobustSprite(): Error! Missing '%s' in FOOTER (line %d).", "version",
            line_number);
}

// The reader for the file's first line, or null for an unknown format.
using SpriteReader = std::unique_ptr<Sprite> (*)(std::istream&, SpriteReport&);

SpriteReader chooseReader(const std::string& first_line) {
    LogManager& log_manager = LogManager::getInstance();
    if (first_line == "<HEADER>") {
        log_manager.writeLog(1, "RM::loadSprite(): assuming robust sprite file format.");
        return loadRobustSprite;
    }
    if (readInt(first_line) > 0) {
        log_manager.writeLog(1, "RM::loadSprite(): assuming simple sprite file format.");
        return loadSimpleSprite;
    }
    return nullptr;
}

} // namespace

int getLineNumber() {
    return line_number;
}

void resetLineNumber() {
    line_number = 0;
}

bool openSpriteFile(const std::string& filename, std::ifstream& file, SpriteReport& report) {
    if (!platform::isIrregularFile(filename)) file.open(filename, std::ios::binary);
    if (file.is_open()) return true;
    LogManager::getInstance().writeLog("RM::loadSprite(): Error! Cannot open file '%s'.",
                                       filename.c_str());
    report.addProblem(0, 0, "cannot open the file");
    return false;
}

std::unique_ptr<Sprite> readSpriteFile(std::istream& file, SpriteReport& report) {
    LogManager& log_manager = LogManager::getInstance();
    resetLineNumber();
    const std::string first_line = getLine(file, false);
    file.clear();
    file.seekg(0);
    const SpriteReader read = chooseReader(first_line);
    if (!read) {
        log_manager.writeLog("RM::loadSprite(): Error! Unknown sprite file format.");
        log_manager.writeLog("RM::loadSprite(): First line is '%s'.", first_line.c_str());
        report.addProblem(1, 1,
                          "no sprite file: the first line is neither '<HEADER>' nor a frame "
                          "count");
        return nullptr;
    }
    std::unique_ptr<Sprite> sprite = read(file, report);
    if (sprite && report.getPaddedRows() > 0)
        log_manager.writeLog("RM::loadSprite(): Note! Rows shorter than the frame were completed "
                             "with blanks: %d, the first on line %d.",
                             report.getPaddedRows(), report.getFirstPaddedLine());
    return sprite;
}

std::unique_ptr<Sprite> readSpriteFile(const std::string& filename, SpriteReport& report) {
    std::ifstream file;
    if (!openSpriteFile(filename, file, report)) return nullptr;
    return readSpriteFile(file, report);
}

std::string getLine(std::istream& file, bool count) {
    std::string line;
    if (readRawLine(file, line) != LineEnd::BREAK) {
        LogManager::getInstance().writeLog("getLine(): Error! Unexpected end of file.");
        return std::string();
    }
    if (count) line_number++;
    return line;
}

SpriteLines readData(std::istream& file, const std::string& tag) {
    SpriteReport report;
    return readSection(file, tag, false, report).lines;
}

int matchLineInt(SpriteLines& lines, const std::string& key) {
    int value = -1;
    takeMatches(lines, key, [&value](const std::string& line, const std::string& text) {
        if (value != -1)
            LogManager::getInstance().writeLog(
                1, "matchLineInt(): Warning! '%s' matches multiple lines.", line.c_str());
        value = readInt(text);
    });
    return value;
}

std::string matchLineStr(SpriteLines& lines, const std::string& key) {
    std::string value;
    takeMatches(lines, key, [&value](const std::string& line, const std::string& text) {
        if (!value.empty())
            LogManager::getInstance().writeLog(
                1, "matchLineStr(): Warning! '%s' matches multiple lines.", line.c_str());
        value = text;
    });
    return value;
}

Frame readFrame(SpriteLines& body, int width, int height, int start_line) {
    SpriteReport report;
    BodyPlace place{start_line, start_line + 1};
    Frame frame = takeFrame(body, width, height, place, report);
    // A row cut to fit still fails the frame.
    return report.hasProblems() ? Frame() : frame;
}

std::unique_ptr<Sprite> loadSimpleSprite(std::istream& file, SpriteReport& report) {
    SimpleHeader header;
    if (!readSimpleFrameCount(file, header, report) || !readSimpleSize(file, header, report) ||
        !readSimpleLook(file, header, report) || !header.sized)
        return nullptr;
    logDimensions(header.frames, header.width, header.height, header.slowdown);
    LogManager& log_manager = LogManager::getInstance();
    log_manager.writeLog(5, "\t       Color: %s", colorToString(header.color).c_str());

    std::unique_ptr<Sprite> sprite =
        newSprite(header.frames, header.width, header.height, header.slowdown, 0);
    if (!sprite) {
        log_manager.writeLog("RM::loadSimpleSprite(): Error! Unable to create Sprite.");
        report.addProblem(line_number, 1, "no memory for the sprite");
        return nullptr;
    }
    sprite->setColor(header.color);
    for (int f = 0; f < header.frames; f++) {
        log_manager.writeLog(15, "RM::loadSimpleSprite(): Reading frame %d of %d.", f,
                             header.frames);
        if (!readSimpleFrame(file, *sprite, f, header, report)) return nullptr;
    }
    checkSimpleEnd(file, report);
    if (report.hasProblems()) return nullptr;
    return sprite;
}

std::unique_ptr<Sprite> loadRobustSprite(std::istream& file, SpriteReport& report) {
    RobustHeader header;
    if (!readRobustHeader(file, header, report)) return nullptr;

    const int body_start = line_number;
    Section body = readSection(file, "BODY", true, report);
    if (!body.read) return nullptr;
    if (body.lines.empty()) {
        report.addProblem(line_number, 1, "empty body: the frames belong here");
        return nullptr;
    }
    LogManager& log_manager = LogManager::getInstance();
    log_manager.writeLog(20, "\tAfter reading body: line number is '%d'", line_number);

    // Without a usable size the frames cannot be read, but the rest can.
    std::unique_ptr<Sprite> sprite;
    if (header.sized) {
        sprite = newSprite(header.frames, header.width, header.height, header.slowdown,
                           header.transparency);
        if (!sprite) {
            log_manager.writeLog("RM::loadRobustSprite(): Error! Unable to create Sprite.");
            report.addProblem(line_number, 1, "no memory for the sprite");
            return nullptr;
        }
    }
    Color color = WHITE;
    sf::Color rgb;
    if (readRobustColor(header, color, rgb, report) && sprite) setColor(*sprite, color, rgb);
    if (sprite) addRobustFrames(body, *sprite, header, body_start, report);
    readRobustFooter(file, report);
    if (report.hasProblems()) return nullptr;
    return sprite;
}

} // namespace zv
