/*
 * Steps a sprite through its frames as it is drawn and carries that state as attribute text.
 * Drawing shows the current frame first, then counts towards the next one. The setters and the
 * frame step raise a shared modified flag, which serialize() consults and clears; reading text
 * back goes through the same setters, so it raises the flag too.
 */
#include "engine/animation/Animation.h"

#include <utility>

#include "engine/core/LogManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/text/ItemReader.h"
#include "engine/text/KeyValueList.h"
#include "engine/text/attributeText.h"

namespace zv {

// Restarts at frame 0 but keeps the slowdown count. A null sprite leaves the old name in place, so
// a caller that wants it gone must also call setName().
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

int Animation::draw(Vector position, bool count_step) {
    if (!sprite) return 0;
    const int result = sprite->draw(index, position, sprite->getTransparency());
    if (count_step && slowdown_count != FROZEN) advance();
    return result;
}

// Needs a sprite, which draw() has checked. With a slowdown of 3 the count goes 0, 1, 2 and the
// third step wraps it to 0 and moves the index, so a frame lasts three counted draws.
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
    return boxOf(sprite->getWidth(), sprite->getHeight());
}

// Centres the box on the origin: 4 by 2 gives a corner at (-2, -1).
Box Animation::boxOf(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    return Box(Vector(-w * 0.5f, -h * 0.5f), w, h);
}

std::string Animation::serialize(std::string attr) {
    if (!selectsGroup(attr, "ANIMATION,", modified)) return "";
    modified = false;
    std::string out;
    appendText(out, "sprite_name", name);
    appendInt(out, "sprite_index", index);
    appendInt(out, "sprite_slowdown_count", slowdown_count);
    return out;
}

int Animation::deserialize(std::string str) {
    if (str.empty()) return 0;
    readItems(KeyValueList(str));
    return 0;
}

// The name must come before the index, because setSprite() resets the index to 0. Absent items
// leave their fields alone, apart from that reset.
void Animation::readItems(const KeyValueList& items) {
    const LogManager& log = LogManager::getInstance();
    const ItemReader in(items, "Animation::deserialize()");
    std::string sprite_name;
    if (in.text("sprite_name", sprite_name)) {
        log.writeLog(20, "Animation::deserialize(): sprite_name is '%s'",
                     logExcerpt(sprite_name).c_str());
        // The empty name is an animation without a sprite.
        Sprite* p_sprite =
            sprite_name.empty() ? nullptr : ResourceManager::getInstance().getSprite(sprite_name);
        if (p_sprite || sprite_name.empty())
            setSprite(p_sprite);
        else
            log.writeLog("Animation::Match(): Sprite '%s' not found",
                         logExcerpt(sprite_name).c_str());
        // Clears the name when it is empty, and keeps an unfound one so that serialize() still
        // writes it, while the previous sprite stays.
        setName(sprite_name);
    }
    int number = 0;
    if (in.integer("sprite_index", number)) {
        log.writeLog(20, "Animation::deserialize(): sprite_index is %d", number);
        setIndex(number);
    }
    if (in.integer("sprite_slowdown_count", number)) {
        log.writeLog(20, "Animation::deserialize(): sprite_slowdown_count is %d", number);
        setSlowdownCount(number);
    }
}

} // namespace zv
