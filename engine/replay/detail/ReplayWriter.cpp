/*
 * Builds the recording in memory and hands it to the file in blocks. Input and network records
 * gather in step_input until step() moves them to the buffer and closes them with a tag and the
 * world's hash. The order is open(), header(), then steps with a keyframe right after the step it
 * describes, and finish(), which adds the closing count. A failed write is remembered: later
 * flushes do nothing and finish() answers -1.
 */
#include "engine/replay/detail/ReplayWriter.h"

#include <cerrno>
#include <cstring>

#include <zlib.h>

#include "engine/core/LogManager.h"
#include "engine/core/Version.h"
#include "engine/replay/detail/ReplayFormat.h"

namespace zv {

using namespace replay_format;

namespace {

// Written to the file a block at a time: about two minutes of steps.
constexpr std::size_t BLOCK = 64 * 1024;
// A keyframe's tag and three fields.
constexpr std::size_t KEYFRAME_HEAD = 13;

// Lowest byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void appendLittleEndian(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>(value >> shift));
}

// Copies the bits as they are, since a cast would convert the number and turn 1.5 into 1.
uint32_t floatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

// finish() sets file to null, so this closes only a recording left unfinished; what is still in
// the buffer, and the closing count, are then not written.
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
    // The buffer here is the only one: each block goes to the system as it
    // is handed over, and its failure is known then.
    std::setvbuf(file, nullptr, _IONBF, 0);
    buffer.clear();
    // A flush empties the buffer once it holds a block, so while writes succeed, records smaller
    // than a block never make it outgrow two.
    buffer.reserve(2 * BLOCK);
    step_input.clear();
    previous_input.clear();
    header_written = false;
    failed = false;
    full = false;
    steps = 0;
    written = 0;
    keyframe_bytes = 0;
    large_keyframe_warned = false;
    keyframes_warned = false;
    return 0;
}

void ReplayWriter::header(std::string_view game, std::string_view settings,
                          std::string_view session, int seed, int keyframe_steps) {
    if (!taking()) return;
    buffer.append(MAGIC);
    put32(VERSION);
    putText(ENGINE_VERSION);
    putText(game);
    putText(settings);
    putText(session);
    put32(static_cast<uint32_t>(seed));
    put32(static_cast<uint32_t>(keyframe_steps));
    header_written = true;
    // At once: a file that cannot be written is known before the game starts.
    flush(true);
}

void ReplayWriter::key(int key, int action) {
    step_input.push_back(static_cast<char>(KEY));
    appendLittleEndian(step_input, static_cast<uint32_t>(key));
    step_input.push_back(static_cast<char>(action));
}

void ReplayWriter::mouse(int action, int button, Vector position) {
    step_input.push_back(static_cast<char>(MOUSE));
    step_input.push_back(static_cast<char>(action));
    step_input.push_back(static_cast<char>(button));
    appendLittleEndian(step_input, floatBits(position.getX()));
    appendLittleEndian(step_input, floatBits(position.getY()));
}

void ReplayWriter::close() {
    step_input.push_back(static_cast<char>(CLOSE));
}

void ReplayWriter::networkEvent(int label, int sock_index, int bytes) {
    step_input.push_back(static_cast<char>(NET_EVENT));
    step_input.push_back(static_cast<char>(label));
    appendLittleEndian(step_input, static_cast<uint32_t>(sock_index));
    appendLittleEndian(step_input, static_cast<uint32_t>(bytes));
}

void ReplayWriter::networkAnswer(int answer) {
    step_input.push_back(static_cast<char>(NET_ANSWER));
    appendLittleEndian(step_input, static_cast<uint32_t>(answer));
}

// The body is read only for a positive answer and copied before returning. An answer of 3 makes 8
// bytes: the tag, four for the answer and three of body.
void ReplayWriter::received(int answer, const void* body) {
    step_input.push_back(static_cast<char>(RECEIVED));
    appendLittleEndian(step_input, static_cast<uint32_t>(answer));
    if (answer > 0)
        step_input.append(static_cast<const char*>(body), static_cast<std::size_t>(answer));
}

void ReplayWriter::step(uint64_t hash) {
    // A step without input is written as a plain STEP, as there is nothing to save. One key record
    // takes 6 bytes and the closing tag and hash 9, so the same key in two steps running costs 15
    // bytes, then 9.
    const bool repeated = !step_input.empty() && step_input == previous_input;
    if (taking() && makeRoom((repeated ? 0 : step_input.size()) + STEP_SIZE)) {
        if (repeated) {
            put8(REPEAT);
        } else {
            buffer += step_input;
            put8(STEP);
        }
        put64(hash);
        steps++;
        flush(false);
    }
    // Done even when nothing was written, so that the next step starts empty and is compared with
    // the one just before it. Swapping lets both strings keep their storage.
    previous_input.swap(step_input);
    step_input.clear();
}

