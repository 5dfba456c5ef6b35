// Arbitrary bytes from a terminal into the key and mouse reader, fed in
// pieces of every size: it must never crash, report only real keys, buttons
// and actions, and read the same reports however the bytes were split.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/LogManager.h"
#include "engine/display/detail/TerminalInput.h"

namespace {

// Past every engine key and every key of the window library moved past them.
constexpr int LARGEST_KEY = 255;

bool sane(const zv::TerminalEvent& event) {
    if (event.kind == zv::TerminalEvent::KEY)
        return event.key >= 0 && event.key <= LARGEST_KEY && event.action >= zv::KEY_PRESSED &&
               event.action <= zv::KEY_HELD;
    return event.button >= zv::Mouse::UNDEFINED_MOUSE_BUTTON && event.button <= zv::Mouse::MIDDLE &&
           event.column >= -1 && event.row >= -1;
}

std::string describe(const zv::TerminalEvent& e) {
    return std::to_string(e.kind) + ":" + std::to_string(e.key) + ":" + std::to_string(e.action) +
           ":" + std::to_string(e.kitty) + ":" + std::to_string(e.control) + ":" +
           std::to_string(e.mouse_action) + ":" + std::to_string(e.button) + ":" +
           std::to_string(e.released) + ":" + std::to_string(e.column) + ":" +
           std::to_string(e.row) + ";";
}

// Feeds the input in pieces of the given size, reading after each; flushes
// at the end, as the screen does when a frame brings nothing new.
std::string readInPieces(const uint8_t* data, size_t size, size_t piece) {
    zv::TerminalInput input;
    zv::TerminalEvent event;
    std::string events;
    for (size_t at = 0; at < size; at += piece) {
        const size_t length = std::min(piece, size - at);
        input.feed(reinterpret_cast<const char*>(data + at), length);
        while (input.next(event)) {
            if (!sane(event)) std::abort();
            events += describe(event);
        }
    }
    input.flush();
    while (input.next(event)) {
        if (!sane(event)) std::abort();
        events += describe(event);
    }
    return events;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ZORVANE_LOG", "/dev/null", 1);
    zv::LogManager::getInstance().startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Split reports wait for their rest: a split never changes what is read.
    const std::string whole = readInPieces(data, size, size ? size : 1);
    if (readInPieces(data, size, 1) != whole || readInPieces(data, size, 3) != whole) std::abort();
    return 0;
}
