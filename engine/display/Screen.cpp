#include "engine/display/Screen.h"

namespace zv {

Screen::~Screen() = default;

} // namespace zv
