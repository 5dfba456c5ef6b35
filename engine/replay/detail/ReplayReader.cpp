/*
 * Loads a recording, proves every record well formed in one pass, then serves its steps straight
 * from the same bytes. load() gathers the file and hands it to parse(), which runs readHeader()
 * and readRecords() and, if either refuses, drops everything but the error. Only keyframe places
 * and a few counters are kept from that pass; steps and inputs are decoded again on demand by
 * nextStep() and inputAt(). These skip the checks, so they are valid only after a parse() that
 * returned 0. readFields() decodes inputs for both passes, which keeps the two in agreement on
 * record sizes.
 */
#include "engine/replay/detail/ReplayReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// zlib's input pointers are const: packed bytes are only read.
#define ZLIB_CONST
#include <zlib.h>

#include "engine/core/LogManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/net/EventNetwork.h"
#include "engine/replay/detail/recordedSettings.h"

namespace zv {

using namespace replay_format;

namespace {

// A file is read a block at a time, and refused at its first block when
// that is no recording's start: a device (/dev/zero) never ends.
constexpr std::size_t READ_BLOCK = 64 * 1024;

// Tested on the plain int because ReplayInput later casts the recorded value to KeyboardAction
// without looking at it again.
bool isKeyAction(int action) {
    return action == KEY_PRESSED || action == KEY_RELEASED || action == KEY_HELD;
}

bool isMouseAction(int action) {
    return action == CLICKED || action == PRESSED || action == MOVED;
}

bool isMouseButton(int button) {
    return button >= Mouse::UNDEFINED_MOUSE_BUTTON && button <= Mouse::MIDDLE;
}

// A range test: whatever the enum declares between ACCEPT and DATA passes, so the order of the
// labels is part of this check.
bool isNetworkLabel(int label) {
    return label >= zv::ACCEPT && label <= zv::DATA;
}

// Tags accepted here are the ones readFields() can decode. nextStep() takes any other tag except
// END for a step, so a new input tag must be added in both places.
bool isInput(uint8_t tag) {
    return tag == KEY || tag == MOUSE || tag == replay_format::CLOSE || tag == NET_EVENT ||
           tag == NET_ANSWER || tag == RECEIVED;
}

// Whether packed unpacks to exactly size bytes and ends there, checked a
// piece at a time: nothing of the size claimed is allocated.
bool unpacksTo(std::string_view packed, uint32_t size) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = reinterpret_cast<const Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    Bytef piece[16 * 1024];
    uLong unpacked = 0;
    int status = Z_OK;
    // The loop stops at the stream's end, on a zlib error, when the input runs out, or once the
    // output exceeds size, so at most one piece too many is unpacked. For a size of 20000 the
    // passes give 16384 and then 3616 bytes.
    while (status == Z_OK && unpacked <= size) {
        stream.next_out = piece;
        stream.avail_out = sizeof piece;
        status = inflate(&stream, Z_NO_FLUSH);
        unpacked += sizeof piece - stream.avail_out;
    }
    // All three are needed: a stream may end early, unpack to another length, or be followed by
    // bytes that belong to no stream.
    const bool whole = status == Z_STREAM_END && unpacked == size && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole;
}

} // namespace

// Little-endian fields from the bytes, each answering false when the bytes
// end before it.
class ReplayReader::Cursor {
  public:
    // The position never passes the end of the bytes, which keeps the subtractions below from
    // wrapping around; start must therefore lie within them. A get that fails leaves the position
    // where it was, so offset() then tells where the missing field begins.
    Cursor(std::string_view new_bytes, std::size_t start) : bytes(new_bytes), at(start) {}

    std::size_t offset() const { return at; }
    bool atEnd() const { return at == bytes.size(); }

