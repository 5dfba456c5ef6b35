/*
 * Numbers go through a new default stream on each call; bools bypass it, since it would write 1 or
 * 0.
 */
#include "engine/text/toString.h"

#include <sstream>

namespace zv {

namespace {

template <typename T> std::string streamed(T value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace

std::string toString(int i) {
    return streamed(i);
}

std::string toString(float f) {
    return streamed(f);
}

std::string toString(bool b) {
    return b ? "true" : "false";
}

} // namespace zv
