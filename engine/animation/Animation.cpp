#include "engine/animation/Animation.h"

#include <utility>

namespace zv {

void Animation::setSprite(Sprite* new_sprite) {
    if (new_sprite) setName(new_sprite->getLabel());
    sprite = new_sprite;
    modified = true;
    setIndex(0);
}

void Animation::setName(std::string new_name) {
    if (new_name == name) return;
    name = std::move(new_name);
    modified = true;
}

void Animation::setIndex(int new_index) {
    if (new_index == index) return;
    index = new_index;
    modified = true;
}

void Animation::setSlowdownCount(int new_slowdown_count) {
    if (new_slowdown_count == slowdown_count) return;
    slowdown_count = new_slowdown_count;
    modified = true;
}

int Animation::draw(Vector position) {
    if (!sprite) return 0;
    const int result = sprite->draw(index, position, sprite->getTransparency());
    if (slowdown_count != FROZEN) advance();
    return result;
}

void Animation::advance() {
    // Every counted step changes the count, even when it wraps to where it was.
    modified = true;
    // Widened: a count restored from text may sit at INT_MAX.
    const long long count = static_cast<long long>(slowdown_count) + 1;
    if (count < sprite->getSlowdown()) {
        slowdown_count = static_cast<int>(count);
        return;
    }
    slowdown_count = 0;
    // Past the last frame (or set beyond it) the animation starts over.
    index = index < sprite->getFrameCount() - 1 ? index + 1 : 0;
}

Box Animation::getBox() const {
    if (!sprite) return Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f);
    const float w = static_cast<float>(sprite->getWidth());
    const float h = static_cast<float>(sprite->getHeight());
    return Box(Vector(-w * 0.5f, -h * 0.5f), w, h);
}

} // namespace zv
