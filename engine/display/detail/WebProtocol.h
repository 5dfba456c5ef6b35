#pragma once
/// \file
/// What the web display and its page say to each other over the WebSocket:
/// binary messages whose first byte is their kind. Numbers are little-endian;
/// a varint is an unsigned number in 7-bit groups, lowest first, the top bit
/// of each byte set while more follow. web/zorvane.js reads and writes the
/// same, and names the same constants.
///
/// The program sends:
/// - HELLO once, first: version, columns (u16), rows (u16), the window's
///   width and height in pixels (u16 each: the cells' shape), the font scale
///   in hundredths (u16), the background (r, g, b) and whether the game
///   plays sound (u8: 1, or 0 with sound:off).
/// - ROLE when the page's part or the number watching changes: PLAYER or
///   WATCHER (u8), pages watching (u8).
/// - FRAME when what the page shows changes: flags (u8), then the shake when
///   SHAKE is set (i8 x, i8 y, window pixels), then the figures when FIGURES
///   is set, then cell spans to the end of the message. With CLEAR every
///   cell is blank first (a page's first frame, or one that fell behind).
///   A span: varint skip (cells left as they are since the last span's end,
///   row-major from the top-left cell for the first), varint count * 2 + 1
///   when a colour (r, g, b) follows, else count * 2, then count code
///   points as varints. A span's colour holds for its characters and the
///   spans after it until the next colour; a blank (32) shows only the
///   background, and 0 is the right half of a wide character to its left.
///   Figures: count (u16), each its colour (r, g, b, a) and point count
///   (u8), then REGULAR (i16 centre x, y and u16 radius in quarter window
///   pixels, u16 angle of the first point in 65536ths of a turn) or POLYGON
///   (each point i16 x, y in quarter window pixels); then the cells drawn
///   above the figures this frame: count (u16), then varint cell indices,
///   each the difference from the one before (the first from 0). Window
///   pixels put a cell's background from a tenth of a cell left of and a
///   fifth of a cell below column * cell width, row * cell height.
/// - SOUND: what (PLAY, STOP, PAUSE), kind (EFFECT or MUSIC), loop (u8), and
///   the file's number (u16): the page fetches it as /sound/<number>. HOLD
///   and RELEASE (kind, loop and number 0) hold all the page's sound while
///   the game is paused, and let it go on.
///
/// The page sends, each message at most MAX_PAGE_MESSAGE bytes:
/// - KEY_DOWN, KEY_UP: the key's KeyboardEvent.code, 1 to 32 ASCII letters
///   and digits. Only real presses and releases: no repeats.
/// - POINTER: the pointer's position, i32 x, y in 256ths of a cell.
/// - BUTTON_DOWN: button (0 left, 1 right, 2 middle), then a position.
/// - BUTTON_UP: button.
/// - FOCUS_LOST: the page no longer has the keyboard (it was hidden or
///   left): whatever it held is up.
/// - AUDIO: 1 when the page plays sound from now on, 0 when it cannot.

#include <cstddef>
#include <cstdint>

namespace zv::web {

constexpr std::uint8_t PROTOCOL_VERSION = 1;

/// The program's messages.
enum ProgramMessage : std::uint8_t { HELLO = 1, ROLE = 2, FRAME = 3, SOUND = 4 };
enum Role : std::uint8_t { PLAYER = 0, WATCHER = 1 };
enum FrameFlag : std::uint8_t { CLEAR = 1, SHAKE = 2, FIGURES = 4 };
enum FigureForm : std::uint8_t { REGULAR = 0, POLYGON = 1 };
enum SoundCall : std::uint8_t { PLAY = 0, STOP = 1, PAUSE = 2, HOLD = 3, RELEASE = 4 };
enum SoundKind : std::uint8_t { EFFECT = 0, MUSIC = 1 };

/// The page's messages.
enum PageMessageKind : std::uint8_t {
    KEY_DOWN = 1,
    KEY_UP = 2,
    POINTER = 3,
    BUTTON_DOWN = 4,
    BUTTON_UP = 5,
    FOCUS_LOST = 6,
    AUDIO = 7,
};
constexpr std::size_t MAX_KEY_CODE = 32;
constexpr std::size_t MAX_PAGE_MESSAGE = 64;
/// Positions come in 256ths of a cell.
constexpr int POSITION_SCALE = 256;

} // namespace zv::web
