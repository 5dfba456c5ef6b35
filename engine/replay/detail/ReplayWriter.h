#pragma once
/// \class zv::ReplayWriter
/// Writes a recording (see ReplayFormat.h) through a buffer of its own: a
/// step costs a few bytes appended in memory, and the file is written a
/// large block at a time, straight to the system (the header at once), so
/// a failed write is known and logged when it happens. After one, nothing
/// more is recorded.
///
/// It never writes what its reader refuses: a keyframe larger than a
/// reader unpacks, or beyond what all keyframes may hold, is left out, and
/// the recording ends at the last step that keeps it within MAX_FILE, each
/// with a warning. What it wrote then still replays.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Vector.h"

namespace zv {

class ReplayWriter {
  public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    /// Creates the file (replacing one of that name). 0, or -1 with a log line.
    int open(const std::string& path);
    bool isOpen() const { return file != nullptr; }
    const std::string& getPath() const { return path; }

    void header(std::string_view game, std::string_view settings, std::string_view session,
                int seed, int keyframe_steps);
    void key(int key, int action);
    void mouse(int action, int button, Vector position);
    void close();
    void networkEvent(int label, int sock_index, int bytes);
    void networkAnswer(int answer);
    /// receive()'s answer, and the answer's bytes of body when it is positive.
    void received(int answer, const void* body);
    void step(uint64_t hash);
    /// The world's description after the step just written, packed.
    void keyframe(int step, std::string_view text);
    /// Writes END and closes the file. The number of steps the file holds,
    /// or -1 when some write failed.
    int finish();

  private:
    void put8(uint8_t value);
    void put32(uint32_t value);
    void put64(uint64_t value);
    void putText(std::string_view text);
    // Whether bytes more, and the end record, keep the file within MAX_FILE.
    // When they do not, the recording ends here, with a warning.
    bool makeRoom(std::size_t bytes);
    // Whether records are still taken: not after a failed write or once full.
    bool taking() const { return file && !failed && !full; }
    // Hands the buffer to the file when it is full enough, or always.
    void flush(bool always);

    std::FILE* file = nullptr;
    std::string path;
    std::string buffer;
    // The records of the current step's input, and of the step before: the
    // step's go to the file only when they are not the step before's again.
    std::string step_input;
    std::string previous_input;
    bool header_written = false;
    bool failed = false;
    bool full = false;
    int steps = 0;
    // Bytes handed to the file so far.
    std::size_t written = 0;
    // Bytes all keyframes written unpack to.
    std::size_t keyframe_bytes = 0;
    // Whether the warning for a keyframe left out was written since the
    // last keyframe kept, and whether the one for all keyframes was.
    bool large_keyframe_warned = false;
    bool keyframes_warned = false;
};

} // namespace zv
