// Recordings made to hurt the person who replays them, crafted byte by
// byte: each is refused with its line, or replayed within bounded memory,
// and none chooses a file of theirs.

#include <cstdlib>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/GameManager.h"
#include "engine/core/Version.h"
#include "engine/replay/Replay.h"
#include "replay/DriftGame.h"
#include "replay/HeapPeak.h"
#include "replay/RecordingBuilder.h"
#include "support/TempFile.h"

using zv::GameManager;
using zv::Replay;
using zv::test::GAME;
using zv::test::HeapPeak;
using zv::test::readBytes;
using zv::test::RecordingBuilder;
using zv::test::writeBytes;

namespace {

constexpr std::size_t MEGABYTE = 1024 * 1024;

// The tests replay crafted files and check the log as well as the exit code, because 1 alone does
// not tell a refused file from a replay that ran and differed.
class HostileRecordingTest : public zv::test::DriftFixture {
  protected:
    // A recording of the game with these settings and one step.
    static std::string withSettings(const std::string& settings) {
        return RecordingBuilder(RecordingBuilder::headerOf(GAME, settings)).step().end();
    }
    // Where the settings' text begins in such a recording.
    static std::size_t settingsAt() {
        // Adds up the header fields ahead of the settings. With GAME at 5 characters the sum is 29
        // plus the length of the engine version. A change to the header's layout has to be
        // followed here, or the expected offsets below no longer match.
        return 8 + 4 + 4 + std::string(zv::ENGINE_VERSION).size() + 4 + GAME.size() + 4;
    }
    // The closing period is added here, so message has to end with its "at byte N". A refusal for
    // the right reason at the wrong offset does not match.
    bool refusedWith(const std::string& path, const std::string& message) const {
        return logMentions("ReplayReader::load(): Error! '" + path + "': " + message + ".");
    }
};

TEST_F(HostileRecordingTest, OnlyTheSettingsTheWriterRecordsAreTaken) {
    const zv::test::TempFile victim("the player's own file");
    const std::string settings = RecordingBuilder::SETTINGS;
    // The offset just past the valid settings, where an appended entry begins. The expected
    // messages name the start of the faulty entry, so the cases that append use this number.
    const std::size_t after = settingsAt() + settings.size();
    std::string misspelled = settings;
    // The 11 is the length of "random_seed". If SETTINGS lacked that name, find would give npos
    // and replace would throw std::out_of_range.
    misspelled.replace(misspelled.find("random_seed"), 11, "randm_seed");
    std::string clock_seed = settings;
    clock_seed.replace(clock_seed.find("random_seed:5"), 13, "random_seed:0");
    // Both altered texts keep everything before random_seed as it was, so one offset serves the
    // misspelled name and the clock's seed.
    const std::size_t seed_at = settingsAt() + settings.find("random_seed");
    struct Case {
        const char* name;
        std::string settings;
        std::string message;
    };
    // In "text after a number" the bad frame_time stands ahead of the valid one, so its value has
    // to be reported before the repetition is reached.
    const Case cases[] = {
        {"a log file", settings + "logfile:" + victim.path() + ",",
         "a setting a recording does not hold (\"logfile\") at byte " + std::to_string(after)},
        {"a font", settings + "font_file:/etc/passwd,",
         "a setting a recording does not hold (\"font_file\") at byte " + std::to_string(after)},
        {"full screen", settings + "window_style:fullscreen,",
         "a setting a recording does not hold (\"window_style\") at byte " + std::to_string(after)},
        {"a display", settings + "display:window,",
         "a setting a recording does not hold (\"display\") at byte " + std::to_string(after)},
        {"misspelled", misspelled,
         "a setting a recording does not hold (\"randm_seed\") at byte " + std::to_string(seed_at)},
        {"empty", "",
         "no \"frame_time\" among the settings at byte " + std::to_string(settingsAt())},
        {"the clock's seed", clock_seed,
         "a bad value for \"random_seed\" (\"0\") at byte " + std::to_string(seed_at)},
        {"text after a number", "frame_time:33ms," + settings,
         "a bad value for \"frame_time\" (\"33ms\") at byte " + std::to_string(settingsAt())},
        {"twice", settings + "frame_time:1,",
         "the setting \"frame_time\" given twice at byte " + std::to_string(after)},
        {"no comma", settings + "frame_time:1",
         "a setting without its comma (\"frame_time:1\") at byte " + std::to_string(after)},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.name);
        writeBytes(recording.path(), withSettings(bad.settings));
        EXPECT_EQ(1, replayGame());
        EXPECT_TRUE(refusedWith(recording.path(), bad.message)) << log.read();
        EXPECT_FALSE(GameManager::getInstance().isStarted());
    }
    // The logfile case named this file; had that setting been applied, the log could have gone
    // into it.
    EXPECT_EQ("the player's own file", victim.read());
}

