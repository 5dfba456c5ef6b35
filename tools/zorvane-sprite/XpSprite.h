#pragma once
/// \file
/// A sprite made of REXPaint pictures: each picture (its layers laid over
/// each other, the upper ones' transparent cells letting the lower show) or
/// each layer becomes a frame. A sprite has one colour, one transparent
/// character and cells without backgrounds; what a picture has beyond that is
/// said in notes, one line each, never dropped silently.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Sprite.h"
#include "engine/resources/detail/XpFile.h"

namespace zv::tool {

struct XpOptions {
    /// Each layer a frame, rather than each picture.
    bool layers_as_frames = false;
    /// The nearest of the eight engine colors, rather than the picture's own.
    bool nearest_color = false;
};

/// Steps each frame of a sprite made of pictures stays on screen: pictures
/// have no slowdown, and this one shows an animation at a calm 7 or 8 frames
/// a second.
constexpr int XP_SLOWDOWN = 4;

/// The character a glyph of a picture is: its code page 437 character as a
/// code point ('─' for 196, '█' for 219), a blank for 0, U+FFFD for a
/// number beyond the code page.
char32_t characterOf(uint32_t glyph);

/// The sprite, or null with the reason in error (frames of different sizes).
std::unique_ptr<Sprite> spriteFromXp(const std::vector<XpPicture>& pictures,
                                     const XpOptions& options, std::vector<std::string>& notes,
                                     std::string& error);

} // namespace zv::tool
