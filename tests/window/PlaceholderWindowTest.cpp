// An object whose sprite file did not load shows a magenta box of '?' in
// the window, where the sprite would have been.

#include <gtest/gtest.h>

#include "engine/display/DisplayManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/text/Config.h"
#include "engine/world/Object.h"
#include "support/LogCapture.h"
#include "support/Screenshot.h"
#include "support/TempFile.h"

namespace zv {
namespace {

TEST(PlaceholderWindow, ObjectOfASpriteThatDidNotLoadShowsAMagentaBox) {
    test::LogCapture log;
    Config::getInstance().reset();
    DisplayManager& display = DisplayManager::getInstance();
    ResourceManager& resources = ResourceManager::getInstance();
    ASSERT_EQ(display.startUp(), 0);
    ASSERT_EQ(resources.startUp(), 0);

    // A row too long: the sprite does not load.
    test::TempFile broken("1\n3\n1\n0\nred\nabcd\n");
    EXPECT_EQ(resources.loadSprite(broken.path(), "ship"), -1);
    Object ship;
    ASSERT_EQ(ship.setSprite("ship"), 0);
    ship.setPosition(Vector(10, 5));
    ship.draw();

    // Cells 9 to 11 across and 4 to 6 down, 12.8 x 32 pixels each.
    const test::Ink ink = test::showFrame().findInk(test::exactly(sf::Color::Magenta));
    EXPECT_GT(ink.pixels, 100);
    EXPECT_GE(ink.left, 9 * 12.8 - 2);
    EXPECT_LE(ink.right, 12 * 12.8 + 2);
    EXPECT_GE(ink.top, 4 * 32);
    EXPECT_LE(ink.bottom, 7 * 32 + 8);
    // Three glyphs across: the box is wider than one cell.
    EXPECT_GT(ink.right - ink.left, 2 * 12.8);

    resources.shutDown();
    display.shutDown();
    Config::getInstance().reset();
}

} // namespace
} // namespace zv
