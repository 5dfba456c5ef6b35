// Sound and music refuse what is no regular file before the decoder sees it:
// a decoder given a directory or a device may read forever.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Music.h"
#include "engine/display/Sound.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

TEST(SoundTest, PathThatIsNoRegularFileIsRefusedWithALogLine) {
    for (const std::string path : {"tests/data", "/dev/zero"}) {
        SCOPED_TRACE(path);
        test::LogCapture log;
        Sound sound;
        Music music;
        EXPECT_EQ(-1, sound.loadSound(path));
        EXPECT_EQ(-1, music.loadMusic(path));
        EXPECT_EQ(log.messages(),
                  (std::vector<std::string>{
                      "Sound::loadSound(): Error! '" + path + "' is not a regular file.",
                      "Music::loadMusic(): Error! '" + path + "' is not a regular file.",
                  }));
    }
}

TEST(SoundTest, RegularFilesStillLoadAndMissingOnesFailQuietly) {
    test::LogCapture log;
    Sound sound;
    Music music;
    EXPECT_EQ(0, sound.loadSound("tests/data/beep.wav"));
    EXPECT_EQ(0, music.loadMusic("tests/data/tune.wav"));
    EXPECT_EQ(-1, sound.loadSound("tests/data/missing.wav"));
    EXPECT_TRUE(log.messages().empty());
}

} // namespace
} // namespace zv
