#pragma once
/// \file
/// Readers of the two sprite file formats: the simple one (five header lines,
/// then every row of every frame) and the sectioned one (`<HEADER>`, `<BODY>`
/// with an "end" line after each frame, `<FOOTER>`). Both are strict: any
/// deviation fails the whole sprite with a log line naming the file line.
/// Sprite files are outside input, so every size is checked before it is
/// used to allocate anything.

#include <istream>
#include <list>
#include <memory>
#include <string>

#include "engine/animation/Frame.h"
#include "engine/animation/Sprite.h"

namespace zv {

/// The largest frame a file may ask for, in cells (width x height). Far above
/// any screen of character cells, far below what would exhaust memory.
constexpr int MAX_FRAME_CELLS = 100000;

/// The lines of one section, in file order; readers take lines out as they use them.
using SpriteLines = std::list<std::string>;

/// Lines consumed so far from the file being read; every message that names
/// a line uses it. Process-wide: ResourceManager resets it before each file.
int getLineNumber();
void resetLineNumber();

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
/// sprite, or null after logging why.
std::unique_ptr<Sprite> loadSimpleSprite(std::istream& file);
std::unique_ptr<Sprite> loadRobustSprite(std::istream& file);

} // namespace zv
