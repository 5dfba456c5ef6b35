#pragma once
/// \file
/// How characters reach a terminal: as UTF-8 where the locale says the
/// terminal speaks it, else as ASCII look-alikes, so that a game stays
/// readable on any terminal ('+', '-' and '|' for box drawing, 'e' for 'é',
/// '#' for '█', '?' for what looks like nothing in ASCII).

namespace zv {

/// Whether the locale's character set is UTF-8: the first of LC_ALL,
/// LC_CTYPE and LANG that is set and not empty names it ("en_US.UTF-8",
/// "C.utf8"). Unset, or "C" and "POSIX", mean ASCII.
bool localeUsesUtf8();

/// The printable ASCII character a code point looks most like; printable
/// ASCII stays itself, a code point without a look-alike gives '?'.
char asciiLookAlike(char32_t code);

} // namespace zv
