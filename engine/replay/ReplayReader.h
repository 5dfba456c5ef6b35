#pragma once
/// \class zv::ReplayReader
/// Reads a whole recording (see ReplayFormat.h) into memory and checks it
/// before a replay starts: its magic, format version and game, every
/// record's tag and values, the keyframes' packing and the closing count.
/// A file that fails any check is refused with one log line naming what is
/// wrong and the byte offset where it was found; nothing of it is kept.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/replay/ReplayFormat.h"

namespace zv {

/// One input of a step, as it reached the game.
struct RecordedInput {
    replay_format::Tag kind; ///< KEY, MOUSE, CLOSE, NET_EVENT, NET_ANSWER or RECEIVED
    int code;                ///< the key, the mouse button, or a network event's socket index
    int action;              ///< a KeyboardAction, a MouseAction or a NetworkLabel
    Vector position;         ///< where the mouse was, in cells
    int value = 0;           ///< a network event's bytes, or a network call's answer
    uint32_t body_at = 0;    ///< where a RECEIVED body starts in the reader's bodies
};

/// One step: the world's hash after it, and its inputs.
struct RecordedStep {
    uint64_t hash;
    uint32_t first_input; ///< index into getInputs()
    uint32_t input_count;
};

/// The world's description after a step.
struct Keyframe {
    int step;
    std::string text;
};

class ReplayReader {
  public:
    /// Reads and checks the file, a recording of game. 0, or -1 with the log line.
    int load(const std::string& path, std::string_view game);
    /// Checks bytes as load() checks a file's; source names them in the error.
    int parse(std::string_view bytes, std::string_view game, std::string_view source = "input");
    /// What was wrong, with its byte offset: the text of the log line.
    const std::string& getError() const { return error; }

    const std::string& getEngineVersion() const { return engine_version; }
    const std::string& getSettings() const { return settings; }
    int getKeyframeSteps() const { return keyframe_steps; }
    const std::vector<RecordedStep>& getSteps() const { return steps; }
    const std::vector<RecordedInput>& getInputs() const { return inputs; }
    /// The message body a RECEIVED input handed out: value bytes.
    std::string_view getBody(const RecordedInput& input) const;
    /// The first keyframe at or after step, or null.
    const Keyframe* keyframeFrom(int step) const;

  private:
    class Cursor;
    // Each answers false once error is set.
    bool readHeader(Cursor& in, std::string_view game);
    bool readRecords(Cursor& in);
    bool readInput(Cursor& in, replay_format::Tag tag);
    bool readNetwork(Cursor& in, replay_format::Tag tag);
    bool readKeyframe(Cursor& in);
    // Sets the error and the log line; always false.
    bool fail(std::string_view what, std::size_t offset);
    void clear();

    std::string source;
    std::string error;
    std::string engine_version;
    std::string settings;
    int keyframe_steps = 0;
    std::vector<RecordedStep> steps;
    std::vector<RecordedInput> inputs;
    // Every RECEIVED body, one after another.
    std::string bodies;
    std::vector<Keyframe> keyframes;
    // Inputs read since the last step.
    uint32_t pending_inputs = 0;
    // Whether the window closed in the step being read: its input ends there.
    bool step_closed = false;
    // Bytes of every keyframe unpacked, held to MAX_KEYFRAMES.
    std::size_t keyframe_bytes = 0;
};

} // namespace zv
