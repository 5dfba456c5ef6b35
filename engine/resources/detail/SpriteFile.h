#pragma once
/// \file
/// Readers of the two sprite file formats: the simple one (five header lines,
/// then every row of every frame) and the sectioned one (`<HEADER>`, `<BODY>`
/// with an "end" line after each frame, `<FOOTER>`); docs/sprite-formats.md
/// describes both. Both are strict, with one allowance: a row shorter than
/// the frame is completed with blanks, as editors take trailing blanks away
/// (an empty row too, in the sectioned body as well). Any other deviation
/// fails the whole sprite. A reader goes on after a problem as far as the
/// file still makes sense, so its SpriteReport holds every problem with its
/// line and column; the log gets the detailed lines of the first one.
/// Sprite files are outside input, so every size is checked before it is
/// used to allocate anything.

#include <fstream>
#include <istream>
#include <list>
#include <memory>
#include <string>

#include "engine/animation/Frame.h"
#include "engine/animation/Sprite.h"
#include "engine/resources/SpriteReport.h"

namespace zv {

/// The largest frame a file may ask for, in cells (width x height). Far above
/// any screen of character cells, far below what would exhaust memory.
constexpr int MAX_FRAME_CELLS = 100000;

/// The lines of one section, in file order; readers take lines out as they use them.
using SpriteLines = std::list<std::string>;

/// Lines consumed so far from the file being read; the log's messages that
/// name a line use it. Process-wide: readSpriteFile() resets it.
int getLineNumber();
void resetLineNumber();

/// Opens a sprite file; false after logging and reporting why it cannot be
/// read (missing, unreadable, or no regular file: a pipe would never end).
bool openSpriteFile(const std::string& filename, std::ifstream& file, SpriteReport& report);
/// Reads a sprite of either format from the start of the stream, choosing the
/// format by the first line, as the engine loads every sprite file. The new
/// sprite, or null with the problems in the report.
std::unique_ptr<Sprite> readSpriteFile(std::istream& file, SpriteReport& report);
/// Both: what zorvane-sprite and the reloading of sprites read files with.
std::unique_ptr<Sprite> readSpriteFile(const std::string& filename, SpriteReport& report);

/// One line without its line feed or a trailing carriage return, counted if
/// asked. A line the stream cannot finish (end of file, or no final line
/// break) is logged and read as empty.
std::string getLine(std::istream& file, bool count = true);

/// The lines between "<tag>" and "</tag>"; empty on error or for an empty
/// section. Afterwards the line number counts the whole section, tags included.
SpriteLines readData(std::istream& file, const std::string& tag);

/// The value of the lines starting with key ("key value"; the last one wins),
/// which are taken out of lines. -1 / the empty string when none matches. A
/// line holding the key alone has an empty value (0 for an integer).
int matchLineInt(SpriteLines& lines, const std::string& key);
std::string matchLineStr(SpriteLines& lines, const std::string& key);

/// Takes one frame (height rows of width characters, then "end") from the
/// front of body; start_line is the file line before its first row. The
/// empty frame on error.
Frame readFrame(SpriteLines& body, int width, int height, int start_line);

/// Each reads a whole file from the start of the stream and returns the new
/// sprite, or null after logging and reporting why.
std::unique_ptr<Sprite> loadSimpleSprite(std::istream& file, SpriteReport& report);
std::unique_ptr<Sprite> loadRobustSprite(std::istream& file, SpriteReport& report);

} // namespace zv
