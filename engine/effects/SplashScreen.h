#pragma once
/// \file
/// The engine's splash screen: its name slides in from the right and a
/// rocket rises to stand beside it, for 90 steps or until a key is touched.
/// Also the one place that turns the splash screen's pictures, drawn in code
/// as rows of characters, into sprites.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/Sprite.h"
#include "engine/display/Color.h"

namespace zv {

class Event;
class Object;

/// Runs the game loop on the splash screen's own objects until they end it.
/// Returns 0, or -1 when the game manager has not been started.
int splash();

/// A sprite owned by its splash object, never entered in the resource
/// manager. The rows hold the frames one after another, height rows of width
/// characters each. Blanks are see-through, so the pictures can stand close
/// together without blotting each other out.
std::unique_ptr<Sprite> makeSplashSprite(std::string label, Color color, int width, int height,
                                         const std::string_view* rows, std::size_t row_count);

/// How the splash objects answer the events that end the splash: once the
/// game is over the object marks itself for deletion, and any key ends the
/// splash at once (game over) and marks it too.
enum class SplashEnd { NONE, GAME_OVER, KEY };
/// Answers one event for a splash object: what ended the splash, if this
/// event did.
SplashEnd endSplashOn(Object* p_o, const Event* p_e);

/// Whether every row is exactly width characters: the pictures are checked
/// when they are compiled.
template <std::size_t N>
constexpr bool rowsAreWide(const std::string_view (&rows)[N], std::size_t width) {
    for (std::string_view row : rows)
        if (row.size() != width) return false;
    return true;
}

} // namespace zv
