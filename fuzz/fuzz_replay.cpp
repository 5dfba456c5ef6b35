// Arbitrary bytes as a recording: never a crash; a refusal names what is
// wrong and where; a file taken walks whole step by step, and the report
// of what differs between each keyframe and a world (and the keyframe
// before) stays within its lines and their lengths.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LogManager.h"
#include "engine/replay/detail/ReplayReader.h"
#include "engine/replay/detail/worldState.h"

namespace {

// A replayed world of the game: a ship, an enemy, the score.
const std::string WORLD =
    "id:1,is_active:true,is_visible:true,event_count:1,event_name[0]:zv-step,box-corner-x:-2,"
    "box-corner-y:0,box-horizontal:5,box-vertical:2,pos-x:40,pos-y:21,type:Hero,altitude:2,\n"
    "id:6,is_active:true,is_visible:true,box-corner-x:-2.5,box-horizontal:5,pos-x:12.5,"
    "pos-y:3,type:Enemy,sprite_name:enemy,sprite_index:1,\n"
    "id:3,is_active:true,type:ViewObject,view_string:Points,view_value:240,\n";

constexpr std::size_t MAX_LINES = 40;
// An object's name, a key and two values, each at most an excerpt.
constexpr std::size_t MAX_LINE = 4 * (zv::LOG_EXCERPT_BYTES + 32) + 64;

void checkReport(std::string_view recorded, const std::string& replayed) {
    const std::vector<std::string> lines = zv::diffWorlds(recorded, replayed, MAX_LINES);
    if (lines.size() > MAX_LINES) std::abort();
    for (const std::string& line : lines)
        if (line.size() > MAX_LINE) std::abort();
}

void walkSteps(const zv::ReplayReader& reader) {
    std::size_t at = reader.firstRecord();
    zv::RecordedStep step;
    int steps = 0;
    while (reader.nextStep(at, step)) {
        steps++;
        for (std::size_t input = step.inputs_begin; input < step.inputs_end;) {
            const std::size_t before = input;
            const zv::RecordedInput in = reader.inputAt(input);
            if (input <= before || input > step.inputs_end) std::abort();
            if (in.kind == zv::replay_format::RECEIVED && in.value > 0 &&
                reader.getBody(in).size() != static_cast<std::size_t>(in.value))
                std::abort();
        }
    }
    if (steps != reader.getStepCount()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ZORVANE_LOG", "/dev/null", 1);
    zv::LogManager::getInstance().startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::ReplayReader reader;
    if (reader.parse(std::string(reinterpret_cast<const char*>(data), size), "Starfall", "") != 0) {
        if (reader.getError().find(" at byte ") == std::string::npos) std::abort();
        if (reader.getStepCount() != 0) std::abort();
        return 0;
    }
    if (reader.getKeyframeSteps() < 1) std::abort();
    walkSteps(reader);
    std::string before = WORLD;
    for (const zv::Keyframe* p_k = reader.keyframeFrom(0); p_k;
         p_k = reader.keyframeFrom(p_k->step + 1)) {
        const std::string text = reader.unpack(*p_k);
        if (text.size() != p_k->size) std::abort();
        checkReport(text, WORLD);
        checkReport(text, before);
        before = text;
    }
    return 0;
}
