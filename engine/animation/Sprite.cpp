/*
 * Keeps frames in a fixed number of slots, filled in order by addFrame() and read by number.
 * getFrame() and draw() both go through frameAt(), so a bad number gives them an empty frame.
 */
#include "engine/animation/Sprite.h"

#include <utility>

#include "engine/core/LogManager.h"

namespace zv {

Sprite::Sprite(int max_frames) {
    if (max_frames < 0 || max_frames > MAX_SPRITE_FRAMES) {
        LogManager::getInstance().writeLog("Sprite::Sprite(): Error! Unable to allocate %d frames.",
                                           max_frames);
        // Both counts stay 0, so addFrame() refuses every frame.
        return;
    }
    frames.resize(max_frames);
    max_frame_count = max_frames;
}

int Sprite::addFrame(Frame new_frame) {
    if (frame_count == max_frame_count) return -1;
    frames[frame_count] = std::move(new_frame);
    frame_count++;
    return 0;
}

Frame Sprite::getFrame(int frame_number) const {
    return frameAt(frame_number);
}

void Sprite::setCustomColor(sf::Color rgb) {
    color = CUSTOM;
    custom_color = rgb;
}

int Sprite::draw(int frame_number, Vector position, char32_t transparency) const {
    if (color == CUSTOM) return frameAt(frame_number).draw(position, custom_color, transparency);
    return frameAt(frame_number).draw(position, color, transparency);
}

const Frame& Sprite::frameAt(int frame_number) const {
    static const Frame empty;
    // Tests against the frames added, not the slots: with 5 slots and 2 frames, number 2 is
    // already out of range.
    if (frame_number < 0 || frame_number >= frame_count) return empty;
    return frames[frame_number];
}

} // namespace zv
