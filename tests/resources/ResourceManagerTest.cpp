/*
 * Exercises ResourceManager through its return values and its log: starting and stopping, loading
 * sprites, sounds and music, looking them up by label and filling it to its limits. The manager is
 * one shared instance, so a test built on the fixture gets it freshly started and has it shut down
 * afterwards, which lets counts begin at zero. The lifecycle test starts and stops it by hand, and
 * the Audio tests use Sound and Music objects without the manager. Loads answer 0 on success and
 * -1 on failure, and the log tells why.
 */
#include <string>

#include <gtest/gtest.h>

#include "ResourceFixture.h"
#include "engine/display/Music.h"
#include "engine/display/Sound.h"
#include "engine/world/Object.h"

namespace zv::test {
namespace {

// Made by scripts/make-sounds.py; tests run from the project root.
const std::string BEEP = "tests/data/beep.wav";
const std::string TUNE = "tests/data/tune.wav";
// No file may ever be added under this path, since the failure tests depend on its absence.
const std::string MISSING = "tests/data/no-such-file.wav";

// The lines are frame count, width, height, slowdown, color and one row: a single white 1 x 1
// frame showing '.'.
const std::string DOT = "1\n1\n1\n0\nwhite\n.\n";

// A plain TEST and not a fixture one, because the fixture would already have started the manager
// before the first refused load.
TEST(ResourceManagerLifecycle, RefusesLoadsBeforeStartAndASecondStart) {
    LogCapture log(5);
    // The refusal below is logged three times in the same words and counted, so repeats have to
    // reach the log.
    writeEveryRepeat();
    ResourceManager& rm = ResourceManager::getInstance();
    EXPECT_EQ(rm.loadSprite("sprites/none.txt", "none"), -1);
    EXPECT_EQ(rm.loadSound(BEEP, "beep"), -1);
    EXPECT_EQ(rm.loadMusic(TUNE, "tune"), -1);
    EXPECT_EQ(log.count("ResourceManager not started!"), 3);

    EXPECT_EQ(rm.startUp(), 0);
    EXPECT_TRUE(log.contains("RM::startUp(): successfully started."));
    // The refused second start leaves the manager running: the shutDown() that follows still
    // reports a successful stop.
    EXPECT_EQ(rm.startUp(), -1);
    EXPECT_TRUE(
        log.contains("ResourceManager::startup(): Warning! ResourceManager already started."));
    rm.shutDown();
    EXPECT_TRUE(log.contains("RM::shutDown(): successfully stopped."));
    EXPECT_FALSE(rm.isStarted());
}

using ResourceManagerTest = ResourceTest;

// The three messages must stand next to each other in this order: the attempt, the cause, then the
// label that was given up.
TEST_F(ResourceManagerTest, SpriteFileThatCannotBeOpenedIsReported) {
    EXPECT_EQ(rm.loadSprite("sprites/no-such-file.txt", "ghost"), -1);
    EXPECT_TRUE(
        logHasRun(log, {"RM::loadSprite(): Loading sprite 'sprites/no-such-file.txt'.",
                        "RM::loadSprite(): Error! Cannot open file 'sprites/no-such-file.txt'.",
                        "RM::loadSprite(): Sprite 'ghost' not loaded."}));
}

// The line a player sees on standard error, without its time and step.
std::string terminalLine(const std::string& text) {
    // Whatever comes before "RM::" varies from run to run and is cut off. Text without it is
    // returned whole, so a failed comparison shows what was really printed.
    const std::size_t start = text.find("RM::");
    return start == std::string::npos ? text : text.substr(start);
}

TEST_F(ResourceManagerTest, SpriteThatDoesNotLoadIsNamedOnStandardErrorInOneLine) {
    TempFile one_fault("1\n3\n1\n0\nred\nabcd\n");
    TempFile two_faults("1\n3\n1\n0\nRed\nabcd\n");
    const struct {
        // A reference, so the table makes no copy of the TempFile; both files are declared before
        // the table and outlive it.
        const TempFile& file;
        std::string line;
    } cases[] = {
        {one_fault, "RM::loadSprite(): Error! " + one_fault.path() +
                        ":6:4: line is 4 characters, the frame is 3 wide (sprite 'ship' not "
                        "loaded)\n"},
        {two_faults, "RM::loadSprite(): Error! " + two_faults.path() +
                         ":5:1: unknown color 'Red': use black, red, green, yellow, blue, magenta, "
                         "cyan or white (sprite 'ship' not loaded; 1 more problem: zorvane-sprite "
                         "check " +
                         two_faults.path() + ")\n"},
    };
    for (const auto& bad : cases) {
        // Without this, the second case could pass on messages left by the first.
        log.clear();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(rm.loadSprite(bad.file.path(), "ship"), -1);
        // The comparison is for equality, so a second line on standard error would fail the test.
        EXPECT_EQ(terminalLine(::testing::internal::GetCapturedStderr()), bad.line);
        // The log has it too, after the details.
        EXPECT_TRUE(log.contains(bad.line.substr(0, bad.line.size() - 1)));
        // The line must reach standard error without leaving the echo of the whole log switched
        // on.
        EXPECT_FALSE(LogManager::getInstance().getEchoToTerminal());
    }
}

TEST_F(ResourceManagerTest, LabelOfASpriteThatDidNotLoadShowsAPlaceholder) {
    EXPECT_EQ(rm.loadSprite("sprites/no-such-file.txt", "ghost"), -1);
    // A failed load does not raise the count, even though its label can be looked up from now on.
    EXPECT_EQ(rm.getSpriteCount(), 0);
    Sprite* placeholder = rm.getSprite("ghost");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(log.contains(
        "RM::getSprite(): Warning! Sprite 'ghost' did not load: a placeholder shows instead."));
    EXPECT_EQ(placeholder->getColor(), MAGENTA);
    EXPECT_EQ(placeholder->getFrameCount(), 1);
    // A frame's string holds its rows without breaks, so nine characters at width 3 make a 3 x 3
    // box of question marks.
    EXPECT_EQ(placeholder->getFrame(0).getString(), "?????????");
    EXPECT_EQ(placeholder->getWidth(), 3);

    // An object asking for it shows it, with its box.
    Object ship;
    // setSprite() reports success with a placeholder, so game code does not have to handle a
    // broken sprite file itself.
    EXPECT_EQ(ship.setSprite("ghost"), 0);
    EXPECT_EQ(ship.getAnimation().getSprite(), placeholder);
    EXPECT_EQ(ship.getBox().getHorizontal(), 3);

    // One placeholder a label; a file that loads under the label wins.
    TempFile bad("1\n1\n1\n0\nRed\nx\n");
    // A second failure under the same label must keep the placeholder, since the ship's animation
    // already points to it.
    EXPECT_EQ(rm.loadSprite(bad.path(), "ghost"), -1);
    EXPECT_EQ(rm.getSprite("ghost"), placeholder);
    TempFile dot(DOT);
    ASSERT_EQ(rm.loadSprite(dot.path(), "ghost"), 0);
    EXPECT_EQ(rm.getSprite("ghost")->getFrame(0).getString(), ".");
    // A label never loaded has none.
    EXPECT_EQ(rm.getSprite("never"), nullptr);
}

// Labels run from dot0 to dot999, so the load after the loop is number 1001 and must be refused.
TEST_F(ResourceManagerTest, HoldsAtMost1000Sprites) {
    TempFile dot(DOT);
    for (int i = 0; i < MAX_SPRITES; i++)
        ASSERT_EQ(rm.loadSprite(dot.path(), "dot" + std::to_string(i)), 0) << i;
    // The thousand loads above logged messages of their own, which would spoil the check that
    // "Loading sprite" is not mentioned.
    log.clear();
    EXPECT_EQ(rm.loadSprite(dot.path(), "one too many"), -1);
    EXPECT_TRUE(
        logHasRun(log, {"RM::loadRobustSprite(): Error! Cannot add more Sprites (max is 1000).",
                        "RM::loadRobustSprite(): Sprite 'one too many' not loaded."}));
    // The limit is checked before the load is announced, so a full manager says nothing about the
    // file.
    EXPECT_FALSE(log.mentions("Loading sprite"));
    EXPECT_EQ(rm.getSpriteCount(), MAX_SPRITES);
    // The last accepted sprite is still found, so the refused load did not push it out.
    EXPECT_NE(rm.getSprite("dot999"), nullptr);
}

TEST_F(ResourceManagerTest, HoldsAtMost100Sounds) {
    for (int i = 0; i < MAX_SOUNDS; i++)
        ASSERT_EQ(rm.loadSound(BEEP, "beep" + std::to_string(i)), 0) << i;
    EXPECT_EQ(rm.loadSound(BEEP, "one too many"), -1);
    EXPECT_TRUE(log.contains("RM::loadSound(): Error! Unable to add more sounds (max is 100)."));
    EXPECT_EQ(rm.getSoundCount(), MAX_SOUNDS);
    // A refused sound has no placeholder: its label finds nothing, unlike that of a sprite that
    // failed to load.
    EXPECT_EQ(rm.getSound("one too many"), nullptr);
}

TEST_F(ResourceManagerTest, HoldsAtMost50Musics) {
    for (int i = 0; i < MAX_MUSICS; i++)
        ASSERT_EQ(rm.loadMusic(TUNE, "tune" + std::to_string(i)), 0) << i;
    EXPECT_EQ(rm.loadMusic(TUNE, "one too many"), -1);
    EXPECT_TRUE(log.contains("RM::loadMusic(): Error! Unable to add more musics (max is 50)."));
    EXPECT_EQ(rm.getMusicCount(), MAX_MUSICS);
}

// Counts must stay at zero after a failure, or broken files would use up the 100 sound and 50
// music places.
TEST_F(ResourceManagerTest, AudioFilesThatCannotBeReadAreReportedAndNotCounted) {
    EXPECT_EQ(rm.loadSound(MISSING, "beep"), -1);
    EXPECT_TRUE(log.contains(
        "RM::loadSound(): Error! Cannot load sound from file 'tests/data/no-such-file.wav'."));
    EXPECT_EQ(rm.loadMusic(MISSING, "tune"), -1);
    EXPECT_TRUE(log.contains(
        "RM::loadmusic(): Error! Cannot load music from file 'tests/data/no-such-file.wav'."));
    EXPECT_EQ(rm.getSoundCount(), 0);
    EXPECT_EQ(rm.getMusicCount(), 0);

    // The failed slot is taken by the next load.
    ASSERT_EQ(rm.loadSound(BEEP, "beep"), 0);
    EXPECT_TRUE(log.contains("RM::loadSound(): Sound 'beep' successfully loaded."));
    ASSERT_EQ(rm.loadMusic(TUNE, "tune"), 0);
    EXPECT_TRUE(log.contains("RM::loadMusic(): Music 'tune' successfully loaded."));
}

// The two loaders differ here: an empty string is an ordinary label for a sound, while music
// refuses it before anything is counted.
TEST_F(ResourceManagerTest, EmptyLabel_FoundForSoundRefusedForMusic) {
    ASSERT_EQ(rm.loadSound(BEEP, ""), 0);
    EXPECT_NE(rm.getSound(""), nullptr);
    EXPECT_EQ(rm.loadMusic(TUNE, ""), -1);
    EXPECT_TRUE(log.contains("RM::loadMusic(): Error! Must provide label for music."));
    EXPECT_EQ(rm.getMusicCount(), 0);
}

// Labels are not checked for duplicates. Both loads succeed, and the differing rows '.' and '-'
// show which sprite the lookup picks.
TEST_F(ResourceManagerTest, TwoSpritesUnderOneLabel_GetSpriteReturnsTheFirst) {
    TempFile dot(DOT);
    TempFile dash("1\n1\n1\n0\nwhite\n-\n");
    ASSERT_EQ(rm.loadSprite(dot.path(), "twin"), 0);
    ASSERT_EQ(rm.loadSprite(dash.path(), "twin"), 0);
    EXPECT_EQ(rm.getSprite("twin")->getFrame(0).getString(), ".");
}

TEST_F(ResourceManagerTest, LookupsLogTheirSearchAndMisses) {
    // The fixture's log is made with 1; the level is raised for the lookup messages expected
    // below.
    LogManager::getInstance().setLogLevel(5);
    // No load of 'ship' was tried, so there is no placeholder and the result is null.
    EXPECT_EQ(rm.getSprite("ship"), nullptr);
    EXPECT_EQ(rm.getSound("fire"), nullptr);
    EXPECT_EQ(rm.getMusic("theme"), nullptr);
    EXPECT_TRUE(logHasRun(log, {"RM::getSprite(): Looking for sprite 'ship'.",
                                "RM::getSprite(): Warning! Sprite 'ship' not found.",
                                "RM::getSound(): Looking for sound 'fire'.",
                                "RM::getSound(): Warning! Sound 'fire' not found.",
                                "RM::getMusic(): Looking for music 'theme'.",
                                "RM::getMusic(): Warning! Music 'theme' not found."}));
}

TEST_F(ResourceManagerTest, RestartForgetsEverythingLoaded) {
    TempFile dot(DOT);
    ASSERT_EQ(rm.loadSprite(dot.path(), "dot"), 0);
    ASSERT_EQ(rm.loadSound(BEEP, "beep"), 0);
    ASSERT_EQ(rm.loadMusic(TUNE, "tune"), 0);
    ASSERT_EQ(rm.loadMusic(TUNE, "tune2"), 0);
    // The pointer is used again after shutDown(), so this test relies on the Music object
    // outliving it.
    Music* tune = rm.getMusic("tune");
    tune->play();

    // Raised after the loads, just before the shutdown whose "Stopping music" messages are
    // checked.
    LogManager::getInstance().setLogLevel(5);
    rm.shutDown();
    EXPECT_EQ(rm.getSpriteCount(), 0);
    EXPECT_EQ(tune->getStatus(), sf::SoundSource::Stopped);
    // Two tracks are loaded but only one plays; the two stop messages show that shutDown() stops
    // loaded music whether it is playing or not.
    EXPECT_TRUE(logHasRun(log, {"Music::stop(): Stopping music.", "Music::stop(): Stopping music.",
                                "RM::shutDown(): successfully stopped."}));

    // Starting again must give an empty manager: counts are zero and the old labels find nothing.
    ASSERT_EQ(rm.startUp(), 0);
    EXPECT_EQ(rm.getSpriteCount(), 0);
    EXPECT_EQ(rm.getSoundCount(), 0);
    EXPECT_EQ(rm.getMusicCount(), 0);
    EXPECT_EQ(rm.getSprite("dot"), nullptr);
    EXPECT_EQ(rm.getSound("beep"), nullptr);
    EXPECT_EQ(rm.getMusic("tune"), nullptr);
}

TEST(Audio, NewSoundAndMusicAreUndefined) {
    EXPECT_EQ(Sound().getLabel(), "[Undefined]");
    EXPECT_EQ(Music().getLabel(), "[Undefined]");
}

TEST(Audio, SoundPlaysAndStops) {
    LogCapture log(5);
    Sound sound;
    ASSERT_EQ(sound.loadSound(BEEP), 0);
    // Looping, so it cannot have ended by the time we look.
    sound.play(true);
    EXPECT_EQ(sound.getStatus(), sf::SoundSource::Playing);
    EXPECT_TRUE(log.contains("Sound::play(): Playing sound."));
    sound.stop();
    EXPECT_EQ(sound.getStatus(), sf::SoundSource::Stopped);
}

// Playing after a failed load must be harmless, so a game with a missing audio file goes on in
// silence. The play message is logged all the same.
TEST(Audio, FailedLoadsPlaySilenceAndStillLog) {
    LogCapture log(5);
    Sound sound;
    EXPECT_EQ(sound.loadSound(MISSING), -1);
    sound.play();
    EXPECT_TRUE(log.contains("Sound::play(): Playing sound."));
    sound.stop();

    Music music;
    EXPECT_EQ(music.loadMusic(MISSING), -1);
    music.play();
    // Only "not playing" is required; which other state an unloaded track reports is left open.
    EXPECT_NE(music.getStatus(), sf::SoundSource::Playing);
    EXPECT_TRUE(log.contains("Music::play(): Playing music."));
}

TEST(Audio, MusicPausesResumesStopsAndRestarts) {
    LogCapture log(5);
    // The sequence plays three times and stops twice in the same words, and the run below needs
    // each of those messages in its place.
    writeEveryRepeat();
    Music music;
    ASSERT_EQ(music.loadMusic(TUNE), 0);
    music.play();
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Playing);
    music.pause();
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Paused);
    // play() after pause() and play() after stop() both have to lead back to Playing, so the pair
    // is tried from each state.
    music.play();
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Playing);
    music.stop();
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Stopped);
    music.play();
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Playing);
    music.stop();
    EXPECT_TRUE(
        logHasRun(log, {"Music::play(): Playing music.", "Music::pause(): Pausing music.",
                        "Music::play(): Playing music.", "Music::stop(): Stopping music.",
                        "Music::play(): Playing music.", "Music::stop(): Stopping music."}));
}

} // namespace
} // namespace zv::test
