// Arbitrary bytes as a recording: never a crash; a refusal names what is
// wrong and where, and a file taken is whole and consistent.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/LogManager.h"
#include "engine/replay/ReplayReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ZORVANE_LOG", "/dev/null", 1);
    zv::LogManager::getInstance().startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zv::ReplayReader reader;
    if (reader.parse(bytes, "Starfall") != 0) {
        if (reader.getError().find(" at byte ") == std::string::npos) std::abort();
        if (!reader.getSteps().empty()) std::abort();
        return 0;
    }
    // Every step's inputs lie within the inputs read, and every message
    // body taken is whole.
    for (const zv::RecordedStep& step : reader.getSteps())
        if (step.first_input + std::size_t{step.input_count} > reader.getInputs().size())
            std::abort();
    for (const zv::RecordedInput& input : reader.getInputs())
        if (input.kind == zv::replay_format::RECEIVED && input.value > 0 &&
            reader.getBody(input).size() != static_cast<std::size_t>(input.value))
            std::abort();
    if (reader.getKeyframeSteps() < 1) std::abort();
    return 0;
}
