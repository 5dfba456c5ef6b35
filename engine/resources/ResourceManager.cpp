/*
 * Loads sprite, sound and music files into fixed tables and finds them again by a linear search
 * over labels. Each table is filled from the front, and its count marks both the end of the search
 * and the next free slot; a load raises the count only once it has succeeded. A sprite file is
 * looked at twice: its first line picks the reader, then the stream is rewound and the reader
 * parses it from the top. The load functions return early unless isStarted() holds.
 */
#include "engine/resources/ResourceManager.h"

#include <cstddef>
#include <fstream>

#include "engine/core/LogManager.h"
#include "engine/resources/SpriteFile.h"
#include "engine/text/readInt.h"

namespace zv {

namespace {

// The sprite's frames row by row, for reading a sprite back from the log.
void dumpSprite(const Sprite& sprite) {
    LogManager& log_manager = LogManager::getInstance();
    // Copying every frame is wasted when the lines will not be written.
    if (log_manager.getLogLevel() < 15) return;
    log_manager.writeLog(15, "RM::loadSprite(): Sprite '%s' frames:", sprite.getLabel().c_str());
    const int width = sprite.getWidth();
    for (int i = 0; i < sprite.getFrameCount(); i++) {
        log_manager.writeLog(15, "\tFrame %d:", i + 1);
        const Frame frame = sprite.getFrame(i);
        // The rows lie end to end in one string, so a step of width moves to the next: at width 3,
        // "abcdef" prints as "abc" and "def". A width of 0 would never advance; both readers
        // refuse it.
        const std::string& cells = frame.getString();
        for (std::size_t row = 0; row < cells.size(); row += width)
            log_manager.writeLog(15, "\t%.*s", width, cells.c_str() + row);
    }
}

// The reader for the file's first line, or null for an unknown format.
using SpriteReader = std::unique_ptr<Sprite> (*)(std::istream&);

SpriteReader chooseReader(const std::string& first_line) {
    LogManager& log_manager = LogManager::getInstance();
    // getLine() has removed any carriage return, so the tag also matches in files with Windows
    // line ends.
    if (first_line == "<HEADER>") {
        log_manager.writeLog(1, "RM::loadSprite(): assuming robust sprite file format.");
        return loadRobustSprite;
    }
    // The simple format opens with its frame count, so a positive number is enough to recognise
    // it. readSimpleSize() reads that number again and checks its upper limit.
    if (readInt(first_line) > 0) {
        log_manager.writeLog(1, "RM::loadSprite(): assuming simple sprite file format.");
        return loadSimpleSprite;
    }
    return nullptr;
}

} // namespace

ResourceManager& ResourceManager::getInstance() {
    static ResourceManager instance;
    return instance;
}

ResourceManager::ResourceManager() {
    setType("ResourceManager");
}

int ResourceManager::startUp() {
    if (isStarted()) return alreadyStarted();
    // shutDown() zeroes only sprite_count, so the other two are reset here; slots still filled
    // from an earlier run are then loaded over.
    sprite_count = 0;
    sound_count = 0;
    music_count = 0;
    Manager::startUp();
    LogManager::getInstance().writeLog(5, "RM::startUp(): successfully started.");
    return 0;
}

void ResourceManager::shutDown() {
    for (int i = 0; i < sprite_count; i++)
        sprites[i].reset();
    // getSprite() dereferences every slot below the count, so the count must drop along with the
    // freed pointers.
    sprite_count = 0;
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
    if (sprite_count == MAX_SPRITES) {
        log_manager.writeLog("RM::loadRobustSprite(): Error! Cannot add more Sprites (max is %d).",
                             MAX_SPRITES);
        log_manager.writeLog("RM::loadRobustSprite(): Sprite '%s' not loaded.", label.c_str());
        return -1;
    }
    log_manager.writeLog("RM::loadSprite(): Loading sprite '%s'.", filename.c_str());
    std::ifstream file(filename);
    if (!file) {
        log_manager.writeLog("RM::loadSprite(): Error! Cannot open file '%s'.", filename.c_str());
        log_manager.writeLog("RM::loadSprite(): Sprite '%s' not loaded.", label.c_str());
        return -1;
    }

    // The line counter is shared by all loads and would otherwise continue from the last file. The
    // first look below passes false, so the reader counts the first line as 1.
    resetLineNumber();
    const std::string first_line = getLine(file, false);
    // An empty file sets the stream's fail bit, and seekg() does nothing while that is set.
    file.clear();
    file.seekg(0);
    const SpriteReader read = chooseReader(first_line);
    if (!read) {
        log_manager.writeLog("RM::loadSprite(): Error! Unknown sprite file format.");
        log_manager.writeLog("RM::loadSprite(): First line is '%s'.", first_line.c_str());
        log_manager.writeLog("RM::loadSprite(): Sprite '%s' NOT loaded.", label.c_str());
        return -1;
    }
    std::unique_ptr<Sprite> sprite = read(file);
    if (!sprite) {
        log_manager.writeLog("RM::loadSprite(): Sprite '%s' NOT loaded.", label.c_str());
        return -1;
    }

    sprite->setLabel(label);
    // After the move the local pointer is null, so the sprite is reached through its slot from
    // here on.
    sprites[sprite_count] = std::move(sprite);
    dumpSprite(*sprites[sprite_count]);
    sprite_count++;
    log_manager.writeLog(1, "RM::loadSprite(): Sprite '%s' loaded.", label.c_str());
    return 0;
}

Sprite* ResourceManager::getSprite(const std::string& label) const {
    LogManager::getInstance().writeLog(5, "RM::getSprite(): Looking for sprite '%s'.",
                                       label.c_str());
    // With two sprites of one label the earlier one wins, so loading again under a used label does
    // not replace what is found.
    for (int i = 0; i < sprite_count; i++)
        if (sprites[i]->getLabel() == label) return sprites[i].get();
    LogManager::getInstance().writeLog("RM::getSprite(): Warning! Sprite '%s' not found.",
                                       label.c_str());
    return nullptr;
}

int ResourceManager::loadSound(const std::string& filename, const std::string& label) {
    if (!isStarted()) return notStarted();
    LogManager& log_manager = LogManager::getInstance();
    if (sound_count == MAX_SOUNDS) {
        log_manager.writeLog("RM::loadSound(): Error! Unable to add more sounds (max is %d).",
                             MAX_SOUNDS);
        return -1;
    }
    // The sound is loaded straight into the next free slot. On failure the count stays, so the
    // slot lies outside every search and the next load uses it again.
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
    // The pointer leads into the fixed array, so later loads do not move it; after a shutdown and
    // restart the same slot can hold another sound.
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
    // Checked before the slot is touched, so a refused call leaves the table alone.
    if (label.empty()) {
        log_manager.writeLog("RM::loadMusic(): Error! Must provide label for music.");
        return -1;
    }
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
