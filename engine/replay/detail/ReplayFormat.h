#pragma once
/// \file
/// The layout of a recording, shared by its writer and its reader. All
/// numbers are little-endian; a text is a 32-bit length and its bytes.
///
/// Header: MAGIC, the format version (32 bits), the engine version, the
/// game's name, the settings in force and (from version 3) the session's
/// options (texts), the random seed (32 bits) and the steps between
/// keyframes (32 bits). The settings are "key:value," items, exactly those
/// of recordedSettings.h; the session's options are what the game was told
/// on its command line about how this session was joined up ("--host
/// 9876"), which a replay must be told again.
///
/// Then records, each a tag byte and its fields, in the order they happened.
/// Inputs belong to the step whose STEP record follows them (a key held
/// step after step is written once, then REPEAT stands for it); a KEYFRAME
/// follows right after the STEP it shows. END closes the file: without it
/// the recording was cut short.
///
/// A networked session also records what the network told the game, in the
/// order it happened: each event the network manager sent on its own
/// (NET_EVENT), and the answer of each call whose result came from outside
/// (NET_ANSWER; RECEIVED for a message taken, with its body). A call's
/// answer follows the events sent during it.
///
/// The limits below hold for the writer as for the reader: the writer
/// leaves out what its reader would refuse.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zv::replay_format {

constexpr std::string_view MAGIC = "ZVREPLAY";
constexpr uint32_t VERSION = 4;
/// The first version whose header holds the session's options, and whose
/// settings leave the display out (a recording replays on any display).
constexpr uint32_t SESSION_VERSION = 3;
/// The first version whose settings hold how many may watch a host.
constexpr uint32_t WATCHERS_VERSION = 4;

/// The largest recording: at a joined co-op side's 1.5 KB a step, well over
/// an hour of play; a game for one keeps far longer in it. The writer ends
/// a recording before it grows larger, and the reader refuses a larger
/// file before reading it.
constexpr std::size_t MAX_FILE = 256 * 1024 * 1024;
/// The longest text of the header, and of a keyframe unpacked: a file
/// claiming more is refused before anything is allocated.
constexpr uint32_t MAX_TEXT = 64 * 1024;
constexpr uint32_t MAX_KEYFRAME = 64 * 1024 * 1024;
/// The most bytes all keyframes of a recording unpack to: packed at a
/// thousand to one, a small file could otherwise keep a reader unpacking
/// for minutes.
constexpr std::size_t MAX_KEYFRAMES = 256 * 1024 * 1024;
/// The longest message body a RECEIVED record may hold.
constexpr uint32_t MAX_BODY = 16 * 1024 * 1024;

enum Tag : uint8_t {
    KEY = 'K',        ///< key (32 bits), action (8 bits)
    MOUSE = 'M',      ///< action (8), button (8, signed), x, y (32-bit floats)
    CLOSE = 'C',      ///< the window was closed
    STEP = 'S',       ///< the world's hash after the step (64 bits)
    REPEAT = 'R',     ///< a step whose input was the step before's again, and its hash
    KEYFRAME = 'F',   ///< step (32), text size (32), packed size (32), zlib bytes
    END = 'E',        ///< the number of steps recorded (32)
    NET_EVENT = 'N',  ///< label (8), socket index (32), bytes (32)
    NET_ANSWER = 'A', ///< a network call's answer (32, signed)
    RECEIVED = 'D',   ///< receive()'s answer (32, signed), then that many body bytes
};

/// The bytes of a STEP or REPEAT record, and of the END record.
constexpr std::size_t STEP_SIZE = 9;
constexpr std::size_t END_SIZE = 5;

} // namespace zv::replay_format
