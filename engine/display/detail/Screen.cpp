#include "engine/display/detail/Screen.h"

namespace zv {

Screen::~Screen() = default;

} // namespace zv
