#pragma once
/// \file
/// The messages a web display's page sends (see WebProtocol.h), read and
/// checked: the page is outside input, so a message that breaks any rule is
/// refused whole, with what was wrong for the log.

#include <cstddef>
#include <string_view>

#include "engine/core/Vector.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/display/detail/WebProtocol.h"

namespace zv {

struct PageMessage {
    web::PageMessageKind kind = web::FOCUS_LOST;
    /// KEY_DOWN, KEY_UP: the engine key, the one a window reports for the
    /// same key; UNDEFINED_KEY for a key the engine has no name for (a
    /// media key, a keyboard's extra ones).
    Keyboard::Key key = Keyboard::UNDEFINED_KEY;
    /// BUTTON_DOWN, BUTTON_UP.
    MouseButton button = Mouse::UNDEFINED_MOUSE_BUTTON;
    /// POINTER, BUTTON_DOWN: in character cells, inside the grid.
    Vector position;
    /// AUDIO: whether the page plays sound from now on.
    bool audio = false;
};

/// Reads one message of a page showing a grid of columns x rows cells into
/// message. Answers nullptr, or what is wrong with it (a message too long
/// or short for its kind, an unknown kind, a key name that is no
/// KeyboardEvent.code, a button or a position outside its range).
const char* readPageMessage(const unsigned char* data, std::size_t size, int columns, int rows,
                            PageMessage& message);

/// The engine key of a KeyboardEvent.code ("KeyA", "ArrowLeft", "Space"),
/// as a window reports the same key; UNDEFINED_KEY when there is none.
Keyboard::Key keyOfCode(std::string_view code);

} // namespace zv
