#pragma once
/// \file
/// How many character cells a code point takes, in the window and in the
/// terminal alike. The rule is the C library's wcwidth() in a UTF-8 locale,
/// which terminals follow:
/// - two cells: East Asian wide and fullwidth characters (CJK ideographs,
///   kana, Hangul syllables, most emoji);
/// - no cell: combining marks, format characters such as the zero-width
///   space, and the Hangul vowels and finals that join a syllable. They are
///   not drawn: write accented letters precomposed ("é" as U+00E9, as
///   editors save them);
/// - one cell: everything else, also characters of ambiguous width (box
///   drawing, Greek, Cyrillic), control characters (drawn as blanks) and
///   code points not yet assigned.

#include <string_view>

namespace zv {

/// 0, 1 or 2.
int cellWidth(char32_t code);

/// The cells UTF-8 text takes, bytes that are not UTF-8 one cell each.
int cellsOf(std::string_view text);

} // namespace zv
