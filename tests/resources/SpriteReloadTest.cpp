// Sprite files edited while the game runs, read again between frames.

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "ResourceFixture.h"
#include "engine/text/Config.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"

namespace zv::test {
namespace {

// Two red frames of 3 x 1, slowdown 4.
const std::string TWO_FRAMES = "2\n3\n1\n4\nred\nabc\ndef\n";

// Each test gets its own fixture, with a fresh temp file and log capture, but the managers and the
// configuration are singletons that outlive it, so SetUp and TearDown must start and reset them
// around every test.
class SpriteReloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The setting has to be in place before rm starts; the last test restarts rm after a
        // configuration reset and finds reloading off.
        Config::getInstance().loadConfig("reload_sprites:true,");
        rm.startUp();
        WorldManager::getInstance().startUp();
    }
    void TearDown() override {
        WorldManager::getInstance().shutDown();
        rm.shutDown();
        Config::getInstance().reset();
    }

    // Writes the file anew, as an editor saving it in place does.
    void edit(const std::string& contents) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a reload can read it. Binary mode keeps each newline one byte on every
        // platform.
        std::ofstream(file.path(), std::ios::binary | std::ios::trunc) << contents;
    }

    // An object showing the file's sprite, as the game would make one.
    Object* showing(const std::string& label) {
        Object* p_o = new Object;
        // EXPECT, not ASSERT: a fatal assertion returns without a value, so it cannot be used in a
        // function that returns a pointer.
        EXPECT_EQ(p_o->setSprite(label), 0);
        return p_o;
    }

    LogCapture log{1};
    TempFile file{TWO_FRAMES};
    ResourceManager& rm = ResourceManager::getInstance();
};

TEST_F(SpriteReloadTest, EditedFileGivesEveryObjectTheNewFramesAtItsPlace) {
    ASSERT_EQ(rm.loadSprite(file.path(), "ship"), 0);
    Sprite* sprite = rm.getSprite("ship");
    Object* ship = showing("ship");
    Animation animation = ship->getAnimation();
    // The index is set on a local copy, so it reaches the object only through setAnimation. Frame
    // 1 exists both before and after the edit, so the place can be kept.
    animation.setIndex(1);
    ship->setAnimation(animation);

    edit("3\n5\n1\n4\nred\nAAAAA\nBBBBB\nCCCCC\n");
    rm.reloadChangedSprites();
    EXPECT_EQ(rm.getSprite("ship"), sprite) << "the same sprite, so every pointer to it holds";
    ASSERT_EQ(sprite->getFrameCount(), 3);
    EXPECT_EQ(sprite->getFrame(1).getString(), "BBBBB");
    EXPECT_EQ(sprite->getLabel(), "ship");
    EXPECT_EQ(ship->getAnimation().getIndex(), 1);
    // The game set no box here, so it follows the frame from 3 x 1 to 5 x 1.
    EXPECT_EQ(ship->getBox(), Animation::boxOf(5, 1));
    EXPECT_TRUE(
        log.contains("RM::reloadSprites(): Sprite 'ship' reloaded from '" + file.path() + "'."));

    // Nothing changed since: nothing is read.
    log.clear();
    rm.reloadChangedSprites();
    // Without the clear above, the message of the first reload would still match.
    EXPECT_FALSE(log.mentions("reloaded"));
}

TEST_F(SpriteReloadTest, FrameThatIsGoneStartsOverAndABoxOfTheGamesOwnStays) {
    ASSERT_EQ(rm.loadSprite(file.path(), "ship"), 0);
    Object* ship = showing("ship");
    Animation animation = ship->getAnimation();
    animation.setIndex(1);
    ship->setAnimation(animation);
    // 8 x 2 fits neither the old 3 x 1 frame nor the new 1 x 1 one, so a box recomputed from the
    // sprite would show.
    const Box own(Vector(-4, -1), 8, 2);
    ship->setBox(own);

    // One frame is left, so index 1 is out of range and falls back to 0.
    edit("1\n1\n1\n4\nred\nx\n");
    rm.reloadChangedSprites();
    EXPECT_EQ(ship->getAnimation().getIndex(), 0);
    EXPECT_EQ(ship->getBox(), own);
}

