#pragma once
/// \class zv::ReplayWriter
/// Writes a recording (see ReplayFormat.h) through a buffer of its own: a
/// step costs a few bytes appended in memory, and the file is written a
/// large block at a time. A write that fails is logged once; the recording
/// is then incomplete, and its reader will say so.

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

    void header(std::string_view game, std::string_view settings, int seed, int keyframe_steps);
    void key(int key, int action);
    void mouse(int action, int button, Vector position);
    void close();
    void networkEvent(int label, int sock_index, int bytes);
    void networkAnswer(int answer);
    /// receive()'s answer, and the answer's bytes of body when it is positive.
    void received(int answer, const void* body);
    void step(uint64_t hash);
    /// The world's description after the step, packed.
    void keyframe(int step, std::string_view text);
    /// Writes END with the number of steps and closes the file. 0, or -1
    /// when some write failed.
    int finish(int steps);

  private:
    void put8(uint8_t value);
    void put32(uint32_t value);
    void put64(uint64_t value);
    void putText(std::string_view text);
    // Hands the buffer to the file when it is full enough, or always.
    void flush(bool always);

    std::FILE* file = nullptr;
    std::string path;
    std::string buffer;
    // The records of the current step's input, and of the step before: the
    // step's go to the file only when they are not the step before's again.
    std::string step_input;
    std::string previous_input;
    bool failed = false;
};

} // namespace zv
