#pragma once
/// \class zv::StepInputs
/// The inputs a recording holds for one step, in the order they reached the
/// game, read one after another from the reader, which outlives it. Empty
/// past the recording's end. A copy reads on from where it was made.

#include <cstddef>

#include "engine/replay/detail/ReplayReader.h"

namespace zv {

class StepInputs {
  public:
    /// No inputs.
    StepInputs() = default;
    StepInputs(const ReplayReader& reader, const RecordedStep& step)
        : p_reader(&reader), at(step.inputs_begin), end(step.inputs_end) {}

    /// The next input into input; false when none is left.
    bool next(RecordedInput& input) {
        if (!p_reader || at >= end) return false;
        input = p_reader->inputAt(at);
        return true;
    }

  private:
    const ReplayReader* p_reader = nullptr;
    std::size_t at = 0;
    std::size_t end = 0;
};

} // namespace zv
