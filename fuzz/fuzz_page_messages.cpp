// Arbitrary bytes as the messages a web display's page sends: a first byte
// sets the grid's size, then each message is a length byte and that many
// bytes. Reading must never crash, and a message taken must hold only what
// the game may be told: a known kind, a key of the engine's range, one of
// the three buttons, a position inside the grid.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/display/detail/PageMessage.h"

namespace {

// Past every engine key and every key of the window library moved past them.
constexpr int LARGEST_KEY = 255;

bool sane(const zv::PageMessage& message, int columns, int rows) {
    namespace web = zv::web;
    switch (message.kind) {
    case web::KEY_DOWN:
    case web::KEY_UP:
        return message.key >= zv::Keyboard::UNDEFINED_KEY && message.key <= LARGEST_KEY;
    case web::POINTER:
    case web::BUTTON_DOWN:
        if (message.kind == web::BUTTON_DOWN &&
            (message.button < zv::Mouse::LEFT || message.button > zv::Mouse::MIDDLE))
            return false;
        return message.position.getX() >= 0 && message.position.getX() <= columns &&
               message.position.getY() >= 0 && message.position.getY() <= rows;
    case web::BUTTON_UP:
        return message.button >= zv::Mouse::LEFT && message.button <= zv::Mouse::MIDDLE;
    case web::FOCUS_LOST:
    case web::AUDIO:
        return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int columns = 1 + (data[0] & 0x0f) * 16;
    const int rows = 1 + (data[0] >> 4) * 4;
    size_t at = 1;
    while (at < size) {
        const size_t length = data[at++];
        const size_t taken = length < size - at ? length : size - at;
        zv::PageMessage message;
        if (!zv::readPageMessage(data + at, taken, columns, rows, message) &&
            !sane(message, columns, rows))
            std::abort();
        at += taken;
    }
    return 0;
}
