#pragma once
/// \class zv::SpriteReloader
/// Watches the files sprites were read from and, asked between frames, reads
/// again those that changed. A file that loads replaces the frames, size,
/// colour, slowdown and transparency of every sprite read from it, in place,
/// so every animation still points to its sprite; what the game changed in
/// code since the last reading (a colour, a slowdown) stays as the game set
/// it. Objects showing a reloaded sprite keep their frame where it still
/// exists, else start again from the first, and take the sprite's new size
/// when their box was the sprite's. A file that does not load leaves its
/// sprites as they were and says why, in the log and on standard error.
/// Owned by the ResourceManager; points to its sprites, owns none.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Sprite.h"
#include "engine/core/detail/PlatformFileWatch.h"

namespace zv {

class SpriteReloader {
  public:
    /// Whether files can be watched here; logs why not.
    bool start();

    /// Watches the file the sprite was read from, or failed to be read from
    /// (its placeholder then shows the sprite once the file loads).
    void watch(const std::string& filename, Sprite* sprite);
    /// Reads again every watched file that changed since the last call. The
    /// sprites that took new frames.
    std::vector<Sprite*> reloadChanged();

  private:
    // The settings of a sprite as its file gave them, to tell what the game
    // changed since.
    struct Look {
        Color color;
        sf::Color custom_color;
        int slowdown;
        char32_t transparency;
    };
    struct Watched {
        std::string filename;
        Sprite* sprite;
        Look as_read;
    };

    static Look lookOf(const Sprite& sprite);
    // Gives the sprite the new reading, keeping what the game changed.
    static void replace(Watched& watched, const Sprite& fresh);

    std::unique_ptr<platform::FileWatch> files;
    std::vector<Watched> sprites;
};

} // namespace zv
