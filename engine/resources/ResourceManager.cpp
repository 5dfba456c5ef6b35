/*
 * Keeps sprites, sounds and music in fixed tables filled from the front, where a count marks the
 * end of the slots in use and lookups scan up to it. A sprite load goes through opening, reading
 * and storing; a failure in the first two ends in notLoaded(), which leaves a placeholder in a
 * separate list. The optional reloader holds raw pointers to sprites of both kinds, so it must go
 * before they do. When it has read files again between frames, adopt() moves a placeholder among
 * them into the sprite table. Loading needs startUp() first.
 */
#include "engine/resources/ResourceManager.h"

#include <algorithm>
#include <cstddef>
#include <fstream>

#include "engine/core/LogManager.h"
#include "engine/resources/detail/SpriteFile.h"
#include "engine/resources/detail/SpriteReloader.h"
#include "engine/resources/detail/TerminalEcho.h"
#include "engine/text/Config.h"

namespace zv {

namespace {

// The sprite's frames row by row, for reading a sprite back from the log.
void dumpSprite(const Sprite& sprite) {
    LogManager& log_manager = LogManager::getInstance();
    // Copying every frame is wasted when the lines will not be written.
    if (log_manager.getLogLevel() < 15) return;
    log_manager.writeLog(15, "RM::loadSprite(): Sprite '%s' frames:", sprite.getLabel().c_str());
    for (int i = 0; i < sprite.getFrameCount(); i++) {
        log_manager.writeLog(15, "\tFrame %d:", i + 1);
        const Frame frame = sprite.getFrame(i);
        for (int row = 0; row < frame.getHeight(); row++)
            log_manager.writeLog(15, "\t%s", frame.getRow(row).c_str());
    }
}

// The picture of a sprite that did not load: a small magenta box of '?'.
std::unique_ptr<Sprite> makePlaceholder(const std::string& label) {
    constexpr int SIDE = 3;
    auto placeholder = std::make_unique<Sprite>(1);
    placeholder->setWidth(SIDE);
    placeholder->setHeight(SIDE);
    placeholder->setColor(MAGENTA);
    // The frame text has one character for each cell, 3 * 3 = 9 here, so it follows SIDE.
    placeholder->addFrame(Frame(SIDE, SIDE, std::string(SIDE * SIDE, '?')));
    placeholder->setLabel(label);
    return placeholder;
}

} // namespace

ResourceManager& ResourceManager::getInstance() {
    // Built on the first call and destroyed at process exit, which is why shutDown() releases the
    // audio itself.
    static ResourceManager instance;
    return instance;
}

ResourceManager::ResourceManager() {
    setType("ResourceManager");
}

// Defined here because the header only declares SpriteReloader, and its unique_ptr needs the
// complete type to delete it.
ResourceManager::~ResourceManager() = default;

void ResourceManager::stopReloading() {
    reloader.reset();
}

int ResourceManager::startUp() {
    // A second start must not get past this line: zeroed counts would hide what is loaded, and
    // later loads would overwrite those slots.
    if (isStarted()) return alreadyStarted();
    sprite_count = 0;
    sound_count = 0;
    music_count = 0;
    if (Config::getInstance().getReloadSprites()) {
        reloader = std::make_unique<SpriteReloader>();
        // A reloader that cannot start is dropped, so the other methods need only test the pointer
        // for null.
        if (!reloader->start()) reloader.reset();
    }
    Manager::startUp();
    LogManager::getInstance().writeLog(5, "RM::startUp(): successfully started.");
    return 0;
}

void ResourceManager::shutDown() {
    // First, because the reloader still points at the sprites and placeholders freed below.
    reloader.reset();
    for (int i = 0; i < sprite_count; i++)
        sprites[i].reset();
    // The slots are null now; a count left standing would make getSprite() dereference them. The
    // sound and music counts stay until the next startUp(), as those slots still hold objects.
    sprite_count = 0;
    placeholders.clear();
    for (int i = 0; i < sound_count; i++)
        sounds[i].stop();
    for (int i = 0; i < music_count; i++)
        musics[i].stop();
    // Every slot, counted or left over from an earlier start: the audio
    // device closes with the last SFML audio object, here and not at exit.
    for (Sound& sound : sounds)
        sound.release();
    for (Music& music : musics)
        music.release();
    Manager::shutDown();
    LogManager::getInstance().writeLog(5, "RM::shutDown(): successfully stopped.");
}

int ResourceManager::loadSprite(const std::string& filename, const std::string& label) {
    if (!isStarted()) return notStarted();
    LogManager& log_manager = LogManager::getInstance();
    // A full table returns before the file is opened, so this failure leaves no placeholder and
    // nothing watched.
    if (sprite_count == MAX_SPRITES) {
        log_manager.writeLog("RM::loadRobustSprite(): Error! Cannot add more Sprites (max is %d).",
                             MAX_SPRITES);
        log_manager.writeLog("RM::loadRobustSprite(): Sprite '%s' not loaded.", label.c_str());
        return -1;
    }
    log_manager.writeLog("RM::loadSprite(): Loading sprite '%s'.", filename.c_str());
    // One report serves opening and reading, so notLoaded() can name the first problem of either
    // step.
    SpriteReport report;
    std::ifstream file;
    if (!openSpriteFile(filename, file, report)) {
        log_manager.writeLog("RM::loadSprite(): Sprite '%s' not loaded.", label.c_str());
        return notLoaded(filename, label, report);
    }
    std::unique_ptr<Sprite> sprite = readSpriteFile(file, report);
    if (!sprite) {
        log_manager.writeLog("RM::loadSprite(): Sprite '%s' NOT loaded.", label.c_str());
        return notLoaded(filename, label, report);
    }

    sprite->setLabel(label);
    sprites[sprite_count] = std::move(sprite);
    dumpSprite(*sprites[sprite_count]);
    // The raw pointer stays good after this call because the table owns the sprite on the heap and
    // its slot is not refilled before shutDown().
    if (reloader) reloader->watch(filename, sprites[sprite_count].get());
    sprite_count++;
    log_manager.writeLog(1, "RM::loadSprite(): Sprite '%s' loaded.", label.c_str());
    return 0;
}

int ResourceManager::notLoaded(const std::string& filename, const std::string& label,
                               const SpriteReport& report) {
    {
        // The inner block ends the echo right after this one log line, so later log lines are
        // written without it.
        const TerminalEcho echo;
        LogManager::getInstance().writeLog("RM::loadSprite(): Error! %s (sprite '%s' not loaded%s)",
                                           firstProblem(filename, report).c_str(), label.c_str(),
                                           moreProblems(filename, report).c_str());
    }
    // A label that fails again reuses its placeholder, so repeated attempts do not grow the list
    // and pointers already handed out stay good.
    auto placeholder = std::find_if(
        placeholders.begin(), placeholders.end(),
        [&label](const std::unique_ptr<Sprite>& sprite) { return sprite->getLabel() == label; });
    if (placeholder == placeholders.end()) {
        if (static_cast<int>(placeholders.size()) == MAX_SPRITES) return -1;
        placeholders.push_back(makePlaceholder(label));
        placeholder = placeholders.end() - 1;
    }
    // Done for a reused placeholder too, since the same label may now come with another file name.
    if (reloader) reloader->watch(filename, placeholder->get());
    return -1;
}

Sprite* ResourceManager::getSprite(const std::string& label) const {
    LogManager& log_manager = LogManager::getInstance();
    log_manager.writeLog(5, "RM::getSprite(): Looking for sprite '%s'.", label.c_str());
    // Loaded sprites come before placeholders, so a label that failed once and was later loaded by
    // another call shows the real sprite.
    for (int i = 0; i < sprite_count; i++)
        if (sprites[i]->getLabel() == label) return sprites[i].get();
    for (const std::unique_ptr<Sprite>& placeholder : placeholders) {
        if (placeholder->getLabel() != label) continue;
        log_manager.writeLog("RM::getSprite(): Warning! Sprite '%s' did not load: a placeholder "
                             "shows instead.",
                             label.c_str());
        return placeholder.get();
    }
    log_manager.writeLog("RM::getSprite(): Warning! Sprite '%s' not found.", label.c_str());
    return nullptr;
}

void ResourceManager::reloadChangedSprites() {
    if (!reloader) return;
    // Sprites that were in the table all along pass through adopt() unchanged; only placeholders
    // move.
    for (Sprite* sprite : reloader->reloadChanged())
        adopt(sprite);
}

void ResourceManager::adopt(Sprite* sprite) {
    // Matched by address, not label, since labels may repeat and the reloader hands back the very
    // object it was given.
    const auto it = std::find_if(placeholders.begin(), placeholders.end(),
                                 [sprite](const std::unique_ptr<Sprite>& placeholder) {
                                     return placeholder.get() == sprite;
                                 });
    // With the table full, the sprite stays in the placeholder list, where getSprite() still finds
    // it by its label.
    if (it == placeholders.end() || sprite_count == MAX_SPRITES) return;
    // The same object moves, so every animation showing it keeps it.
    sprites[sprite_count++] = std::move(*it);
    // Erased straight after the move, which left a null pointer that getSprite() would otherwise
    // dereference.
    placeholders.erase(it);
}

int ResourceManager::loadSound(const std::string& filename, const std::string& label) {
    if (!isStarted()) return notStarted();
    LogManager& log_manager = LogManager::getInstance();
    if (sound_count == MAX_SOUNDS) {
        log_manager.writeLog("RM::loadSound(): Error! Unable to add more sounds (max is %d).",
                             MAX_SOUNDS);
        return -1;
    }
    // Loads straight into the first free slot. On failure the count does not move, so the next
    // load uses the same slot again.
    Sound& sound = sounds[sound_count];
    if (sound.loadSound(filename) != 0) {
        log_manager.writeLog("RM::loadSound(): Error! Cannot load sound from file '%s'.",
                             filename.c_str());
        return -1;
    }
    sound.setLabel(label);
    log_manager.writeLog(1, "RM::loadSound(): Sound '%s' successfully loaded.", label.c_str());
    sound_count++;
    return 0;
}

Sound* ResourceManager::getSound(const std::string& label) {
    LogManager::getInstance().writeLog(5, "RM::getSound(): Looking for sound '%s'.", label.c_str());
    // The pointer returned leads into the manager's own array, so it never dangles while the
    // manager lives, but a load after a restart may put another sound there.
    for (int i = 0; i < sound_count; i++)
        if (sounds[i].getLabel() == label) return &sounds[i];
    LogManager::getInstance().writeLog("RM::getSound(): Warning! Sound '%s' not found.",
                                       label.c_str());
    return nullptr;
}

int ResourceManager::loadMusic(const std::string& filename, const std::string& label) {
    if (!isStarted()) return notStarted();
    LogManager& log_manager = LogManager::getInstance();
    if (music_count == MAX_MUSICS) {
        log_manager.writeLog("RM::loadMusic(): Error! Unable to add more musics (max is %d).",
                             MAX_MUSICS);
        return -1;
    }
    // Checked before the slot is touched, so a refused call changes nothing but the log.
    if (label.empty()) {
        log_manager.writeLog("RM::loadMusic(): Error! Must provide label for music.");
        return -1;
    }
    // Filled in the same order as a sound slot: load, label, then count, so getMusic() cannot see
    // a half-made entry.
    Music& music = musics[music_count];
    if (music.loadMusic(filename) != 0) {
        log_manager.writeLog("RM::loadmusic(): Error! Cannot load music from file '%s'.",
                             filename.c_str());
        return -1;
    }
    music.setLabel(label);
    log_manager.writeLog(1, "RM::loadMusic(): Music '%s' successfully loaded.", label.c_str());
    music_count++;
    return 0;
}

Music* ResourceManager::getMusic(const std::string& label) {
    LogManager::getInstance().writeLog(5, "RM::getMusic(): Looking for music '%s'.", label.c_str());
    for (int i = 0; i < music_count; i++)
        if (musics[i].getLabel() == label) return &musics[i];
    LogManager::getInstance().writeLog("RM::getMusic(): Warning! Music '%s' not found.",
                                       label.c_str());
    return nullptr;
}

} // namespace zv
