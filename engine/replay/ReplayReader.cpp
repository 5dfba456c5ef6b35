/*
 * Turns a recording's bytes into indexed lists of steps, inputs and keyframes, or into one error
 * message. load() gathers the file into a string and hands it to parse(), which clears the old
 * state, then runs readHeader() and readRecords() over one shared Cursor, so each reader starts
 * where the last one stopped. Inputs pile up in one flat list and are counted in pending_inputs
 * until a STEP record claims them as its range. Any check that fails goes through fail(), whose
 * false travels straight back up to parse(), and parse() then empties everything but the message.
 */
#include "engine/replay/ReplayReader.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <zlib.h>

#include "engine/core/LogManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/net/EventNetwork.h"

namespace zv {

using namespace replay_format;

namespace {

// Larger files are no recordings of a game session: about a day of play.
constexpr std::size_t MAX_FILE = 256 * 1024 * 1024;

bool isKeyAction(int action) {
    return action == KEY_PRESSED || action == KEY_RELEASED || action == KEY_HELD;
}

// Mouse actions are checked one by one, so a new action has to be added here before recordings
// that hold it can be read.
bool isMouseAction(int action) {
    return action == CLICKED || action == PRESSED || action == MOVED;
}

bool isMouseButton(int button) {
    return button >= Mouse::UNDEFINED_MOUSE_BUTTON && button <= Mouse::MIDDLE;
}

// This is a range check: it relies on ACCEPT being the lowest network label and DATA the highest.
bool isNetworkLabel(int label) {
    return label >= zv::ACCEPT && label <= zv::DATA;
}

} // namespace

// Little-endian fields from the bytes, each answering false when the bytes
// end before it.
class ReplayReader::Cursor {
  public:
    explicit Cursor(std::string_view new_bytes) : bytes(new_bytes) {}

    std::size_t offset() const { return at; }
    bool atEnd() const { return at == bytes.size(); }

