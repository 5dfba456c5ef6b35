// What zorvane-sprite writes reads back as the sprite it wrote, UTF-8 rows
// and transparency included.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/detail/SpriteFile.h"
#include "support/LogCapture.h"
#include "tools/zorvane-sprite/SpriteWriter.h"

namespace zv {
namespace {

// Both frames are 4 cells by 2, rows joined without a break. The first has only seven characters,
// since 漢 fills two cells, so a writer that cut rows by characters or bytes would split it
// wrongly. The second holds the transparent dot.
Sprite boxedSprite() {
    Sprite sprite(2);
    sprite.setWidth(4);
    sprite.setHeight(2);
    sprite.setColor(YELLOW);
    sprite.setTransparency(U'·');
    sprite.addFrame(Frame(4, 2, "┌──┐└漢┘"));
    sprite.addFrame(Frame(4, 2, "▀▄·éÆ░▒▓"));
    return sprite;
}

// A reported problem fails the test even if a sprite came out. The result may be null, which
// callers must check before use.
std::unique_ptr<Sprite> readBack(const std::string& text) {
    std::istringstream file(text);
    SpriteReport report;
    std::unique_ptr<Sprite> sprite = readSpriteFile(file, report);
    EXPECT_FALSE(report.hasProblems()) << text;
    return sprite;
}

TEST(SpriteWriter, Utf8FramesReadBackInBothFormats) {
    test::LogCapture log;
    const Sprite sprite = boxedSprite();
    std::ostringstream sectioned;
    std::string error;
    ASSERT_TRUE(tool::writeSectionedSprite(sprite, sectioned, error)) << error;
    std::ostringstream simple;
    std::vector<std::string> notes;
    tool::writeSimpleSprite(sprite, simple, notes);

    for (const std::string& text : {sectioned.str(), simple.str()}) {
        const std::unique_ptr<Sprite> read = readBack(text);
        // Ends the test here, as the lines below go through the pointer.
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->getFrameCount(), 2);
        EXPECT_EQ(read->getFrame(0).getString(), "┌──┐└漢┘");
        EXPECT_EQ(read->getFrame(1).getString(), "▀▄·éÆ░▒▓");
    }
    // Transparency is checked outside the loop because only the sectioned format carries it. The
    // simple writer leaves a note instead.
    EXPECT_NE(sectioned.str().find("transparency ·\n"), std::string::npos) << sectioned.str();
    EXPECT_EQ(readBack(sectioned.str())->getTransparency(), U'·');
    EXPECT_EQ(notes, std::vector<std::string>{"the simple format has no transparency: every '·' "
                                              "is drawn, covering what is behind it"});
}

} // namespace
} // namespace zv
