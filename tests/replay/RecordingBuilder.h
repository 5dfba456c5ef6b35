#pragma once
// Recordings laid out byte by byte as ReplayFormat.h describes them, for
// the tests that need one no game would make: a hostile file is a few
// calls. Kept apart from the engine's writer on purpose, so the format is
// checked from both sides.

#include <cstdint>
#include <string>

#include <zlib.h>

#include "engine/core/Version.h"
#include "engine/replay/detail/ReplayFormat.h"

namespace zv::test {

// What a recording's header holds, and where its records begin.
struct RecordingHeader {
    uint32_t version = replay_format::VERSION;
    std::string engine_version = ENGINE_VERSION;
    std::string game;
    std::string settings;
    std::string session;
    uint32_t seed = 5;
    uint32_t keyframe_steps = 300;
    std::size_t records_at = 0; // read from a file only
};

inline uint32_t read32(const std::string& bytes, std::size_t at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; i++)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

// The header of a recording the engine wrote.
inline RecordingHeader readHeader(const std::string& bytes) {
    RecordingHeader header;
    std::size_t at = replay_format::MAGIC.size();
    header.version = read32(bytes, at);
    at += 4;
    const auto text = [&bytes, &at](std::string& out) {
        const uint32_t size = read32(bytes, at);
        out = bytes.substr(at + 4, size);
        at += 4 + size;
    };
    text(header.engine_version);
    text(header.game);
    text(header.settings);
    if (header.version >= replay_format::SESSION_VERSION) text(header.session);
    header.seed = read32(bytes, at);
    header.keyframe_steps = read32(bytes, at + 4);
    header.records_at = at + 8;
    return header;
}

class RecordingBuilder {
  public:
    // The settings of a recording of a headless test game: frame time 0.
    static constexpr const char* SETTINGS =
        "frame_time:0,window_horizontal_pixels:1024,window_vertical_pixels:768,"
        "window_horizontal_chars:80,window_vertical_chars:24,random_seed:5,networking:false,"
        "max_path_searches:10000,max_message_size:65536,hello_timeout:3000,max_backlog:65536,"
        "max_watchers:8,";

    explicit RecordingBuilder(const RecordingHeader& header) {
        bytes.append(replay_format::MAGIC);
        put32(header.version);
        putText(header.engine_version);
        putText(header.game);
        putText(header.settings);
        if (header.version >= replay_format::SESSION_VERSION) putText(header.session);
        put32(header.seed);
        put32(header.keyframe_steps);
    }
    // A recording of game with SETTINGS.
    static RecordingHeader headerOf(const std::string& game,
                                    const std::string& settings = SETTINGS) {
        RecordingHeader header;
        header.game = game;
        header.settings = settings;
        return header;
    }

    RecordingBuilder& networkAnswers(std::size_t count) {
        for (std::size_t i = 0; i < count; i++) {
            bytes.push_back(static_cast<char>(replay_format::NET_ANSWER));
            put32(0);
        }
        return *this;
    }
    RecordingBuilder& step(uint64_t hash = 0) {
        bytes.push_back(static_cast<char>(replay_format::STEP));
        put32(static_cast<uint32_t>(hash));
        put32(static_cast<uint32_t>(hash >> 32));
        steps++;
        return *this;
    }
    // After the step it shows, the text packed.
    RecordingBuilder& keyframe(const std::string& text) {
        uLongf packed_size = compressBound(static_cast<uLong>(text.size()));
        std::string packed(packed_size, '\0');
        compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                 reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()));
        bytes.push_back(static_cast<char>(replay_format::KEYFRAME));
        put32(steps - 1);
        put32(static_cast<uint32_t>(text.size()));
        put32(static_cast<uint32_t>(packed_size));
        bytes.append(packed, 0, packed_size);
        return *this;
    }
    // Records as another recording holds them, with the steps among them.
    RecordingBuilder& records(const std::string& more, uint32_t more_steps) {
        bytes += more;
        steps += more_steps;
        return *this;
    }
    // The recording, closed by its end record.
    std::string end() {
        bytes.push_back(static_cast<char>(replay_format::END));
        put32(steps);
        return bytes;
    }

  private:
    void put32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>(value >> shift));
    }
    void putText(const std::string& text) {
        put32(static_cast<uint32_t>(text.size()));
        bytes += text;
    }

    std::string bytes;
    uint32_t steps = 0;
};

} // namespace zv::test