void ReplayWriter::keyframe(int step, std::string_view text) {
    if (!taking()) return;
    const LogManager& log = LogManager::getInstance();
    if (text.size() > MAX_KEYFRAME) {
        if (!large_keyframe_warned)
            log.writeLog("ReplayWriter::keyframe(): Warning! The world of step %d is described in "
                         "%zu bytes, more than a keyframe holds (%u): it is left out, as are the "
                         "next ones while the world is this large.",
                         step, text.size(), MAX_KEYFRAME);
        large_keyframe_warned = true;
        return;
    }
    // The sum counts unpacked bytes, however small the packed text is, because the reader holds
    // the unpacked total to the same limit.
    if (keyframe_bytes + text.size() > MAX_KEYFRAMES) {
        if (!keyframes_warned)
            log.writeLog("ReplayWriter::keyframe(): Warning! The keyframes of '%s' reached the "
                         "most a recording holds (%zu bytes in all): no more are kept after step "
                         "%d.",
                         path.c_str(), MAX_KEYFRAMES, step);
        keyframes_warned = true;
        return;
    }
    // On entry packed_size is the room available, the worst case for this text; compress2()
    // replaces it with the length really used. From there on packed_size is the length to go by,
    // not packed.size().
    uLongf packed_size = compressBound(static_cast<uLong>(text.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                  reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        log.writeLog("ReplayWriter::keyframe(): Error! Cannot pack the world of step %d.", step);
        return;
    }
    if (!makeRoom(KEYFRAME_HEAD + packed_size)) return;
    put8(KEYFRAME);
    put32(static_cast<uint32_t>(step));
    put32(static_cast<uint32_t>(text.size()));
    put32(static_cast<uint32_t>(packed_size));
    buffer.append(packed.data(), packed_size);
    keyframe_bytes += text.size();
    // A keyframe that was kept ends a run of oversized ones, so the next oversized world is warned
    // about again.
    large_keyframe_warned = false;
    flush(false);
}

int ReplayWriter::finish() {
    if (!file) return -1;
    // After a failed write no closing record is added, and without a header there is nothing to
    // close.
    if (header_written && !failed) {
        put8(END);
        put32(static_cast<uint32_t>(steps));
        flush(true);
    }
    const LogManager& log = LogManager::getInstance();
    // The file is closed whatever happened before, but a failure here is logged only if no earlier
    // write had failed, so one broken recording gives one error line.
    if (std::fclose(file) != 0 && !failed) {
        failed = true;
        log.writeLog("ReplayWriter::finish(): Error! The recording '%s' could not be written "
                     "whole.",
                     path.c_str());
    }
    file = nullptr;
    if (!failed && steps == 0)
        log.writeLog("ReplayWriter::finish(): Warning! No step was played: '%s' holds nothing to "
                     "replay.",
                     path.c_str());
    return failed ? -1 : steps;
}

void ReplayWriter::put8(uint8_t value) {
    buffer.push_back(static_cast<char>(value));
}

void ReplayWriter::put32(uint32_t value) {
    appendLittleEndian(buffer, value);
}

// The low half goes first, which makes all eight bytes run from lowest to highest.
void ReplayWriter::put64(uint64_t value) {
    put32(static_cast<uint32_t>(value));
    put32(static_cast<uint32_t>(value >> 32));
}

// The length comes first and no terminator follows: "abc" is stored as 3 in four bytes, then the
// three letters.
void ReplayWriter::putText(std::string_view text) {
    put32(static_cast<uint32_t>(text.size()));
    buffer.append(text);
}

// Counts what is in the file, what waits in the buffer and the record to come, and keeps END_SIZE
// bytes spare so that finish() can add the closing record without asking. A keyframe that does not
// fit marks the recording full just as a step does.
bool ReplayWriter::makeRoom(std::size_t bytes) {
    if (written + buffer.size() + bytes + END_SIZE <= MAX_FILE) return true;
    full = true;
    LogManager::getInstance().writeLog("ReplayWriter::makeRoom(): Warning! The recording '%s' is "
                                       "full (%zu bytes, the most a replay reads): it keeps the "
                                       "first %d steps.",
                                       path.c_str(), MAX_FILE, steps);
    return false;
}

void ReplayWriter::flush(bool always) {
    if (!file || failed || (!always && buffer.size() < BLOCK)) return;
    if (std::fwrite(buffer.data(), 1, buffer.size(), file) != buffer.size()) {
        failed = true;
        LogManager::getInstance().writeLog(
            "ReplayWriter::flush(): Error! Cannot write to '%s' (%s): nothing more is recorded, "
            "and the recording cannot be replayed.",
            path.c_str(), std::strerror(errno));
    }
    // Bytes move from the buffer's size to written, so the sum makeRoom() checks is the same
    // before and after a flush. The buffer is emptied after a failed write too, and the block is
    // not tried again.
    written += buffer.size();
    buffer.clear();
}

} // namespace zv
