/*
 * Swaps new readings into live sprites while the game runs. watch() records each sprite with its
 * file name and the look it was read with; reloadChanged() reads each file name reported as
 * changed and applies that one reading to every sprite recorded under it. Both do nothing until
 * start() has succeeded. Sprites are assigned in place and never reallocated here, and the objects
 * showing them are refitted straight afterwards.
 */
#include "engine/resources/detail/SpriteReloader.h"

#include "engine/animation/Animation.h"
#include "engine/core/Box.h"
#include "engine/core/LogManager.h"
#include "engine/resources/detail/SpriteFile.h"
#include "engine/resources/detail/TerminalEcho.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"

namespace zv {

namespace {

// Every object showing the sprite keeps its place in the animation where it
// still exists, and its box follows the sprite's size when it was the
// sprite's box.
void refitObjects(const Sprite& sprite, const Box& old_box) {
    for (Object* p_o : WorldManager::getInstance().getAllObjects(true)) {
        Animation animation = p_o->getAnimation();
        // This is a local copy: a new index reaches the object only through setAnimation() below.
        if (animation.getSprite() != &sprite) continue;
        // Indexes count from 0: when 5 frames become 3, index 2 stays and index 3 or 4 restarts at
        // 0.
        if (animation.getIndex() >= sprite.getFrameCount()) animation.setIndex(0);
        p_o->setAnimation(animation, p_o->getBox() == old_box);
    }
}

} // namespace

bool SpriteReloader::start() {
    files = std::make_unique<platform::FileWatch>();
    if (files->isOpen()) return true;
    LogManager::getInstance().writeLog(
        "RM::startUp(): Warning! Cannot watch files: sprites are not reloaded.");
    // A null files is what turns watch() and reloadChanged() off.
    files.reset();
    return false;
}

void SpriteReloader::watch(const std::string& filename, Sprite* sprite) {
    if (!files) return;
    if (!files->add(filename))
        LogManager::getInstance().writeLog(
            "RM::loadSprite(): Warning! Cannot watch '%s': it is not reloaded.", filename.c_str());
    // The look is taken at once, before the game can change it, as replace() compares against it.
    // Entries are never removed, so the sprite must stay alive as long as reloadChanged() is
    // called.
    sprites.push_back({filename, sprite, lookOf(*sprite)});
}

std::vector<Sprite*> SpriteReloader::reloadChanged() {
    std::vector<Sprite*> reloaded;
    if (!files) return reloaded;
    LogManager& log = LogManager::getInstance();
    for (const std::string& filename : files->takeChanged()) {
        SpriteReport report;
        const std::unique_ptr<Sprite> fresh = readSpriteFile(filename, report);
        for (Watched& watched : sprites) {
            if (watched.filename != filename) continue;
            const std::string label = watched.sprite->getLabel();
            if (!fresh) {
                const TerminalEcho echo;
                log.writeLog("RM::reloadSprites(): Error! %s (sprite '%s' keeps its frames%s)",
                             firstProblem(filename, report).c_str(), label.c_str(),
                             moreProblems(filename, report).c_str());
                continue;
            }
            // Taken before replace() overwrites the old size, which refitObjects() needs to
            // recognise boxes that were the sprite's.
            const Box old_box =
                Animation::boxOf(watched.sprite->getWidth(), watched.sprite->getHeight());
            replace(watched, *fresh);
            refitObjects(*watched.sprite, old_box);
            reloaded.push_back(watched.sprite);
            log.writeLog("RM::reloadSprites(): Sprite '%s' reloaded from '%s'.", label.c_str(),
                         filename.c_str());
        }
    }
    return reloaded;
}

SpriteReloader::Look SpriteReloader::lookOf(const Sprite& sprite) {
    return {sprite.getColor(), sprite.getCustomColor(), sprite.getSlowdown(),
            sprite.getTransparency()};
}

void SpriteReloader::replace(Watched& watched, const Sprite& fresh) {
    Sprite& sprite = *watched.sprite;
    const Look now = lookOf(sprite);
    const Look& was = watched.as_read;
    Sprite updated = fresh;
    updated.setLabel(sprite.getLabel());
    // What differs from the file's last reading was set by the game.
    if (now.color != was.color || now.custom_color != was.custom_color) {
        updated.setColor(now.color);
        if (now.color == CUSTOM) updated.setCustomColor(now.custom_color);
    }
    // If the file gave 2, the game set 5 and the file now says 3, then 5 stays; had the game left
    // it at 2, it becomes 3.
    if (now.slowdown != was.slowdown) updated.setSlowdown(now.slowdown);
    if (now.transparency != was.transparency) updated.setTransparency(now.transparency);
    // The look of fresh, not of updated: otherwise a value set by the game would pass for the
    // file's and be lost at the next reload.
    watched.as_read = lookOf(fresh);
    sprite = std::move(updated);
}

} // namespace zv
