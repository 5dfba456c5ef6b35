#pragma once
/// \struct zv::StepInputs
/// The inputs a recording holds for one step, in the order they reached the
/// game: a view into the reader's, which outlives it. Empty past the
/// recording's end.

#include <cstdint>

#include "engine/replay/ReplayReader.h"

namespace zv {

struct StepInputs {
    const RecordedInput* first = nullptr;
    uint32_t count = 0;

    const RecordedInput* begin() const { return first; }
    const RecordedInput* end() const { return first + count; }
};

} // namespace zv
