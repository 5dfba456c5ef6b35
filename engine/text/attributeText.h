#pragma once
/// \file
/// Pieces shared by the writers and readers of attribute text, the
/// "key:value," lists that serialize writes and deserialize reads back.
///
/// Values come back exactly as they were written. Text is escaped: a byte
/// that the list's grammar would eat or split at (',', ':', white space),
/// any other control byte, any byte outside ASCII and the escape character
/// '%' itself are written as '%' and two upper-case hex digits, so a plain
/// word is written as it is. Floats are written as the shortest text that
/// reads back to the same float.

#include <string>
#include <string_view>

#include "engine/display/Color.h"

namespace zv {

/// Whether serialize(attr) writes the group with this word ("POSITION,"):
/// "ALL" writes every group, the empty attr the modified ones, any other attr
/// the groups whose word, comma included, occurs in it.
bool selectsGroup(std::string_view attr, std::string_view word, bool modified);
/// selectsGroup for a group whose modified flag is at hand (a derived
/// class's own): when the group is written, its flag is lowered.
bool takeGroup(std::string_view attr, std::string_view word, bool& modified);

/// Appends "key:value," with the value as it is: for values made only of
/// bytes that need no escape.
void appendItem(std::string& out, std::string_view key, std::string_view value);
/// Appends "key:value," with the text escaped.
void appendText(std::string& out, std::string_view key, std::string_view text);
void appendInt(std::string& out, std::string_view key, int number);
/// The shortest text that reads back to the same float ("0.1", "100000.5").
void appendFloat(std::string& out, std::string_view key, float number);
/// "true" or "false".
void appendBool(std::string& out, std::string_view key, bool value);
/// A colour's display name ("Red"), or its number when it has none.
void appendColor(std::string& out, std::string_view key, Color color);

/// Appends the number as appendFloat writes it, without key or comma.
void appendNumber(std::string& out, float number);

/// text with the bytes that need it written as "%XX".
std::string escape(std::string_view text);
/// Undoes escape. A '%' without two hex digits after it stands for itself.
std::string unescape(std::string_view text);

/// Red, green and blue bytes as "#rrggbb" ("#c86432").
std::string rgbText(unsigned char r, unsigned char g, unsigned char b);
/// Reads "#rrggbb"; false for any other text.
bool readRgb(std::string_view text, unsigned char& r, unsigned char& g, unsigned char& b);
/// A colour as appendColor writes it, a display name or a number; any other
/// text reads as atoi reads it (a word: 0, BLACK).
Color readColor(std::string_view text);

/// The warning for a value that has text after its number: the number is
/// taken, the rest ignored, as for a missing comma ("frame_time:16font_scale").
std::string ignoredTextWarning(std::string_view reader, std::string_view key,
                               std::string_view value, std::size_t number_size);

} // namespace zv
