#!/usr/bin/env python3
"""Prints the table of engine/text/cellWidth.cpp: the code points that take
no cell or two cells, as ranges, from Python's Unicode database.

The rule is the one the C library's wcwidth() follows in its UTF-8 locales,
so the window draws what terminals draw:
  two cells  East Asian Wide and Fullwidth characters (CJK, most emoji);
  no cell    nonspacing and enclosing marks, format characters and the
             Hangul vowels and finals that join a syllable;
  one cell   everything else, the soft hyphen and the prepended
             concatenation marks too.
Usage: scripts/make-cell-widths.py  (paste its output over the table)
"""
import sys
import unicodedata

# Format characters that take a cell of their own.
ONE_CELL = {0x00AD} | set(range(0x0600, 0x0606)) | {0x06DD, 0x070F, 0x0890, 0x0891, 0x08E2,
                                                    0x110BD, 0x110CD}


# Where code points not yet assigned are wide.
UNASSIGNED_WIDE = [(0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xF900, 0xFAFF), (0x20000, 0x2FFFD),
                   (0x30000, 0x3FFFD)]


def width(code):
    if code in ONE_CELL:
        return 1
    if 0x1160 <= code <= 0x11FF or 0xD7B0 <= code <= 0xD7FF:
        return 0
    char = chr(code)
    if unicodedata.category(char) == "Cn":
        # Python's database reports no width for code points not yet
        # assigned: Unicode's default is wide in the ideograph planes.
        return 2 if any(first <= code <= last for first, last in UNASSIGNED_WIDE) else 1
    if unicodedata.category(char) in ("Mn", "Me", "Cf") or unicodedata.bidirectional(char) == "NSM":
        return 0
    if 0x3248 <= code <= 0x324F or 0x4DC0 <= code <= 0x4DFF:
        return 2
    if unicodedata.east_asian_width(char) in ("W", "F"):
        return 2
    return 1


def main():
    ranges = []
    for code in range(0x110000):
        w = width(code)
        if w == 1:
            continue
        if ranges and ranges[-1][1] == code - 1 and ranges[-1][2] == w:
            ranges[-1][1] = code
        else:
            ranges.append([code, code, w])
    print(f"    // Unicode {unicodedata.unidata_version}, {len(ranges)} ranges.")
    line = "   "
    for first, last, w in ranges:
        item = f" {{0x{first:X}, 0x{last:X}, {w}}},"
        if len(line) + len(item) > 100:
            print(line)
            line = "   "
        line += item
    print(line)


if __name__ == "__main__":
    sys.exit(main())
