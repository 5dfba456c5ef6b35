#pragma once
/// \class zv::ResourceManager
/// Holds every sprite, sound and music under a text label, so objects ask for
/// "bullet" instead of a file. Owns them all: sprites until shutDown(), sound
/// and music slots until the process ends. Lookups return the first match in
/// load order; labels need not be unique.

#include <memory>
#include <string>

#include "engine/animation/Sprite.h"
#include "engine/core/Manager.h"
#include "engine/display/Music.h"
#include "engine/display/Sound.h"

namespace zv {

/// The capacity of the resource manager's tables.
constexpr int MAX_SPRITES = 1000;
constexpr int MAX_SOUNDS = 100;
constexpr int MAX_MUSICS = 50;

class ResourceManager : public Manager {
  public:
    /// The one resource manager, made on first use.
    static ResourceManager& getInstance();

    int startUp() override;
    /// Frees every sprite (their pointers die here) and releases all audio:
    /// sounds and music stay in their slots, silent, and the device closes.
    void shutDown() override;

    /// Reads a sprite file of either format; 0, or -1 after logging why.
    int loadSprite(const std::string& filename, const std::string& label);
    /// The first sprite of that label, or null (with a warning in the log).
    Sprite* getSprite(const std::string& label) const;
    /// Each loads a file under a label and finds it again, as for sprites.
    int loadSound(const std::string& filename, const std::string& label);
    Sound* getSound(const std::string& label);
    /// Music needs a non-empty label.
    int loadMusic(const std::string& filename, const std::string& label);
    Music* getMusic(const std::string& label);

    int getSpriteCount() const { return sprite_count; }
    int getSoundCount() const { return sound_count; }
    int getMusicCount() const { return music_count; }

    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

  private:
    ResourceManager();

    std::unique_ptr<Sprite> sprites[MAX_SPRITES];
    int sprite_count = 0;
    Sound sounds[MAX_SOUNDS];
    int sound_count = 0;
    Music musics[MAX_MUSICS];
    int music_count = 0;
};

} // namespace zv
