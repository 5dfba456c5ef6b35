/*
 * Turns a text file into a Sprite, in either of two layouts. loadSimpleSprite() reads straight
 * down the stream: five header lines, then the rows of each frame, then nothing more.
 * loadRobustSprite() collects whole tagged sections with readData() and then takes lines out of
 * them, so that what is left over is what no step asked for. Both go through getLine(), which
 * returns the empty string at the end of the file, and both count lines in one shared counter,
 * which must be reset before each file. On a problem they return null, which also frees the
 * unfinished sprite.
 */
#include "engine/resources/SpriteFile.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

#include "engine/core/LogManager.h"
#include "engine/display/Color.h"
#include "engine/text/readInt.h"

namespace zv {

namespace {

// Lines counted so far in the current file, for messages. One counter serves all loads, so files
// must be read one after another, each after a resetLineNumber().
int line_number = 0;

// Files with Windows line ends can keep a '\r' after std::getline(), which would make each row one
// character too wide and stop tags from matching.
void removeCarriageReturn(std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
}

bool belongsTo(const std::string& line, const std::string& key) {
    // A line shorter than the key compares unequal, so no length check is needed. Only the start
    // is compared: "color" takes every line that begins with it.
    return line.compare(0, key.size(), key) == 0;
}

// The text after the key and its one separator character.
std::string valueAfter(const std::string& line, const std::string& key) {
    // "color red" gives "red": the 5 letters of the key and 1 separator, whatever that character
    // is, are dropped. A line that is just the key gives the empty string; the size test keeps
    // substr() from throwing on it.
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
        // The line must be handed over before erase() destroys it; erase() then gives the next
        // position, since the old iterator is dead.
        take(*it, valueAfter(*it, key));
        it = lines.erase(it);
    }
}

// Whether a width x height frame is above MAX_FRAME_CELLS; both are at
// least 1. Divides rather than multiplies, so it cannot overflow.
bool tooManyCells(int width, int height) {
    // If the limit were 100, height 30 would give 100 / 30 = 3: width 3 passes with 90 cells,
    // width 4 would need 120 and is refused.
    return width > MAX_FRAME_CELLS / height;
}

// A sprite with frames slots, or null if it cannot be allocated.
std::unique_ptr<Sprite> newSprite(int frames, int width, int height, int slowdown,
                                  char transparency) {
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

// ---- Simple format ----

struct SimpleHeader {
    int frames = 0;
    int width = 0;
    int height = 0;
    int slowdown = 0;
    Color color = WHITE;
};

// The next header line, or the empty string after logging what is missing.
std::string readSimpleHeaderLine(std::istream& file, const char* missing) {
    // The header can have no blank lines: one reads the same as the end of the file, and the text
    // in missing names the field that was due.
    std::string line = getLine(file);
    if (line.empty()) {
        LogManager::getInstance().writeLog(
            "RM::loadSimpleSprite(): Error! Unexpected end of file.");
        LogManager::getInstance().writeLog("%s", missing);
        return line;
    }
    LogManager::getInstance().writeLog(20, "\tLine %2d: '%s'", line_number, line.c_str());
    return line;
}

// Reads frames, width and height in that fixed order, as the format has no keys. Each is checked
// before the next is read, so the line number in a message still points at the bad line.
bool readSimpleSize(std::istream& file, SimpleHeader& header) {
    LogManager& log_manager = LogManager::getInstance();
    std::string line = readSimpleHeaderLine(file, "\tMissing frames (an integer).");
    if (line.empty()) return false;
    header.frames = readInt(line);
    if (header.frames <= 0) {
        log_manager.writeLog("RM::loadSimpleSprite(): Error line %d! Number of frames is %d.",
                             line_number, header.frames);
        return false;
    }
    if (header.frames > MAX_SPRITE_FRAMES) {
        log_manager.writeLog(
            "RM::loadSimpleSprite(): Error line %d! Number of frames is %d (max is %d).",
            line_number, header.frames, MAX_SPRITE_FRAMES);
        return false;
    }

    line = readSimpleHeaderLine(file, "\tMissing width (an integer).");
    if (line.empty()) return false;
    header.width = readInt(line);
    if (header.width <= 0) {
        log_manager.writeLog("RM::loadSimpleSprite(): Error line %d! Width is '%s'.", line_number,
                             line.c_str());
        return false;
    }

    line = readSimpleHeaderLine(file, "\tMissing height (an integer).");
    if (line.empty()) return false;
    header.height = readInt(line);
    if (header.height <= 0) {
        log_manager.writeLog("RM::loadSimpleSprite(): Error line %d! Height is '%s'.", line_number,
                             line.c_str());
        return false;
    }
    if (tooManyCells(header.width, header.height)) {
        log_manager.writeLog(
            "RM::loadSimpleSprite(): Error line %d! Frame size %d x %d is above the maximum of %d "
            "cells.",
            line_number, header.width, header.height, MAX_FRAME_CELLS);
        return false;
    }
    return true;
}

bool readSimpleLook(std::istream& file, SimpleHeader& header) {
    LogManager& log_manager = LogManager::getInstance();
    std::string line = readSimpleHeaderLine(file, "\tMissing slowdown (an integer).");
    if (line.empty()) return false;
    header.slowdown = readInt(line);
    if (header.slowdown < 0) {
        log_manager.writeLog("RM::loadSimpleSprite(): Error line %d! Slowdown is '%s'.",
                             line_number, line.c_str());
        return false;
    }

    line = readSimpleHeaderLine(file, "\tMissing color (a string).");
    if (line.empty()) return false;
    if (!colorFromWord(line, header.color)) {
        log_manager.writeLog("RM::loadSimpleSprite(): Error line %d! Unrecognized color '%s'.",
                             line_number, line.c_str());
        log_manager.writeLog("  Valid colors are: black, red, green, yellow,");
        log_manager.writeLog("                    blue, magenta, cyan or white.");
        return false;
    }
    return true;
}

// Reads frame f's rows and adds the frame to the sprite.
bool readSimpleFrame(std::istream& file, Sprite& sprite, int f, const SimpleHeader& header) {
    LogManager& log_manager = LogManager::getInstance();
    std::string frame_str;
    // Rows are joined without a separator, so the cell at (x, y) lies at y * width + x: with width
    // 4, x 1 in row 2, both counted from 0, is index 9. This holds only because each row is
    // checked to be exactly width long.
    for (int row = 1; row <= header.height; row++) {
        const std::string line = getLine(file);
        // A row of spaces is not empty and passes; a row with no characters at all counts as the
        // end of the file.
        if (line.empty()) {
            log_manager.writeLog("RM::loadSimpleSprite(): Error! Unexpected end of file.");
            log_manager.writeLog("\tReading frame %d of %d, row %d of %d.", f + 1, header.frames,
                                 row, header.height);
            return false;
        }
        if (line.size() != static_cast<std::size_t>(header.width)) {
            log_manager.writeLog("RM::loadSimpleSprite(): Error line %d!", line_number);
            log_manager.writeLog("\tLine %2d: '%s'", line_number, line.c_str());
            log_manager.writeLog("\tWidth is %d, expected %d.", static_cast<int>(line.size()),
                                 header.width);
            return false;
        }
        log_manager.writeLog(20, "\tLine %2d: '%s'", line_number, line.c_str());
        frame_str += line;
    }
    if (sprite.addFrame(Frame(header.width, header.height, std::move(frame_str))) != 0) {
        log_manager.writeLog("RM::loadSimpleSprite(): Error! Cannot add Frame.");
        log_manager.writeLog("\tFramecount is %d, max is %d.", sprite.getFrameCount() + 1,
                             header.frames);
        return false;
    }
    return true;
}

// The simple format ends right after the last row's line break; even one
// empty line more is extra data.
bool atSimpleEnd(std::istream& file) {
    std::string line;
    // Plain std::getline() rather than getLine(), for which reaching the end is an error to log.
    // After the last line break it reads nothing and sets eof; a further empty line is read
    // without eof, and leftover text is not empty, so both are refused.
    std::getline(file, line);
    line_number++;
    if (file.eof() && line.empty()) return true;
    removeCarriageReturn(line);
    LogManager::getInstance().writeLog("RM::loadSimpleSprite(): Error line %d!", line_number);
    LogManager::getInstance().writeLog("\tExtra file data: '%s'", line.c_str());
    return false;
}

// ---- Sectioned format ----

struct RobustHeader {
    int frames = 0;
    int width = 0;
    int height = 0;
    int slowdown = 0;
    std::string color;
    char transparency = 0;
};

// A required header number, which must lie in [1, max].
bool matchRequired(SpriteLines& lines, const char* key, int max, int& value) {
    // -1 is the answer of matchLineInt() when no line has the key. It is tested first, or an
    // absent key would be reported as out of range.
    value = matchLineInt(lines, key);
    if (value == -1) {
        LogManager::getInstance().writeLog("RM::loadRobustSprite(): Error! Missing '%s' in header.",
                                           key);
        return false;
    }
    if (value < 1 || value > max) {
        LogManager::getInstance().writeLog(
            "RM::loadRobustSprite(): Error! Header '%s' is %d, out of range [1,%d].", key, value,
            max);
        return false;
    }
    return true;
}

bool matchRobustSize(SpriteLines& lines, RobustHeader& header) {
    // The || stops at the first bad number, so one message is logged, and tooManyCells() is
    // reached only with a height of at least 1, which its division needs.
    if (!matchRequired(lines, "frames", MAX_SPRITE_FRAMES, header.frames) ||
        !matchRequired(lines, "width", MAX_FRAME_CELLS, header.width) ||
        !matchRequired(lines, "height", MAX_FRAME_CELLS, header.height))
        return false;
    if (tooManyCells(header.width, header.height)) {
        LogManager::getInstance().writeLog(
            "RM::loadRobustSprite(): Error! Frame size %d x %d is above the maximum of %d cells.",
            header.width, header.height, MAX_FRAME_CELLS);
        return false;
    }
    return true;
}

// Optional keys: absent ones get their defaults after a level-5 note.
void matchRobustLook(SpriteLines& lines, RobustHeader& header) {
    LogManager& log_manager = LogManager::getInstance();
    header.color = matchLineStr(lines, "color");
    if (header.color.empty()) {
        log_manager.writeLog(5, "RM::loadRobustSprite(): Warning! No '%s' in header.", "color");
        header.color = "default";
    }
    const std::string transparency = matchLineStr(lines, "transparency");
    if (transparency.empty())
        log_manager.writeLog(5, "RM::loadRobustSprite(): Note! No '%s' in header.", "transparency");
    // Only the first character of the value is used, so "transparency #" gives '#'; 0 stands for
    // no transparency.
    header.transparency = transparency.empty() ? 0 : transparency[0];
    header.slowdown = matchLineInt(lines, "slowdown");
    if (header.slowdown == -1) {
        log_manager.writeLog(5, "RM::loadRobustSprite(): Note! No '%s' in header.", "slowdown");
        header.slowdown = 0;
    }
}

// Lines no key took are reported; they never fail a sprite.
void warnUnused(const SpriteLines& lines, const char* heading) {
    if (lines.empty()) return;
    LogManager& log_manager = LogManager::getInstance();
    log_manager.writeLog(1, "%s", heading);
    for (const std::string& line : lines)
        log_manager.writeLog(1, "\t'%s'", line.c_str());
}

bool readRobustHeader(std::istream& file, RobustHeader& header) {
    // Every match below removes its lines, so warnUnused() must come last: only then is the
    // remainder what no key took.
    SpriteLines lines = readData(file, "HEADER");
    if (lines.empty()) return false;
    LogManager& log_manager = LogManager::getInstance();
    log_manager.writeLog(20, "\tAfter reading header: line number is '%d'", line_number);
    if (!matchRobustSize(lines, header)) return false;
    matchRobustLook(lines, header);
    warnUnused(lines, "RM::loadRobustSprite(): Warning! Unused HEADER lines:");

    logDimensions(header.frames, header.width, header.height, header.slowdown);
    if (header.transparency != 0)
        log_manager.writeLog(5, "\tTransparency: %c", header.transparency);
    else
        log_manager.writeLog(5, "\tTransparency: (none)");
    return true;
}

// The colour words of the simple format, and "default" for white.
bool robustColor(const std::string& word, Color& color) {
    if (word == "default") {
        color = WHITE;
        return true;
    }
    return colorFromWord(word, color);
}

bool setRobustColor(Sprite& sprite, const std::string& word) {
    LogManager& log_manager = LogManager::getInstance();
    Color color = WHITE;
    if (!robustColor(word, color)) {
        log_manager.writeLog("RM::loadRobustSprite(): Error! Unrecognized color '%s'.",
                             word.c_str());
        log_manager.writeLog("  Valid colors are: black, red, green, yellow,");
        log_manager.writeLog("                    blue, magenta, cyan and white.");
        return false;
    }
    sprite.setColor(color);
    log_manager.writeLog(5, "\t       Color: %s", colorToString(color).c_str());
    return true;
}

// Adds every frame of the body to the sprite; body_start is the line
// number before "<BODY>". The body must hold exactly the frames announced.
bool addRobustFrames(SpriteLines& body, Sprite& sprite, const RobustHeader& header,
                     int body_start) {
    LogManager& log_manager = LogManager::getInstance();
    for (int i = 0; i < header.frames; i++) {
        // The established numbering: it skips the "end" lines, so it is one
        // past the file's line in frame 0 and falls behind from frame 2 on.
        Frame frame =
            readFrame(body, header.width, header.height, body_start + 2 + i * header.height);
        // readFrame() answers failure with a default Frame. A good one has at least one cell, as
        // width and height are at least 1, so an empty string can only mean failure.
        if (frame.getString().empty()) {
            log_manager.writeLog("RM::loadRobustSprite(): Error! No frame data to add.");
            return false;
        }
        if (sprite.addFrame(std::move(frame)) != 0) {
            log_manager.writeLog("RM::loadRobustSprite(): Error! Cannot add Frame.");
            log_manager.writeLog("\tFramecount is %d, max is %d", sprite.getFrameCount() + 1,
                                 header.frames);
            return false;
        }
    }
    // Each frame took its rows and its "end" out of body, so lines left now go beyond the frames
    // the header announced.
    if (body.empty()) return true;
    log_manager.writeLog(1, "RM::loadRobustSprite(): Error! Extra BODY:");
    for (const std::string& line : body) {
        log_manager.writeLog("\tLine %d: %s", line_number, line.c_str());
        line_number++;
    }
    return false;
}

bool readRobustFooter(std::istream& file) {
    SpriteLines lines = readData(file, "FOOTER");
    if (lines.empty()) return false;
    // The value itself is not compared with anything; it only has to be there. A bare "version"
    // line has an empty value and fails like a missing one.
    if (matchLineStr(lines, "version").empty()) {
        LogManager::getInstance().writeLog(
            "RM::loadRobustSprite(): Error! Missing '%s' in FOOTER (line %d).", "version",
            line_number);
        return false;
    }
    warnUnused(lines, "RM::loadRobustSprite(): Warning! Unused FOOTER lines:");
    return true;
}

} // namespace

int getLineNumber() {
    return line_number;
}

void resetLineNumber() {
    line_number = 0;
}

std::string getLine(std::istream& file, bool count) {
    std::string line;
    std::getline(file, line);
    // good() is false as soon as the end is touched, so a last line without a line break reads as
    // empty too, and its text is dropped. Every line a loader needs, the last row or "</FOOTER>"
    // included, has to end with a line break.
    if (!file.good()) {
        LogManager::getInstance().writeLog("getLine(): Error! Unexpected end of file.");
        return std::string();
    }
    removeCarriageReturn(line);
    if (count) line_number++;
    return line;
}

// Reads one section and returns the lines between its tags, without the tags. Callers take an
// empty result as failure, so a section must hold at least one line. A line that is not the
// expected opening tag has been consumed all the same; the stream is not put back.
SpriteLines readData(std::istream& file, const std::string& tag) {
    const std::string begin_tag = "<" + tag + ">";
    const std::string end_tag = "</" + tag + ">";
    std::string line = getLine(file);
    if (line != begin_tag) {
        LogManager::getInstance().writeLog("readData(): Error line %d! Expected '%s', have '%s'.",
                                           line_number, begin_tag.c_str(), line.c_str());
        return {};
    }
    SpriteLines lines;
    for (line = getLine(file); line != end_tag; line = getLine(file)) {
        // An empty line is never data; it is also what the end of the file reads as.
        if (line.empty()) {
            LogManager::getInstance().writeLog("readData(): Error! Never encountered '%s'.",
                                               end_tag.c_str());
            return {};
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The lambda runs once per matching line and overwrites value, so the last line wins: "frames 3"
// then "frames 5" gives 5, after a warning. If nothing matched, -1 stays.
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

// As in matchLineInt(), the last line wins. Here the empty string stands for no match, so to the
// callers a key without a text is the same as an absent one.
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

// Takes one frame off the front of body: height rows and the "end" after them, so repeated calls
// walk through the frames in order. start_line serves messages only. On failure the lines already
// taken are gone, and the caller gives up the whole sprite.
Frame readFrame(SpriteLines& body, int width, int height, int start_line) {
    LogManager& log_manager = LogManager::getInstance();
    int n = start_line;
    std::string frame_str;
    for (int row = 0; row < height; row++) {
        n++;
        if (body.empty()) {
            log_manager.writeLog("\tError! Line %d: No more frame data before 'end'.", n);
            return Frame();
        }
        // This refers into body: pop_front() destroys the line, so its text is added to frame_str
        // first.
        const std::string& line = body.front();
        log_manager.writeLog(20, "\tLine %2d: '%s'", n, line.c_str());
        if (line.size() != static_cast<std::size_t>(width)) {
            log_manager.writeLog("\tError! Line %d: Line length is %d (frame width is %d).", n,
                                 static_cast<int>(line.size()), width);
            log_manager.writeLog("\tLine %d: '%s'", n, line.c_str());
            return Frame();
        }
        frame_str += line;
        body.pop_front();
    }
    n++;
    if (body.empty()) {
        log_manager.writeLog("\tError! Line %d: No more frame data before 'end'.", n);
        return Frame();
    }
    // A frame with more than height rows shows up here, with a row in the place of "end".
    if (body.front() != "end") {
        // The section has been read whole: line_number stands at its end.
        log_manager.writeLog("\tError! Line %d: Expected '%s'.", line_number, "end");
        log_manager.writeLog("\tLine %d: '%s'", n, body.front().c_str());
        return Frame();
    }
    body.pop_front();
    return Frame(width, height, std::move(frame_str));
}

std::unique_ptr<Sprite> loadSimpleSprite(std::istream& file) {
    SimpleHeader header;
    // The stream is read downwards, so the size must come before the look; || keeps that order and
    // stops at the first failure.
    if (!readSimpleSize(file, header) || !readSimpleLook(file, header)) return nullptr;
    logDimensions(header.frames, header.width, header.height, header.slowdown);
    LogManager& log_manager = LogManager::getInstance();
    log_manager.writeLog(5, "\t       Color: %s", colorToString(header.color).c_str());

    std::unique_ptr<Sprite> sprite =
        newSprite(header.frames, header.width, header.height, header.slowdown, 0);
    if (!sprite) {
        log_manager.writeLog("RM::loadSimpleSprite(): Error! Unable to create Sprite.");
        return nullptr;
    }
    sprite->setColor(header.color);
    for (int f = 0; f < header.frames; f++) {
        log_manager.writeLog(15, "RM::loadSimpleSprite(): Reading frame %d of %d.", f,
                             header.frames);
        if (!readSimpleFrame(file, *sprite, f, header)) return nullptr;
    }
    if (!atSimpleEnd(file)) return nullptr;
    return sprite;
}

std::unique_ptr<Sprite> loadRobustSprite(std::istream& file) {
    RobustHeader header;
    if (!readRobustHeader(file, header)) return nullptr;

    const int body_start = line_number;
    SpriteLines body = readData(file, "BODY");
    if (body.empty()) return nullptr;
    LogManager& log_manager = LogManager::getInstance();
    log_manager.writeLog(20, "\tAfter reading body: line number is '%d'", line_number);

    std::unique_ptr<Sprite> sprite =
        newSprite(header.frames, header.width, header.height, header.slowdown, header.transparency);
    if (!sprite) {
        log_manager.writeLog("RM::loadRobustSprite(): Error! Unable to create Sprite.");
        return nullptr;
    }
    // The footer is read from the stream, which stands right after "</BODY>" by now. Nothing past
    // "</FOOTER>" is looked at, in contrast to the simple format and its atSimpleEnd().
    if (!setRobustColor(*sprite, header.color) ||
        !addRobustFrames(body, *sprite, header, body_start) || !readRobustFooter(file))
        return nullptr;
    return sprite;
}

} // namespace zv