TEST_F(HostileRecordingTest, DirectoriesAndDevicesAreRefusedAtOnce) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char directory[] = "/tmp/zorvane-test-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(directory));
    EXPECT_EQ(1, replayFile(directory));
    EXPECT_TRUE(refusedWith(directory, "a directory, not a recording at byte 0")) << log.read();
    rmdir(directory);

    // /dev/zero has no end, so reading it whole before checking its start would never finish. The
    // peak shows how much was taken in before the refusal.
    const HeapPeak peak;
    EXPECT_EQ(1, replayFile("/dev/zero"));
    EXPECT_TRUE(refusedWith("/dev/zero",
                            "not a Zorvane recording (no \"ZVREPLAY\" at its start) at byte 0"))
        << log.read();
    EXPECT_LT(peak.bytes(), MEGABYTE) << "refused at its first block";
}

// Each holds a first step whose hash differs, and its keyframe: the replay
// ends at the report after it.
TEST_F(HostileRecordingTest, SmallRecordsTakeNoMoreMemoryThanTheirFile) {
    const auto withFirstStep = [] {
        RecordingBuilder recording(RecordingBuilder::headerOf(GAME));
        recording.step().keyframe("");
        return recording;
    };
    RecordingBuilder answers = withFirstStep();
    answers.networkAnswers(4000000).step();
    RecordingBuilder steps = withFirstStep();
    for (int i = 0; i < 2000000; i++)
        steps.step();
    RecordingBuilder keyframes = withFirstStep();
    for (int i = 0; i < 600000; i++)
        keyframes.step().keyframe("");
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"network answers", answers.end()},
        {"steps", steps.end()},
        {"keyframes", keyframes.end()},
    };
    for (const Case& small : cases) {
        SCOPED_TRACE(small.name);
        writeBytes(recording.path(), small.bytes);
        // Marked after the file is built and written, so the test's own copy in small.bytes is not
        // counted.
        const HeapPeak peak;
        EXPECT_EQ(1, replayGame());
        // Shows that the records were played up to the report, since a refusal would also return
        // 1.
        EXPECT_TRUE(logMentions("At step 0, the next full state kept, these differ:"))
            << log.read();
        // The bound grows with the file: one of 10 MB has to stay under 22 MB.
        EXPECT_LT(peak.bytes(), 2 * small.bytes.size() + 2 * MEGABYTE)
            << "a file of " << small.bytes.size() << " bytes";
    }
}

TEST_F(HostileRecordingTest, TheDifferenceReportHoldsToItsBounds) {
    // A hundred thousand objects of one id: a few kilobytes packed.
    std::string many;
    for (int i = 0; i < 100000; i++)
        many += "id:1,\n";
    const auto withPosX = [](std::size_t size) {
        return "id:1,type:Drifter,pos-x:" + std::string(size, 'x') + ",\n";
    };
    const std::string long_value = withPosX(512 * 1024);
    const std::string huge_value = withPosX(32 * MEGABYTE);
    struct Case {
        const char* name;
        std::string keyframe;
        std::string line;
    };
    // The long value is replayed as 10 because the Drifter starts at x 10, its drift changes only
    // y, and D is not held before step 10. For the huge value, size() - 1 leaves out the final
    // newline.
    const Case cases[] = {
        {"many objects", many, "  ... and "},
        {"a long value", long_value,
         "  object 1 (Drifter): pos-x recorded " + std::string(zv::LOG_EXCERPT_BYTES, 'x') +
             "... (524288 bytes), replayed 10\n"},
        // Compared whole: splitting it would take several times its size.
        {"a huge value", huge_value,
         "  object 1 (Drifter): described in " + std::to_string(huge_value.size() - 1) +
             " bytes, replayed in "},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.name);
        writeBytes(
            recording.path(),
            RecordingBuilder(RecordingBuilder::headerOf(GAME)).step().keyframe(bad.keyframe).end());
        const HeapPeak peak;
        EXPECT_EQ(1, replayGame());
        const std::string text = log.read();
        EXPECT_NE(std::string::npos, text.find(bad.line)) << text;
        EXPECT_LT(text.size(), 64 * 1024u) << "forty short lines at most";
        // For the huge value the bound is a little over 98 MB; for the many objects, 600000 bytes
        // of text, it is about 3.9 million bytes.
        EXPECT_LT(peak.bytes(), 3 * bad.keyframe.size() + 2 * MEGABYTE);
    }
}

} // namespace
