#pragma once
/// \class zv::ReplayReader
/// Reads a whole recording (see ReplayFormat.h) into memory and checks it
/// before a replay starts: its magic, format version, game and session,
/// its settings, every record's tag and values, the keyframes' packing and
/// the closing count. A file that fails any check is refused with one log
/// line naming what is wrong and the byte offset where it was found;
/// nothing of it is kept.
///
/// A recording taken is kept as its bytes, and a replay walks them step by
/// step: what the reader holds is the file and a few words a keyframe,
/// whatever the records are. Keyframes are unpacked one at a time, when
/// asked for.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/Vector.h"
#include "engine/replay/detail/ReplayFormat.h"

namespace zv {

/// One input of a step, as it reached the game.
struct RecordedInput {
    replay_format::Tag kind; ///< KEY, MOUSE, CLOSE, NET_EVENT, NET_ANSWER or RECEIVED
    int code = 0;            ///< the key, the mouse button, or a network event's socket index
    int action = 0;          ///< a KeyboardAction, a MouseAction or a NetworkLabel
    Vector position;         ///< where the mouse was, in cells
    int value = 0;           ///< a network event's bytes, or a network call's answer
    uint32_t body_at = 0;    ///< where a RECEIVED body starts in the recording
};

/// One step: the world's hash after it, and where its inputs' records lie
/// (a repeated step's are the step before's).
struct RecordedStep {
    uint64_t hash = 0;
    std::size_t inputs_begin = 0;
    std::size_t inputs_end = 0;
};

/// The world's description after a step, as it lies packed in the recording.
struct Keyframe {
    int step;
    uint32_t size; ///< unpacked
    uint32_t packed_at;
    uint32_t packed_size;
};

class ReplayReader {
  public:
    /// Reads and checks the file, a recording of game whose session was
    /// joined up with the options session. 0, or -1 with the log line.
    int load(const std::string& path, std::string_view game, std::string_view session);
    /// Checks bytes as load() checks a file's; source names them in the error.
    int parse(std::string bytes, std::string_view game, std::string_view session,
              std::string_view source = "input");
    /// What was wrong, with its byte offset: the text of the log line.
    const std::string& getError() const { return error; }

    const std::string& getEngineVersion() const { return engine_version; }
    /// The recorded settings a replay starts with.
    const std::string& getSettings() const { return settings; }
    int getKeyframeSteps() const { return keyframe_steps; }
    int getStepCount() const { return step_count; }

    /// Where the first step's records begin.
    std::size_t firstRecord() const { return records_at; }
    /// The step whose records begin at at; at moves to the next step's.
    /// step holds the step before, whose inputs a repeated step keeps.
    /// False past the last step.
    bool nextStep(std::size_t& at, RecordedStep& step) const;
    /// The input whose record begins at at, which moves past it: at must
    /// lie within a step's inputs.
    RecordedInput inputAt(std::size_t& at) const;
    /// The message body a RECEIVED input handed out: value bytes.
    std::string_view getBody(const RecordedInput& input) const;

    /// The first keyframe at or after step, or null.
    const Keyframe* keyframeFrom(int step) const;
    /// Its text.
    std::string unpack(const Keyframe& keyframe) const;

  private:
    class Cursor;
    // Each answers false once error is set.
    bool readHeader(Cursor& in, std::string_view game, std::string_view session);
    bool readSession(Cursor& in, uint32_t version, std::string_view session);
    bool readRecords(Cursor& in);
    bool readInput(Cursor& in, replay_format::Tag tag);
    bool readKeyframe(Cursor& in);
    // Reads the fields of an input record whose tag stood at at. Answers
    // null, or what is wrong with where it was found.
    static const char* readFields(Cursor& in, replay_format::Tag tag, std::size_t at,
                                  RecordedInput& input, std::size_t& where);
    // Sets the error and the log line; always false.
    bool fail(std::string_view what, std::size_t offset);
    void clear();

    std::string source;
    std::string error;
    std::string bytes;
    std::string engine_version;
    std::string settings;
    int keyframe_steps = 0;
    int step_count = 0;
    std::size_t records_at = 0;
    // In pieces, not one block: a file of nothing but keyframes does not
    // make the reader hold twice their number while the list grows.
    std::deque<Keyframe> keyframes;
    // While checking: inputs read since the last step, whether the window
    // closed in the step being read (its input ends there), whether the
    // record before was a step (a keyframe follows its step at once), and
    // the bytes of every keyframe unpacked, held to MAX_KEYFRAMES.
    uint32_t pending_inputs = 0;
    bool step_closed = false;
    bool after_step = false;
    std::size_t keyframe_bytes = 0;
};

} // namespace zv
