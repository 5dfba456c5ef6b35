// Sound and music tell a relay (the web display's page) of every call, and
// leave to it what it takes: the device plays only the rest.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/AudioHold.h"
#include "engine/display/Music.h"
#include "engine/display/Sound.h"
#include "engine/display/detail/SoundRelay.h"
#include "engine/display/detail/soundIsOn.h"
#include "support/LogCapture.h"

namespace {

using zv::Music;
using zv::Sound;

// Records what it hears; takes sounds and music over when told to.
class Probe : public zv::SoundRelay {
  public:
    // One flag answers for both kinds of sound: playSound() returns it and musicChanged() hands it
    // to setRelayed(). A test can lower it between calls.
    bool takes = true;
    std::vector<std::string> heard;

    // Returning true claims the sound, so the device stays silent; false leaves this one call to
    // the device.
    bool playSound(const std::string& file, bool loop) override {
        heard.push_back("play " + file + (loop ? " looping" : ""));
        return takes;
    }
    void stopSound(const std::string& file) override { heard.push_back("stop " + file); }
    // Music gets its answer through setRelayed(), called back from inside the notification, not
    // through a return value. The table is indexed by getState(), so its order must follow the
    // values of Music's states.
    void musicChanged(Music& music) override {
        const char* states[] = {"stopped", "playing", "paused"};
        heard.push_back(std::string("music ") + states[music.getState()]);
        music.setRelayed(takes);
    }
    void setHeld(bool held) override { heard.push_back(held ? "held" : "released"); }
};

class SoundRelayTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!zv::soundIsOn()) GTEST_SKIP() << "no audio device";
        zv::setSoundRelay(&probe);
    }
    // The probe dies with the fixture, so the global pointer to it must be cleared first.
    // GoogleTest runs this even when SetUp() skips.
    void TearDown() override { zv::setSoundRelay(nullptr); }

    zv::test::LogCapture log;
    Probe probe;
};

TEST_F(SoundRelayTest, ASoundTheRelayTakesStaysSilentHere) {
    Sound sound;
    ASSERT_EQ(0, sound.loadSound("tests/data/beep.wav"));
    sound.play();
    sound.stop();
    sound.play(true);
    // Even the looping play just before leaves the device stopped.
    EXPECT_EQ(sound.getStatus(), sf::SoundSource::Stopped);
    EXPECT_EQ(probe.heard,
              (std::vector<std::string>{"play tests/data/beep.wav", "stop tests/data/beep.wav",
                                        "play tests/data/beep.wav looping"}));

    // The relay is asked anew at each play, so the same loaded sound now reaches the device.
    probe.takes = false;
    sound.play();
    EXPECT_EQ(sound.getStatus(), sf::SoundSource::Playing);
}

TEST_F(SoundRelayTest, MusicGoesToTheRelayAndComesBackWhereItWas) {
    Music music;
    ASSERT_EQ(0, music.loadMusic("tests/data/tune.wav"));
    music.play();
    // getState() tells what the game asked for, getStatus() what the device does. They differ
    // while the relay has the piece.
    EXPECT_EQ(music.getState(), Music::PLAYING);
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Stopped);

    // The relay lets go: the device plays the piece on.
    music.setRelayed(false);
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Playing);
    // Taking the piece back pauses the device instead of stopping it, which keeps the position.
    music.setRelayed(true);
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Paused);
    music.pause();
    music.setRelayed(false);
    // Paused by the game: it stays paused here too.
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Paused);
    music.stop();
    // Only play, pause and stop are told to the relay; loading and the direct setRelayed() calls
    // add no entry.
    EXPECT_EQ(probe.heard,
              (std::vector<std::string>{"music playing", "music paused", "music stopped"}));
}

TEST_F(SoundRelayTest, APauseHoldsWhatTheRelayPlays) {
    // The relay hears of the hold although no Sound or Music exists here. The release also keeps
    // the shared AudioHold from staying held for later tests.
    zv::AudioHold::getInstance().hold();
    zv::AudioHold::getInstance().release();
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"held", "released"}));
}

TEST_F(SoundRelayTest, WithoutARelayTheDevicePlaysAll) {
    zv::setSoundRelay(nullptr);
    Sound sound;
    Music music;
    ASSERT_EQ(0, sound.loadSound("tests/data/beep.wav"));
    ASSERT_EQ(0, music.loadMusic("tests/data/tune.wav"));
    sound.play();
    music.play();
    EXPECT_EQ(sound.getStatus(), sf::SoundSource::Playing);
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Playing);
    EXPECT_TRUE(probe.heard.empty());
}

} // namespace
