#pragma once
/// \class zv::ResourceManager
/// Holds every sprite, sound and music under a text label, so objects ask for
/// "bullet" instead of a file. Owns them all: sprites until shutDown(), sound
/// and music slots until the process ends. Lookups return the first match in
/// load order; labels need not be unique. A sprite file that does not load is
/// named on standard error at its first problem, and its label gets a
/// placeholder (a magenta box of '?'), so what should show it shows that. With
/// the setting reload_sprites:true, sprite files edited while the game runs
/// are read again between frames (see SpriteReloader).

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Sprite.h"
#include "engine/core/Manager.h"
#include "engine/display/Music.h"
#include "engine/display/Sound.h"
#include "engine/resources/SpriteReport.h"

namespace zv {

class SpriteReloader;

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

    /// Reads a sprite file of either format; 0, or -1 after logging why and
    /// naming the first problem on standard error too. A label whose file did
    /// not load gets its placeholder.
    int loadSprite(const std::string& filename, const std::string& label);
    /// The first sprite of that label; else the placeholder of a label whose
    /// file did not load; else null. Both with a warning in the log.
    Sprite* getSprite(const std::string& label) const;
    /// With reloading on, reads again the sprite files changed since the last
    /// call; the game loop calls it between frames.
    void reloadChangedSprites();
    /// Stops reloading until the next start-up: a recording or a replay must
    /// not depend on files that change.
    void stopReloading();
    bool isReloading() const { return reloader != nullptr; }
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
    ~ResourceManager() override;

    // Answers a failed load: the label's placeholder, the line on standard
    // error, and the file watched for a version that loads.
    int notLoaded(const std::string& filename, const std::string& label,
                  const SpriteReport& report);
    // A placeholder whose file now loads becomes the label's sprite.
    void adopt(Sprite* sprite);

    std::unique_ptr<Sprite> sprites[MAX_SPRITES];
    int sprite_count = 0;
    // One for each label whose file did not load, as many as sprites at most.
    std::vector<std::unique_ptr<Sprite>> placeholders;
    std::unique_ptr<SpriteReloader> reloader;
    Sound sounds[MAX_SOUNDS];
    int sound_count = 0;
    Music musics[MAX_MUSICS];
    int music_count = 0;
};

} // namespace zv
