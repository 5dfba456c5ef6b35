#pragma once
/// \file
/// Pieces shared by the writers and readers of object attribute text, the
/// "key:value," lists that serialize writes and deserialize reads back
/// through match.

#include <string>
#include <string_view>

#include "engine/display/Color.h"

namespace zv {

/// Whether serialize(attr) writes the group with this word ("POSITION,"):
/// "ALL" writes every group, the empty attr the modified ones, any other attr
/// the groups whose word, comma included, occurs in it.
bool selectsGroup(const std::string& attr, const char* word, bool modified);

/// Appends "key:value,".
void appendItem(std::string& out, const char* key, const std::string& value);

/// atof's reading narrowed to float. False, leaving number alone, when the
/// text holds no finite float ("nan", "inf", "1e39").
bool readFloat(const std::string& text, float& number);

/// True exactly for "true".
bool readBool(const std::string& text);

/// A colour as it is written ("Red") or as its number ("1"); any other text
/// reads as atoi reads it (0, black).
Color readColor(const std::string& text);

/// The value of the first item with this key, read from the raw text as match
/// would find it but with its blanks kept, which match drops. False when no
/// item has the key; an item with an empty value gives true and "".
bool findRawValue(std::string_view text, std::string_view key, std::string_view& value);

} // namespace zv
