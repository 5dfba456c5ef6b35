/*
 * Encodes a session as recording bytes, collecting them in memory and passing them to the file in
 * blocks. The calls go in the order open(), header(), then for each step its inputs and step(),
 * with keyframe() after the step it shows, and finish() last. Inputs wait in step_input, apart
 * from the outgoing buffer, because only step() can tell whether they need writing at all.
 */
#include "engine/replay/ReplayWriter.h"

#include <cstring>

#include <zlib.h>

#include "engine/core/LogManager.h"
#include "engine/core/Version.h"
#include "engine/replay/ReplayFormat.h"

namespace zv {

namespace {

// Written to the file a block at a time: about two minutes of steps.
constexpr std::size_t BLOCK = 64 * 1024;

void appendLittleEndian(std::string& out, uint32_t value) {
    // The cast keeps the low byte of each shifted value, so 300 is written as 44, 1, 0, 0 on every
    // machine.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>(value >> shift));
}

uint32_t floatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

// Closing here adds no END and drops what is still in the buffer, so a recording that never
// reached finish() is refused by the reader.
ReplayWriter::~ReplayWriter() {
    if (file) std::fclose(file);
}

int ReplayWriter::open(const std::string& new_path) {
    path = new_path;
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
        LogManager::getInstance().writeLog("ReplayWriter::open(): Error! Cannot create '%s'.",
                                           path.c_str());
        return -1;
    }
    // The buffer is flushed once it holds a block, so twice that leaves room for a large step on
    // top of a nearly full one without reallocating.
    buffer.reserve(2 * BLOCK);
    step_input.clear();
    previous_input.clear();
    failed = false;
    return 0;
}

// The order of the fields must match ReplayReader::readHeader(), which reads them by position
// alone.
void ReplayWriter::header(std::string_view game, std::string_view settings, int seed,
                          int keyframe_steps) {
    buffer.append(replay_format::MAGIC);
    put32(replay_format::VERSION);
    putText(ENGINE_VERSION);
    putText(game);
    putText(settings);
    put32(static_cast<uint32_t>(seed));
    put32(static_cast<uint32_t>(keyframe_steps));
}

void ReplayWriter::key(int key, int action) {
    step_input.push_back(static_cast<char>(replay_format::KEY));
    appendLittleEndian(step_input, static_cast<uint32_t>(key));
    step_input.push_back(static_cast<char>(action));
}

void ReplayWriter::mouse(int action, int button, Vector position) {
    step_input.push_back(static_cast<char>(replay_format::MOUSE));
    step_input.push_back(static_cast<char>(action));
    // A button of -1 becomes byte 255, which the reader turns back through a signed 8-bit cast.
    step_input.push_back(static_cast<char>(button));
    appendLittleEndian(step_input, floatBits(position.getX()));
    appendLittleEndian(step_input, floatBits(position.getY()));
}

void ReplayWriter::close() {
    step_input.push_back(static_cast<char>(replay_format::CLOSE));
}

void ReplayWriter::networkEvent(int label, int sock_index, int bytes) {
    step_input.push_back(static_cast<char>(replay_format::NET_EVENT));
    step_input.push_back(static_cast<char>(label));
    appendLittleEndian(step_input, static_cast<uint32_t>(sock_index));
    appendLittleEndian(step_input, static_cast<uint32_t>(bytes));
}

void ReplayWriter::networkAnswer(int answer) {
    step_input.push_back(static_cast<char>(replay_format::NET_ANSWER));
    appendLittleEndian(step_input, static_cast<uint32_t>(answer));
}

void ReplayWriter::received(int answer, const void* body) {
    step_input.push_back(static_cast<char>(replay_format::RECEIVED));
    appendLittleEndian(step_input, static_cast<uint32_t>(answer));
    // The body must hold at least answer bytes; it is not touched when the answer is zero or
    // negative.
    if (answer > 0)
        step_input.append(static_cast<const char*>(body), static_cast<std::size_t>(answer));
}

void ReplayWriter::step(uint64_t hash) {
    // The whole step is compared byte by byte, network records included. One held key costs 6
    // bytes of input and 9 for STEP with its hash, but 9 in all when repeated. A step without
    // input gains nothing from REPEAT, so it is written as STEP.
    if (!step_input.empty() && step_input == previous_input) {
        put8(replay_format::REPEAT);
    } else {
        buffer += step_input;
        put8(replay_format::STEP);
    }
    put64(hash);
    // The swap makes this step's input the one to compare with next, without copying it. The old
    // text is then cleared for the step to come.
    previous_input.swap(step_input);
    step_input.clear();
    flush(false);
}

void ReplayWriter::keyframe(int step, std::string_view text) {
    // compressBound() gives the worst case, so the output always fits. compress2() then lowers
    // packed_size to the real length, which is why only that much of packed is appended below.
    uLongf packed_size = compressBound(static_cast<uLong>(text.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                  reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        LogManager::getInstance().writeLog(
            "ReplayWriter::keyframe(): Error! Cannot pack the world of step %d.", step);
        // Nothing of the keyframe is in the buffer yet, so the recording stays readable and merely
        // lacks this description.
        return;
    }
    put8(replay_format::KEYFRAME);
    put32(static_cast<uint32_t>(step));
    put32(static_cast<uint32_t>(text.size()));
    put32(static_cast<uint32_t>(packed_size));
    buffer.append(packed.data(), packed_size);
    flush(false);
}

// steps must equal the number of step() calls, or the reader refuses the file. A second call finds
// no file and answers -1.
int ReplayWriter::finish(int steps) {
    if (!file) return -1;
    put8(replay_format::END);
    put32(static_cast<uint32_t>(steps));
    flush(true);
    // fclose() may be the first to report a failed write, as the C library holds back data of its
    // own.
    if (std::fclose(file) != 0) failed = true;
    file = nullptr;
    if (failed)
        LogManager::getInstance().writeLog(
            "ReplayWriter::finish(): Error! The recording '%s' could not be written whole.",
            path.c_str());
    return failed ? -1 : 0;
}

void ReplayWriter::put8(uint8_t value) {
    buffer.push_back(static_cast<char>(value));
}

void ReplayWriter::put32(uint32_t value) {
    appendLittleEndian(buffer, value);
}

void ReplayWriter::put64(uint64_t value) {
    // The low half goes first, as the reader's get64() expects.
    put32(static_cast<uint32_t>(value));
    put32(static_cast<uint32_t>(value >> 32));
}

void ReplayWriter::putText(std::string_view text) {
    put32(static_cast<uint32_t>(text.size()));
    buffer.append(text);
}

void ReplayWriter::flush(bool always) {
    if (!file || (!always && buffer.size() < BLOCK)) return;
    if (std::fwrite(buffer.data(), 1, buffer.size(), file) != buffer.size() && !failed) {
        failed = true;
        LogManager::getInstance().writeLog("ReplayWriter::flush(): Error! Cannot write to '%s'.",
                                           path.c_str());
    }
    // The buffer is emptied even after a failed write, so a full disk does not make memory grow;
    // failed keeps the loss known until finish().
    buffer.clear();
}

} // namespace zv
