// Sound and music refuse what is no regular file before the decoder sees it:
// a decoder given a directory or a device may read forever. With sound off,
// on purpose or for want of a device, they load and answer as silent objects.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/detail/PlatformAudio.h"
#include "engine/display/AudioHold.h"
#include "engine/display/Music.h"
#include "engine/display/Sound.h"
#include "engine/display/detail/soundIsOn.h"
#include "engine/text/Config.h"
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

constexpr const char* NO_DEVICE_LINE = "soundIsOn(): Warning! no audio device: sound is off";

// Every call a game makes, on silent objects: none may wait or fail.
void expectSilent(Sound& sound, Music& music) {
    EXPECT_EQ(0, sound.loadSound("tests/data/beep.wav"));
    EXPECT_EQ(0, music.loadMusic("tests/data/tune.wav"));
    // A file that would not load fails as it would with sound on.
    EXPECT_EQ(-1, sound.loadSound("tests/data/missing.wav"));
    EXPECT_EQ(-1, music.loadMusic("tests/data/missing.wav"));
    sound.play();
    music.play(true);
    EXPECT_EQ(sf::SoundSource::Stopped, sound.getStatus());
    EXPECT_EQ(sf::SoundSource::Stopped, music.getStatus());
    music.pause();
    music.stop();
    sound.stop();
    music.play(true);
    sound.release();
    music.release();
}

TEST(SoundTest, SoundOffBySettingIsSilentAndSaysNothing) {
    Config::getInstance().loadConfig("sound:off,");
    test::LogCapture log;
    EXPECT_FALSE(soundIsOn());
    {
        Sound sound;
        Music music;
        expectSilent(sound, music);
    }
    EXPECT_TRUE(log.messages().empty());
    Config::getInstance().reset();
}

TEST(SoundTest, SoundWithADevicePlaysAndReleases) {
    if (!platform::audioDeviceOpens()) GTEST_SKIP() << "no audio device";
    test::LogCapture log;
    ASSERT_TRUE(soundIsOn());
    Sound sound;
    Music music;
    ASSERT_EQ(0, sound.loadSound("tests/data/beep.wav"));
    ASSERT_EQ(0, music.loadMusic("tests/data/tune.wav"));
    music.play(true);
    EXPECT_EQ(sf::SoundSource::Playing, music.getStatus());
    // Releasing a playing stream stops it at once, and leaves a silent slot.
    music.release();
    EXPECT_EQ(sf::SoundSource::Stopped, music.getStatus());
    music.play(true);
    EXPECT_EQ(sf::SoundSource::Stopped, music.getStatus());
    EXPECT_FALSE(log.mentions("no audio device"));
}

// A pause of the game holds what plays and gives back exactly that: what
// the game itself had stopped or paused stays as it was.
TEST(SoundTest, AudioHold_PausesWhatPlaysAndResumesOnlyThat) {
    if (!platform::audioDeviceOpens()) GTEST_SKIP() << "no audio device";
    Sound effect;
    Sound stopped;
    Music music;
    Music paused_by_game;
    Music released;
    ASSERT_EQ(0, effect.loadSound("tests/data/beep.wav"));
    ASSERT_EQ(0, stopped.loadSound("tests/data/beep.wav"));
    for (Music* p_music : {&music, &paused_by_game, &released})
        ASSERT_EQ(0, p_music->loadMusic("tests/data/tune.wav"));
    effect.play(true);
    for (Music* p_music : {&music, &paused_by_game, &released})
        p_music->play(true);
    paused_by_game.pause();

    AudioHold& hold = AudioHold::getInstance();
    hold.hold();
    EXPECT_EQ(3, hold.getHeldCount());
    EXPECT_EQ(sf::SoundSource::Paused, effect.getStatus());
    EXPECT_EQ(sf::SoundSource::Paused, music.getStatus());
    EXPECT_EQ(sf::SoundSource::Stopped, stopped.getStatus());
    // A voice that goes while held leaves the hold with it.
    released.release();
    EXPECT_EQ(2, hold.getHeldCount());

    hold.release();
    EXPECT_EQ(0, hold.getHeldCount());
    EXPECT_EQ(sf::SoundSource::Playing, effect.getStatus());
    EXPECT_EQ(sf::SoundSource::Playing, music.getStatus());
    EXPECT_EQ(sf::SoundSource::Paused, paused_by_game.getStatus());
    EXPECT_EQ(sf::SoundSource::Stopped, stopped.getStatus());
}

// Run with an audio driver that does not exist (ALSOFT_DRIVERS=no-such-driver):
// the machines players meet with no sound card.
TEST(SoundWithoutDevice, LoadsAndPlaysSilentlyAfterOneWarning) {
    if (platform::audioDeviceOpens()) GTEST_SKIP() << "an audio device opens";
    test::LogCapture log;
    for (int round = 0; round < 3; round++) {
        EXPECT_FALSE(soundIsOn());
        Sound sound;
        Music music;
        expectSilent(sound, music);
    }
    EXPECT_EQ(log.messages(), std::vector<std::string>{NO_DEVICE_LINE});
}

} // namespace
} // namespace zv