    // A getter that answers false leaves the position where it was, so offset() then tells where
    // the missing field should have begun.
    bool get8(uint8_t& value) {
        if (at >= bytes.size()) return false;
        value = static_cast<uint8_t>(bytes[at++]);
        return true;
    }
    bool get32(uint32_t& value) {
        // The test subtracts instead of adding to the position: at never passes bytes.size(), so
        // the difference cannot wrap, whereas a sum with a huge size could.
        if (bytes.size() - at < 4) return false;
        value = 0;
        // The lowest byte comes first whatever the machine's own order: bytes 44, 1, 0, 0 give 44
        // + 1 * 256 = 300.
        for (int i = 0; i < 4; i++)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        at += 4;
        return true;
    }
    bool get64(uint64_t& value) {
        uint32_t low = 0, high = 0;
        // All eight bytes are checked for up front, so the two get32() calls below cannot fail and
        // no half-read hash moves the position.
        if (bytes.size() - at < 8) return false;
        get32(low);
        get32(high);
        value = (static_cast<uint64_t>(high) << 32) | low;
        return true;
    }
    bool getFloat(float& value) {
        uint32_t bits = 0;
        if (!get32(bits)) return false;
        // Copying the bits gives back exactly the float that was recorded, NaN and infinity
        // included; readInput() refuses those afterwards.
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    bool getBytes(std::size_t size, std::string_view& value) {
        if (bytes.size() - at < size) return false;
        // The result is a view into the caller's bytes, not a copy, so whatever must outlive
        // parsing has to be copied out.
        value = bytes.substr(at, size);
        at += size;
        return true;
    }

  private:
    std::string_view bytes;
    std::size_t at = 0;
};

int ReplayReader::load(const std::string& path, std::string_view game) {
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        clear();
        source = path;
        // The message is built here and not by fail(), which would add a byte offset that means
        // nothing for a file that never opened.
        error = "'" + path + "': cannot be opened";
        LogManager::getInstance().writeLog("ReplayReader::load(): Error! %s.", error.c_str());
        return -1;
    }
    std::string bytes;
    bytes.reserve(64 * 1024);
    char block[64 * 1024];
    // The last block is usually a partial one: read() then fails, but gcount() still tells how
    // many bytes arrived. The next turn gets none and ends the loop.
    while (file.read(block, sizeof block) || file.gcount() > 0) {
        bytes.append(block, static_cast<std::size_t>(file.gcount()));
        // The size is checked after each block, so an endless or huge file is given up at most one
        // block past the limit.
        if (bytes.size() > MAX_FILE) {
            clear();
            source = path;
            fail("larger than any recording", MAX_FILE);
            return -1;
        }
    }
    return parse(bytes, game, path);
}

int ReplayReader::parse(std::string_view bytes, std::string_view game,
                        std::string_view new_source) {
    clear();
    source = new_source;
    Cursor in(bytes);
    if (!readHeader(in, game) || !readRecords(in)) {
        // clear() wipes the error too, so the message is set aside and put back. The caller then
        // finds empty lists and the reason, never half a recording.
        const std::string kept = error;
        clear();
        error = kept;
        return -1;
    }
    return 0;
}

// Meant for a RECEIVED input whose answer is not negative, since value serves as the body's
// length. The view points into bodies and is good only until the next load() or parse().
std::string_view ReplayReader::getBody(const RecordedInput& input) const {
    return std::string_view(bodies).substr(input.body_at, static_cast<std::size_t>(input.value));
}

const Keyframe* ReplayReader::keyframeFrom(int step) const {
    // Keyframes are stored in step order, so the first match is the nearest one. With keyframes at
    // steps 99 and 199, asking from 120 gives 199, and asking from 200 gives null.
    for (const Keyframe& keyframe : keyframes)
        if (keyframe.step >= step) return &keyframe;
    return nullptr;
}

bool ReplayReader::readHeader(Cursor& in, std::string_view game) {
    std::string_view magic;
    if (!in.getBytes(MAGIC.size(), magic) || magic != MAGIC)
        return fail("not a Zorvane recording (no \"ZVREPLAY\" at its start)", 0);
    uint32_t version = 0;
    if (!in.get32(version)) return fail("cut short in the header", in.offset());
    // Only newer versions are refused here. A version 1 file passes and is read by the same code
    // as the current one.
    if (version > VERSION) {
        std::ostringstream what;
        what << "made by a newer engine (format version " << version << ", this engine reads "
             << VERSION << ")";
        return fail(what.str(), MAGIC.size());
    }
    if (version == 0) return fail("format version 0 does not exist", MAGIC.size());

    const auto getText = [this, &in](std::string& text, const char* name) {
        const std::size_t at = in.offset();
        uint32_t size = 0;
        std::string_view bytes;
        // An oversized length skips getBytes() and falls through to the next check, so it is
        // reported as too long, at its own offset, and not as a cut-off file.
        if (!in.get32(size) || (size <= MAX_TEXT && !in.getBytes(size, bytes)))
            return fail("cut short in the header", in.offset());
        if (size > MAX_TEXT) return fail(std::string("the ") + name + " is too long", at);
        text = bytes;
        return true;
    };
    std::string recorded_game;
    if (!getText(engine_version, "engine version")) return false;
    const std::size_t game_at = in.offset();
    if (!getText(recorded_game, "game's name")) return false;
    // The name is compared before the settings are read, so another game's recording is refused
    // for that reason first.
    if (recorded_game != game)
        return fail("a recording of \"" + recorded_game + "\", not of \"" + std::string(game) +
                        "\"",
                    game_at);
    if (!getText(settings, "settings")) return false;
    // The seed is in the settings too, which is where a replay takes it from.
    uint32_t seed_bits = 0, keyframe_bits = 0;
    if (!in.get32(seed_bits) || !in.get32(keyframe_bits))
        return fail("cut short in the header", in.offset());
    keyframe_steps = static_cast<int>(keyframe_bits);
    // A value of 2^31 or more turns negative in the cast and is refused along with 0. The offset
    // steps back over the four bytes just read to point at the field.
    if (keyframe_steps < 1) return fail("no keyframe interval", in.offset() - 4);
    return true;
}

bool ReplayReader::readRecords(Cursor& in) {
    for (;;) {
        const std::size_t at = in.offset();
        uint8_t tag = 0;
        if (!in.get8(tag)) return fail("cut short (no end record)", at);
        switch (tag) {
        case KEY:
        case MOUSE:
        case replay_format::CLOSE:
            if (!readInput(in, static_cast<Tag>(tag))) return false;
            break;
        case NET_EVENT:
        case NET_ANSWER:
        case RECEIVED:
            if (!readNetwork(in, static_cast<Tag>(tag))) return false;
            break;
        case STEP: {
            uint64_t hash = 0;
            if (!in.get64(hash)) return fail("cut short in a step", in.offset());
            // The step's inputs are the last pending_inputs entries of the list: with 7 inputs
            // read and 3 pending, the step covers indexes 4 to 6.
            const auto first = static_cast<uint32_t>(inputs.size()) - pending_inputs;
            steps.push_back(RecordedStep{hash, first, pending_inputs});
            pending_inputs = 0;
            step_closed = false;
            break;
        }
        case REPEAT: {
            uint64_t hash = 0;
            if (!in.get64(hash)) return fail("cut short in a step", in.offset());
            // A repeat stands for the whole input of the step before, so there must be such a
            // step, and no new input may wait to be claimed.
            if (steps.empty() || pending_inputs != 0)
                return fail("a repeated step without the step before's input", at);
            const RecordedStep before = steps.back();
            // The new step shares the earlier step's range instead of copying its inputs, so a key
            // held for a thousand steps takes one entry in the list. Ranges of different steps may
            // therefore overlap.
            steps.push_back(RecordedStep{hash, before.first_input, before.input_count});
            break;
        }
        case KEYFRAME:
            if (!readKeyframe(in)) return false;
            break;
        case END: {
            uint32_t count = 0;
            if (!in.get32(count)) return fail("cut short in the end record", in.offset());
            // The count covers STEP and REPEAT records alike, as both add to steps. This case is
            // the only way out of the loop with true.
            if (count != steps.size()) return fail("the end record's step count is wrong", at);
            if (steps.empty()) return fail("a recording without steps", at);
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
    // The tag is already consumed, so one is taken off to report the record's first byte.
    const std::size_t at = in.offset() - 1;
    if (step_closed) return fail("input after the window's close", at);
    step_closed = tag == replay_format::CLOSE;
    RecordedInput input{tag, 0, 0, Vector()};
    if (tag == KEY) {
        uint32_t key = 0;
        uint8_t action = 0;
        if (!in.get32(key) || !in.get8(action)) return fail("cut short in a key", in.offset());
        input.code = static_cast<int>(key);
        input.action = action;
        if (!isKeyAction(input.action)) return fail("a key record with no such action", at);
    } else if (tag == MOUSE) {
        uint8_t action = 0, button = 0;
        float x = 0, y = 0;
        if (!in.get8(action) || !in.get8(button) || !in.getFloat(x) || !in.getFloat(y))
            return fail("cut short in a mouse record", in.offset());
        input.action = action;
        // The button byte is signed: 255 has to come back as -1, and a plain widening would keep
        // it 255.
        input.code = static_cast<int8_t>(button);
        if (!isMouseAction(input.action) || !isMouseButton(input.code))
            return fail("a mouse record with no such action or button", at);
        if (!std::isfinite(x) || !std::isfinite(y))
            return fail("a mouse record off every screen", at);
        input.position = Vector(x, y);
    }
    inputs.push_back(input);
    pending_inputs++;
    return true;
}

bool ReplayReader::readNetwork(Cursor& in, Tag tag) {
    const std::size_t at = in.offset() - 1;
    RecordedInput input{tag, 0, 0, Vector()};
    uint32_t value = 0;
    if (tag == NET_EVENT) {
        uint8_t label = 0;
        uint32_t sock_index = 0;
        if (!in.get8(label) || !in.get32(sock_index) || !in.get32(value))
            return fail("cut short in a network event", in.offset());
        input.action = label;
        input.code = static_cast<int>(sock_index);
        input.value = static_cast<int>(value);
        // Socket index and size are stored unsigned, so a value of 2^31 or more shows up as
        // negative here and is refused.
        if (!isNetworkLabel(input.action) || input.code < 0 || input.value < 0)
            return fail("a network event with no such label, socket or size", at);
    } else {
        if (!in.get32(value)) return fail("cut short in a network answer", in.offset());
        input.value = static_cast<int>(value);
    }
    // Zero and negative answers are valid and carry no body; the next byte is then the next
    // record's tag.
    if (tag == RECEIVED && input.value > 0) {
        std::string_view body;
        if (static_cast<uint32_t>(input.value) > MAX_BODY)
            return fail("a received message too long", at);
        if (!in.getBytes(value, body)) return fail("cut short in a received message", in.offset());
        // The start is noted before the body is appended, so it is the total length of the bodies
        // before it.
        input.body_at = static_cast<uint32_t>(bodies.size());
        bodies.append(body);
    }
    inputs.push_back(input);
    pending_inputs++;
    return true;
}

bool ReplayReader::readKeyframe(Cursor& in) {
    const std::size_t at = in.offset() - 1;
    uint32_t step = 0, size = 0, packed_size = 0;
    std::string_view packed;
    if (!in.get32(step) || !in.get32(size) || !in.get32(packed_size) ||
        !in.getBytes(packed_size, packed))
        return fail("cut short in a keyframe", in.offset());
    // A keyframe must name the step read last: after three steps, only step 2 fits.
    if (step + 1 != steps.size()) return fail("a keyframe out of its place", at);
    if (size > MAX_KEYFRAME) return fail("a keyframe too large", at);
    keyframe_bytes += size;
    // The claimed size is added up and checked before the text is allocated. Four keyframes of 64
    // MiB just reach the limit and pass; one more byte is refused.
    if (keyframe_bytes > MAX_KEYFRAMES) return fail("keyframes too large in all", at);
    std::string text(size, '\0');
    uLongf unpacked = size;
    // zlib takes unpacked as the room available and sets it to the bytes produced. Data longer
    // than claimed makes the call fail, and shorter data is caught by comparing the sizes.
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &unpacked,
                   reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        unpacked != size)
        return fail("a keyframe that does not unpack", at);
    keyframes.push_back(Keyframe{static_cast<int>(step), std::move(text)});
    return true;
}

// Returning false lets a check report and give up in one statement. Callers must pass that false
// on at once, or a later failure would overwrite the first message.
bool ReplayReader::fail(std::string_view what, std::size_t offset) {
    std::ostringstream line;
    line << "'" << source << "': " << what << " at byte " << offset;
    error = line.str();
    LogManager::getInstance().writeLog("ReplayReader::load(): Error! %s.", error.c_str());
    return false;
}

// A reader can be used again, so every count must go back to zero with its list: a leftover
// pending_inputs would make the first step's range start before the list does. The source stays,
// as parse() sets it right after.
void ReplayReader::clear() {
    error.clear();
    engine_version.clear();
    settings.clear();
    step_closed = false;
    keyframe_bytes = 0;
    keyframe_steps = 0;
    steps.clear();
    inputs.clear();
    bodies.clear();
    keyframes.clear();
    pending_inputs = 0;
}

} // namespace zv