    bool get8(uint8_t& value) {
        if (at >= bytes.size()) return false;
        value = static_cast<uint8_t>(bytes[at++]);
        return true;
    }
    bool peek8(uint8_t& value) const {
        if (at >= bytes.size()) return false;
        value = static_cast<uint8_t>(bytes[at]);
        return true;
    }
    bool get32(uint32_t& value) {
        if (bytes.size() - at < 4) return false;
        value = 0;
        // Built byte by byte, so the result does not depend on the machine's byte order: 10 27 00
        // 00 (hex) gives 0x10 + 0x27 * 256 = 10000.
        for (int i = 0; i < 4; i++)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        at += 4;
        return true;
    }
    bool get64(uint64_t& value) {
        uint32_t low = 0, high = 0;
        // All eight bytes are asked for first, so that a half-present number does not move the
        // position by four.
        if (bytes.size() - at < 8) return false;
        get32(low);
        get32(high);
        value = (static_cast<uint64_t>(high) << 32) | low;
        return true;
    }
    bool getFloat(float& value) {
        uint32_t bits = 0;
        if (!get32(bits)) return false;
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    // The view points into the cursor's bytes; nothing is copied.
    bool getBytes(std::size_t size, std::string_view& value) {
        if (bytes.size() - at < size) return false;
        value = bytes.substr(at, size);
        at += size;
        return true;
    }

  private:
    std::string_view bytes;
    std::size_t at = 0;
};

// Gathers the file in memory and leaves the judging to parse(). Size and file type are looked at
// first, so that an oversized regular file is refused without being read.
int ReplayReader::load(const std::string& path, std::string_view game, std::string_view session) {
    clear();
    source = path;
    std::error_code status;
    if (std::filesystem::is_directory(path, status)) {
        fail("a directory, not a recording", 0);
        return -1;
    }
    // Pipes and devices have no usable size; for them size stays 0 and the limit is enforced
    // inside the reading loop.
    const bool regular = std::filesystem::is_regular_file(path, status);
    const std::uintmax_t size = regular ? std::filesystem::file_size(path, status) : 0;
    if (regular && !status && size > MAX_FILE) {
        fail("larger than any recording", MAX_FILE);
        return -1;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        error = "'" + path + "': cannot be opened";
        LogManager::getInstance().writeLog("ReplayReader::load(): Error! %s.", error.c_str());
        return -1;
    }
    std::string read;
    if (regular && !status) read.reserve(static_cast<std::size_t>(size));
    char block[READ_BLOCK];
    // The last block is usually short: read() then fails, yet gcount() still holds bytes to keep.
    // A file of 100000 bytes gives 65536 and then 34464.
    while (file.read(block, sizeof block) || file.gcount() > 0) {
        read.append(block, static_cast<std::size_t>(file.gcount()));
        if (read.size() > MAX_FILE) {
            fail("larger than any recording", MAX_FILE);
            return -1;
        }
        // Compares no more of MAGIC than has been read, so a first read shorter than MAGIC is not
        // mistaken for a wrong start. On a mismatch the loop merely stops; parse() finds the same
        // fault and words the error.
        if (read.compare(0, MAGIC.size(), MAGIC.data(), std::min(MAGIC.size(), read.size())) != 0)
            break;
    }
    return parse(std::move(read), game, session, path);
}

// Takes ownership of the bytes, since keyframes, message bodies and steps are kept as offsets into
// them. Views handed out earlier die here, as clear() releases the previous recording.
int ReplayReader::parse(std::string new_bytes, std::string_view game, std::string_view session,
                        std::string_view new_source) {
    clear();
    source = new_source;
    bytes = std::move(new_bytes);
    Cursor in(bytes, 0);
    // The limit is checked again for callers that come without load(). It also guarantees that the
    // offsets stored in 32 bits, body_at and packed_at, fit.
    const bool taken = bytes.size() <= MAX_FILE ? readHeader(in, game, session) && readRecords(in)
                                                : fail("larger than any recording", MAX_FILE);
    if (!taken) {
        // clear() wipes the error as well, so it is saved around the call.
        const std::string kept = error;
        clear();
        error = kept;
        return -1;
    }
    return 0;
}

// Moves at from the start of one step's records to the start of the next one's, and answers false
// at END, leaving at and step untouched. The caller passes the same step object each time: a
// REPEAT changes only its hash and relies on the input range left there by the step before.
bool ReplayReader::nextStep(std::size_t& at, RecordedStep& step) const {
    Cursor in(bytes, at);
    const std::size_t inputs_begin = at;
    for (;;) {
        const std::size_t record_at = in.offset();
        uint8_t tag = 0;
        if (!in.get8(tag) || tag == END) return false;
        if (isInput(tag)) {
            // Decoded only to get past it, since a record's length depends on its tag and, for
            // RECEIVED, on its answer.
            RecordedInput skipped{};
            std::size_t where = 0;
            readFields(in, static_cast<Tag>(tag), record_at, skipped, where);
            continue;
        }
        // Checked: a step's inputs are followed by its STEP or REPEAT.
        in.get64(step.hash);
        if (tag == STEP) {
            step.inputs_begin = inputs_begin;
            step.inputs_end = record_at;
        }
        break;
    }
    // A keyframe belongs to the step just read, so it is passed over here; otherwise the next call
    // would take its tag for a step's. The third field is the packed size, the number of bytes to
    // skip.
    uint8_t next = 0;
    if (in.peek8(next) && next == KEYFRAME) {
        uint32_t fields[3] = {};
        std::string_view packed;
        in.get8(next);
        for (uint32_t& field : fields)
            in.get32(field);
        in.getBytes(fields[2], packed);
    }
    at = in.offset();
    return true;
}

// Expects at on an input's tag, that is, from a step's inputs_begin up to but not including its
// inputs_end, and moves it to the record after. Calling until at equals inputs_end gives the
// step's inputs in order.
RecordedInput ReplayReader::inputAt(std::size_t& at) const {
    Cursor in(bytes, at);
    uint8_t tag = 0;
    in.get8(tag);
    RecordedInput input{};
    input.kind = static_cast<Tag>(tag);
    std::size_t where = 0;
    readFields(in, input.kind, at, input, where);
    at = in.offset();
    return input;
}

// For a RECEIVED input with a positive answer; only then does body_at point at a body. The view
// lasts until the next load() or parse().
std::string_view ReplayReader::getBody(const RecordedInput& input) const {
    return std::string_view(bytes).substr(input.body_at, static_cast<std::size_t>(input.value));
}

// The first match is also the nearest one, because readKeyframe() accepts keyframes only in rising
// order of step.
const Keyframe* ReplayReader::keyframeFrom(int step) const {
    for (const Keyframe& keyframe : keyframes)
        if (keyframe.step >= step) return &keyframe;
    return nullptr;
}

// Unpacks anew at each call, so that only the packed form stays in memory between uses; the text
// can reach MAX_KEYFRAME bytes.
std::string ReplayReader::unpack(const Keyframe& keyframe) const {
    std::string text(keyframe.size, '\0');
    uLongf unpacked = keyframe.size;
    // Checked when the recording was read: it unpacks whole.
    uncompress(reinterpret_cast<Bytef*>(text.data()), &unpacked,
               reinterpret_cast<const Bytef*>(bytes.data() + keyframe.packed_at),
               keyframe.packed_size);
    return text;
}

// Reads the fields in file order and stops at the first fault. The version comes before the rest
// because the settings check and the presence of the session's options depend on it.
bool ReplayReader::readHeader(Cursor& in, std::string_view game, std::string_view session) {
    if (bytes.empty()) return fail("an empty file, not a recording", 0);
    std::string_view magic;
    if (!in.getBytes(MAGIC.size(), magic) || magic != MAGIC)
        return fail("not a Zorvane recording (no \"ZVREPLAY\" at its start)", 0);
    uint32_t version = 0;
    if (!in.get32(version)) return fail("cut short in the header", in.offset());
    if (version > VERSION) {
        std::ostringstream what;
        what << "made by a newer engine (format version " << version << ", this engine reads "
             << VERSION << ")";
        return fail(what.str(), MAGIC.size());
    }
    if (version == 0) return fail("format version 0 does not exist", MAGIC.size());

    std::string recorded_game, recorded_settings;
    std::size_t settings_at = 0;
    const auto getText = [this, &in](std::string& text, const char* name) {
        const std::size_t at = in.offset();
        uint32_t size = 0;
        std::string_view read;
        // A length above MAX_TEXT passes this test without reading its bytes, so that the next
        // line reports it as too long rather than as cut short.
        if (!in.get32(size) || (size <= MAX_TEXT && !in.getBytes(size, read)))
            return fail("cut short in the header", in.offset());
        if (size > MAX_TEXT) return fail(std::string("the ") + name + " is too long", at);
        text = read;
        return true;
    };
    if (!getText(engine_version, "engine version")) return false;
    const std::size_t game_at = in.offset();
    if (!getText(recorded_game, "game's name")) return false;
    if (recorded_game != game)
        return fail("a recording of \"" + logExcerpt(recorded_game) + "\", not of \"" +
                        std::string(game) + "\"",
                    game_at);
    // Skips the 32-bit length, so that wrong_at, counted from the start of the text, turns into an
    // offset in the file.
    settings_at = in.offset() + 4;
    if (!getText(recorded_settings, "settings")) return false;
    std::size_t wrong_at = 0;
    const std::string wrong = checkRecordedSettings(recorded_settings, version, settings, wrong_at);
    if (!wrong.empty()) return fail(wrong, settings_at + wrong_at);
    if (!readSession(in, version, session)) return false;
    // The seed is in the settings too, which is where a replay takes it from.
    uint32_t seed_bits = 0, keyframe_bits = 0;
    if (!in.get32(seed_bits) || !in.get32(keyframe_bits))
        return fail("cut short in the header", in.offset());
    keyframe_steps = static_cast<int>(keyframe_bits);
    // The cast makes values from 2^31 up negative, so this refuses them together with 0.
    if (keyframe_steps < 1) return fail("no keyframe interval", in.offset() - 4);
    return true;
}

bool ReplayReader::readSession(Cursor& in, uint32_t version, std::string_view session) {
    // Older recordings do not say how their session was joined up.
    if (version < SESSION_VERSION) return true;
    const std::size_t at = in.offset();
    uint32_t size = 0;
    std::string_view recorded;
    if (!in.get32(size) || (size <= MAX_TEXT && !in.getBytes(size, recorded)))
        return fail("cut short in the header", in.offset());
    if (size > MAX_TEXT) return fail("the session's options are too long", at);
    // The options must match exactly, and two empty ones match. The messages below tell apart an
    // option given in excess, one left out and one that differs.
    if (recorded == session) return true;
    const std::string given = logExcerpt(session);
    if (recorded.empty())
        return fail("recorded without \"" + given + "\": replay it without that option", at);
    return fail("recorded with \"" + logExcerpt(recorded) + "\": replay it with that option" +
                    (session.empty() ? std::string() : ", not with \"" + given + "\""),
                at);
}

// Walks all records once and keeps the rules that nextStep() relies on: inputs are followed by a
// STEP, a keyframe stands directly behind its step, and END is the last thing in the file.
bool ReplayReader::readRecords(Cursor& in) {
    records_at = in.offset();
    for (;;) {
        const std::size_t at = in.offset();
        uint8_t tag = 0;
        if (!in.get8(tag)) return fail("cut short (no end record)", at);
        if (isInput(tag)) {
            if (!readInput(in, static_cast<Tag>(tag))) return false;
            after_step = false;
            continue;
        }
        switch (tag) {
        case STEP:
        case REPEAT: {
            uint64_t hash = 0;
            if (!in.get64(hash)) return fail("cut short in a step", in.offset());
            // A repeat borrows the input range of the step before. Without an earlier step there
            // is none to borrow, and inputs of its own would be lost in replay.
            if (tag == REPEAT && (step_count == 0 || pending_inputs != 0))
                return fail("a repeated step without the step before's input", at);
            step_count++;
            pending_inputs = 0;
            step_closed = false;
            after_step = true;
            break;
        }
        case KEYFRAME:
            if (!readKeyframe(in)) return false;
            after_step = false;
            break;
        case END: {
            uint32_t count = 0;
            if (!in.get32(count)) return fail("cut short in the end record", in.offset());
            // The count shows that no step was dropped or added in between, which a file with a
            // proper ending could otherwise hide.
            if (count != static_cast<uint32_t>(step_count))
                return fail("the end record's step count is wrong", at);
            if (step_count == 0) return fail("a recording without steps", at);
            if (pending_inputs != 0) return fail("inputs after the last step", at);
            if (!in.atEnd()) return fail("bytes after the end record", in.offset());
            return true;
        }
        default:
            return fail("unknown record", at);
        }
    }
}

bool ReplayReader::readInput(Cursor& in, Tag tag) {
    const std::size_t at = in.offset() - 1;
    const bool device = tag == KEY || tag == MOUSE || tag == replay_format::CLOSE;
    // ReplayInput stops handing over a step's input at its close, so device input behind it would
    // never be played. Network records may still follow, and the next step starts afresh.
    if (device && step_closed) return fail("input after the window's close", at);
    if (tag == replay_format::CLOSE) step_closed = true;
    RecordedInput input{};
    input.kind = tag;
    std::size_t where = 0;
    if (const char* what = readFields(in, tag, at, input, where)) return fail(what, where);
    pending_inputs++;
    return true;
}

// Decodes the fields behind a tag already taken, at being that tag's offset. Answers null when
// they are valid, else what is wrong, with its offset in where. It neither logs nor changes the
// reader, so the const readers can share it.
const char* ReplayReader::readFields(Cursor& in, Tag tag, std::size_t at, RecordedInput& input,
                                     std::size_t& where) {
    where = at;
    // Points the error at the place where the bytes ran out instead of at the record's start.
    const auto cutShort = [&in, &where](const char* what) {
        where = in.offset();
        return what;
    };
    uint32_t value = 0;
    switch (tag) {
    case KEY: {
        uint8_t action = 0;
        if (!in.get32(value) || !in.get8(action)) return cutShort("cut short in a key");
        input.code = static_cast<int>(value);
        input.action = action;
        return isKeyAction(input.action) ? nullptr : "a key record with no such action";
    }
    case MOUSE: {
        uint8_t action = 0, button = 0;
        float x = 0, y = 0;
        if (!in.get8(action) || !in.get8(button) || !in.getFloat(x) || !in.getFloat(y))
            return cutShort("cut short in a mouse record");
        input.action = action;
        // The byte is signed: 255 becomes -1 and not 255, so that a negative button value survives
        // the recording.
        input.code = static_cast<int8_t>(button);
        input.position = Vector(x, y);
        if (!isMouseAction(input.action) || !isMouseButton(input.code))
            return "a mouse record with no such action or button";
        // A NaN or infinite coordinate would otherwise reach the game as a mouse position.
        return std::isfinite(x) && std::isfinite(y) ? nullptr : "a mouse record off every screen";
    }
    case NET_EVENT: {
        uint8_t label = 0;
        uint32_t sock_index = 0;
        if (!in.get8(label) || !in.get32(sock_index) || !in.get32(value))
            return cutShort("cut short in a network event");
        input.action = label;
        input.code = static_cast<int>(sock_index);
        input.value = static_cast<int>(value);
        if (!isNetworkLabel(input.action) || input.code < 0 || input.value < 0)
            return "a network event with no such label, socket or size";
        return nullptr;
    }
    case NET_ANSWER:
    case RECEIVED: {
        if (!in.get32(value)) return cutShort("cut short in a network answer");
        input.value = static_cast<int>(value);
        // Zero and negative answers carry no body, so the record ends after its four bytes.
        if (tag == NET_ANSWER || input.value <= 0) return nullptr;
        if (value > MAX_BODY) return "a received message too long";
        std::string_view body;
        input.body_at = static_cast<uint32_t>(in.offset());
        if (!in.getBytes(value, body)) return cutShort("cut short in a received message");
        return nullptr;
    }
    default:
        // A close has no fields.
        return nullptr;
    }
}

bool ReplayReader::readKeyframe(Cursor& in) {
    const std::size_t at = in.offset() - 1;
    uint32_t step = 0, size = 0, packed_size = 0;
    std::string_view packed;
    if (!in.get32(step) || !in.get32(size) || !in.get32(packed_size) ||
        !in.getBytes(packed_size, packed))
        return fail("cut short in a keyframe", in.offset());
    // Steps count from 0 while step_count already includes the step just read: behind the third
    // STEP a keyframe must say 2. after_step also rules out a second keyframe for the same step.
    if (!after_step || step + 1 != static_cast<uint32_t>(step_count))
        return fail("a keyframe out of its place", at);
    if (size > MAX_KEYFRAME) return fail("a keyframe too large", at);
    // The claimed size is added before unpacking, so the total bounds the work as well. Four
    // keyframes of 64 MB just fill the limit; a fifth that is not empty is refused.
    keyframe_bytes += size;
    if (keyframe_bytes > MAX_KEYFRAMES) return fail("keyframes too large in all", at);
    if (!unpacksTo(packed, size)) return fail("a keyframe that does not unpack", at);
    // The cursor now stands behind the packed bytes, so going back by their size gives where they
    // begin.
    keyframes.push_back(Keyframe{static_cast<int>(step), size,
                                 static_cast<uint32_t>(in.offset() - packed_size), packed_size});
    return true;
}

// Always answers false, so that a check can report and return in one statement.
bool ReplayReader::fail(std::string_view what, std::size_t offset) {
    std::ostringstream line;
    line << "'" << source << "': " << what << " at byte " << offset;
    error = line.str();
    LogManager::getInstance().writeLog("ReplayReader::load(): Error! %s.", error.c_str());
    return false;
}

// Resets whatever a parse fills in, except source, which load() and parse() set right after
// calling this.
void ReplayReader::clear() {
    error.clear();
    // Given back, not only emptied: a refused file keeps no memory.
    std::string().swap(bytes);
    engine_version.clear();
    settings.clear();
    keyframe_steps = 0;
    step_count = 0;
    records_at = 0;
    std::deque<Keyframe>().swap(keyframes);
    pending_inputs = 0;
    step_closed = false;
    after_step = false;
    keyframe_bytes = 0;
}

} // namespace zv