TEST_F(SpriteReloadTest, BrokenEditKeepsTheOldFramesAndSaysWhy) {
    ASSERT_EQ(rm.loadSprite(file.path(), "ship"), 0);
    Sprite* sprite = rm.getSprite("ship");

    edit("2\n3\n1\n4\nred\nabcd\ndef\n");
    ::testing::internal::CaptureStderr();
    rm.reloadChangedSprites();
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string why = "RM::reloadSprites(): Error! " + file.path() +
                            ":6:4: line is 4 characters, the frame is 3 wide (sprite 'ship' keeps "
                            "its frames)";
    EXPECT_NE(said.find(why + "\n"), std::string::npos) << said;
    EXPECT_TRUE(log.contains(why));
    EXPECT_EQ(sprite->getFrame(0).getString(), "abc");
    EXPECT_EQ(sprite->getFrameCount(), 2);
}

TEST_F(SpriteReloadTest, WhatTheGameSetInCodeStays) {
    ASSERT_EQ(rm.loadSprite(file.path(), "ship"), 0);
    Sprite* sprite = rm.getSprite("ship");
    sprite->setColor(WHITE);

    // The colour is the game's; the slowdown, left alone, follows the file.
    edit("2\n3\n1\n2\ngreen\nabc\ndef\n");
    rm.reloadChangedSprites();
    EXPECT_EQ(sprite->getColor(), WHITE);
    EXPECT_EQ(sprite->getSlowdown(), 2);
    // A second edit shows that the colour set in code outlasts more than one reload.
    edit("2\n3\n1\n2\nblue\nabc\ndef\n");
    rm.reloadChangedSprites();
    EXPECT_EQ(sprite->getColor(), WHITE);
}

TEST_F(SpriteReloadTest, FileFixedAfterAFailedLoadReplacesItsPlaceholder) {
    // Only the capital in "Red" differs from TWO_FRAMES, and it is enough to make the load fail.
    edit("2\n3\n1\n4\nRed\nabc\ndef\n");
    ASSERT_EQ(rm.loadSprite(file.path(), "ship"), -1);
    Object* ship = showing("ship");
    Sprite* placeholder = ship->getAnimation().getSprite();
    ASSERT_NE(placeholder, nullptr);

    edit(TWO_FRAMES);
    // The failed load must have left the path tied to the label, since nothing calls loadSprite
    // again.
    rm.reloadChangedSprites();
    EXPECT_EQ(rm.getSpriteCount(), 1);
    log.clear();
    // The same pointer, now with the file's frames, so the object made before the fix needs no new
    // setSprite.
    EXPECT_EQ(rm.getSprite("ship"), placeholder);
    EXPECT_FALSE(log.mentions("placeholder")) << "it is the label's sprite now";
    EXPECT_EQ(placeholder->getFrame(1).getString(), "def");
    EXPECT_EQ(placeholder->getColor(), RED);
    EXPECT_EQ(ship->getBox(), Animation::boxOf(3, 1));
}

TEST_F(SpriteReloadTest, StoppedOrNotAskedFor_NothingIsRead) {
    ASSERT_EQ(rm.loadSprite(file.path(), "ship"), 0);
    EXPECT_TRUE(rm.isReloading());
    rm.stopReloading();
    EXPECT_FALSE(rm.isReloading());
    edit("1\n1\n1\n0\nred\nx\n");
    rm.reloadChangedSprites();
    // The edited file holds one frame, so a count of 2 means it was not read.
    EXPECT_EQ(rm.getSprite("ship")->getFrameCount(), 2);

    rm.shutDown();
    Config::getInstance().reset();
    rm.startUp();
    EXPECT_FALSE(rm.isReloading()) << "off by default";
}

} // namespace
} // namespace zv::test
