/*
 * Records runs of a small scripted game and replays them, checking the exit code, the log and the
 * verdict line for runs that match, differ, stop early or cannot be loaded. A Script changes one
 * thing at a chosen step, so a test knows beforehand which step must differ. The step records find
 * the first difference, and the next keyframe, a full state kept every 25 steps, names the
 * attributes. Most tests record a good run first and then alter the script, the options or the
 * bytes of the file. The log file gathers the lines of all sessions in a test, so a line found may
 * come from an earlier one.
 */
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Version.h"
#include "engine/replay/Replay.h"
#include "engine/text/Config.h"
#include "replay/DriftGame.h"
#include "replay/RecordingBuilder.h"
#include "support/PseudoTerminal.h"

using zv::GameManager;
using zv::Replay;
using zv::test::GAME;
using zv::test::readBytes;
using zv::test::Script;
using zv::test::writeBytes;

namespace {

class ReplayTest : public zv::test::DriftFixture {
  public:
    // For a child process: the recording, and a session of the game.
    const std::string& recordingPath() const { return recording.path(); }
    // Public because the child reaches the fixture through a ReplayTest pointer, and a derived
    // test class may not use protected members through a pointer to its base.
    int playRecorded() { return playGame(); }
};

TEST_F(ReplayTest, ReplayOfARecordingMatchesEveryStep) {
    ASSERT_EQ(0, recordGame());
    ASSERT_TRUE(logMentions("Replay::end(): 61 steps recorded."));
    // Another seed in the configuration: the recording's wins.
    writeBytes(config.path(), "headless:true,frame_time:0,random_seed:7,");

    // Seed 7 is now in the configuration file; if it were used, the game's draws could part from
    // the recorded ones.
    EXPECT_EQ(0, replayGame());
    EXPECT_TRUE(logMentions("All 61 steps equal the recording.")) << log.read();
    EXPECT_TRUE(logMentions("type:Drifter,")) << "the world at the end is shown";
}

TEST_F(ReplayTest, AStepHandlerEndingTheGameKeepsItsStepsInput) {
    // D is held at step 20: the input read after the step event still counts.
    Script ends_at_20;
    // The step that ends the game is counted too: steps 0 to 20 make 21.
    ends_at_20.end_at = 20;
    ASSERT_EQ(0, recordGame(ends_at_20));
    EXPECT_EQ(0, replayGame(ends_at_20));
    EXPECT_TRUE(logMentions("All 21 steps equal the recording.")) << log.read();
}

TEST_F(ReplayTest, DivergenceNamesItsStepAndTheAttributesThatDiffer) {
    ASSERT_EQ(0, recordGame());

    Script bumped;
    bumped.bump_at = 40;
    // Exit code 1 stands for a difference, 0 for a replay that matched as far as it went.
    EXPECT_EQ(1, replayGame(bumped));
    const std::string text = log.read();
    EXPECT_TRUE(logMentions("Step 40 differs from the recording.")) << text;
    // The step named must be the first that differs, so the one before it has to match.
    EXPECT_FALSE(logMentions("Step 39 differs")) << text;
    // Keyframes every 25 steps: 24, 49, and the last.
    EXPECT_TRUE(logMentions("At step 49, the next full state kept, these differ:")) << text;
    // The bump alters pos-x alone, so naming pos-y as well would mean that equal attributes are
    // reported.
    EXPECT_TRUE(logMentions("(Drifter): pos-x recorded ")) << text;
    EXPECT_FALSE(logMentions("pos-y recorded")) << "the drift is the same: " << text;
}

TEST_F(ReplayTest, TextIsReplayedAndComparedByteForByte) {
    Script labelled;
    labelled.label = "Zürich ─ ☕";
    ASSERT_EQ(0, recordGame(labelled));
    EXPECT_EQ(0, replayGame(labelled));
    EXPECT_TRUE(logMentions("All 61 steps equal the recording.")) << log.read();

    // The same label to the eye, written with a combining diaeresis: other
    // bytes, another state.
    Script decomposed;
    // The bytes CC 88 are the combining diaeresis U+0308 in UTF-8, after a plain u; the single
    // letter ü is C3 BC. The escape ends at the r, which is no hexadecimal digit.
    decomposed.label = "Zu\xcc\x88rich ─ ☕";
    EXPECT_EQ(1, replayGame(decomposed));
    EXPECT_TRUE(logMentions("Step 40 differs from the recording.")) << log.read();
    EXPECT_FALSE(logMentions("Step 39 differs")) << log.read();
    EXPECT_TRUE(logMentions("(ViewObject): view_string recorded ")) << log.read();
}

TEST_F(ReplayTest, AViewerWhoStopsAfterADifferenceStillGetsIt) {
    ASSERT_EQ(0, recordGame());
    Script stopped;
    stopped.stop_at = 30;
    // Steps 0 to 30 were compared and equal, so stopping before the recording's end leaves the
    // exit code at 0.
    EXPECT_EQ(0, replayGame(stopped)) << "stopping a replay that matched is no failure";

    Script bumped_then_stopped;
    bumped_then_stopped.bump_at = 40;
    // Step 45 lies after the difference at 40 but before the keyframe of step 49, so the verdict
    // has to come without the full state that would name the attributes.
    bumped_then_stopped.stop_at = 45;
    EXPECT_EQ(1, replayGame(bumped_then_stopped));
    EXPECT_TRUE(logMentions("Step 40 differs from the recording.")) << log.read();
}

TEST_F(ReplayTest, AGameThatEndsEarlyIsADifference) {
    ASSERT_EQ(0, recordGame());
    zv::Config::getInstance().reset();
    // The game is started and shut down without run(), so no step is played, and shutDown() alone
    // must notice the 61 that are owed.
    ASSERT_EQ(0, Replay::getInstance().play(recording.path(), GAME, true));
    ASSERT_EQ(0, GameManager::getInstance().startUp());
    GameManager::getInstance().shutDown();
    EXPECT_EQ(1, Replay::getInstance().getExitCode());
    EXPECT_TRUE(logMentions("The game ended after 0 steps; the recording has 61.")) << log.read();
}

TEST_F(ReplayTest, BadFilesAreRefusedWithWhatAndWhere) {
    ASSERT_EQ(0, recordGame());
    const std::string good = readBytes(recording.path());
    const std::string version = zv::ENGINE_VERSION;
    // Where the length of the game's name stands: after 8 bytes of magic, 4 of format version, 4
    // for the length of the engine's version and that text itself.
    const std::size_t game_at = 8 + 4 + 4 + version.size();
    std::string newer = good;
    // Byte 8 is the low byte of the format version, which is stored lowest byte first right after
    // the magic; 5 is one more than this engine reads.
    newer[8] = 5;
    std::string wrong_tag = good;
    wrong_tag[good.size() - 5] = 'x';
    // The end record takes 5 bytes, its tag and a 32-bit count of steps, so this is where its tag
    // stands.
    const std::size_t last_record = good.size() - 5;
    const std::string before_end = good.substr(0, last_record);
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // The record goes in before the end record, so the file is otherwise whole.
    const std::string no_such_label =
        before_end + std::string("N\x09\0\0\0\0\0\0\0\0", 10) + good.substr(last_record);
    // The size says 16 bytes but only 3 follow. The error points to where the body begins, 5 bytes
    // on, past the tag and the size.
    const std::string short_body = before_end + std::string("D\x10\0\0\0abc", 8);
    // The first close is valid; the second is the input that may not follow it, hence the error
    // one byte further on.
    const std::string two_closes = before_end + "CC" + good.substr(last_record);
    const std::size_t header_end = zv::test::readHeader(good).records_at;
    // A whole header and an end record that counts 0 steps: well formed, yet nothing to compare.
    const std::string no_steps = good.substr(0, header_end) + std::string("E\0\0\0\0", 5);
    struct Case {
        const char* name;
        std::string bytes;
        std::string game;
        std::string message;
    };
    // The message gives the place as well as the fault. Cutting 3 bytes leaves the end record's
    // tag and one byte of its count, so the error is at size - 4, where the count begins; cutting
    // all 5 leaves no end record, and the error is at the end of the file.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 3), GAME,
         "cut short in the end record at byte " + std::to_string(good.size() - 4)},
        {"cut between records", good.substr(0, good.size() - 5), GAME,
         "cut short (no end record) at byte " + std::to_string(good.size() - 5)},
        {"random bytes", "\x7f\x13zz\x80garbage", GAME,
         "not a Zorvane recording (no \"ZVREPLAY\" at its start) at byte 0"},
        {"empty", "", GAME, "an empty file, not a recording at byte 0"},
        {"newer version", newer, GAME,
         "made by a newer engine (format version 5, this engine reads 4) at byte 8"},
        {"unknown record", wrong_tag, GAME,
         "unknown record at byte " + std::to_string(good.size() - 5)},
        {"network event", no_such_label, GAME,
         "a network event with no such label, socket or size at byte " +
             std::to_string(last_record)},
        {"message cut short", short_body, GAME,
         "cut short in a received message at byte " + std::to_string(last_record + 5)},
        {"input after a close", two_closes, GAME,
         "input after the window's close at byte " + std::to_string(last_record + 1)},
        {"no steps", no_steps, GAME,
         "a recording without steps at byte " + std::to_string(header_end)},
        {"another game", good, "Starfall",
         "a recording of \"Drift\", not of \"Starfall\" at byte " + std::to_string(game_at)},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.name);
        // Each case is made from the good bytes in memory, so the faults do not add up.
        writeBytes(recording.path(), bad.bytes);
        EXPECT_EQ(1, replayGame({}, bad.game));
        EXPECT_TRUE(logMentions("ReplayReader::load(): Error! '" + recording.path() +
                                "': " + bad.message + "."))
            << log.read();
        // The file is checked before the engine starts, so a refusal leaves nothing to shut down.
        EXPECT_FALSE(GameManager::getInstance().isStarted());
    }
}

TEST_F(ReplayTest, TheVerdictIsOneLineOnStandardOutput) {
    ASSERT_EQ(0, recordGame());
    struct Case {
        const char* name;
        Script script;
        const char* line;
    };
    Script bumped, stopped, ended;
    bumped.bump_at = 40;
    stopped.stop_at = 30;
    ended.end_at = 20;
    // The counts follow from steps numbered from 0. A difference at step 40 is followed up to the
    // keyframe of step 49, which makes 50 steps compared; a stop at 30 gives 31, and a game ending
    // at 20 gives 21.
    const Case cases[] = {
        {"equal", {}, "Replay: 61 steps compared, all equal to the recording.\n"},
        {"differs", bumped, "Replay: 50 steps compared, step 40 differs from the recording.\n"},
        {"stopped", stopped,
         "Replay: stopped by the viewer after 31 of 61 steps, all equal to the recording.\n"},
        {"ended early", ended, "Replay: the game ended after 21 of the recording's 61 steps.\n"},
    };
    for (const Case& replay : cases) {
        SCOPED_TRACE(replay.name);
        testing::internal::CaptureStdout();
        replayGame(replay.script);
        // Compared as a whole, so any other text on standard output fails the test too.
        EXPECT_EQ(replay.line, testing::internal::GetCapturedStdout());
    }
}

TEST_F(ReplayTest, AStopSignalIsTheViewersStop) {
    ASSERT_EQ(0, recordGame());
    // By default either signal would end the process, so reaching the checks already shows that
    // the engine handles it.
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        Script signalled;
        signalled.signal_at = 30;
        EXPECT_EQ(0, replayGame(signalled));
        EXPECT_TRUE(logMentions("Replay::end(): Note! Replay stopped at step 31 of 61."))
            << log.read();
        EXPECT_FALSE(logMentions("The game ended after")) << log.read();
        // The request outlasts the session; left standing, it could stop the next replay before
        // its own signal.
        zv::platform::clearStopRequest();
    }
}

TEST_F(ReplayTest, AFailedWriteIsLoggedAtOnceAndTheExitCodeSaysSo) {
    // On Linux /dev/full can be opened, but a write to it fails for lack of space. So record()
    // still answers 0, and the fault appears at the first flush.
    ASSERT_EQ(0, Replay::getInstance().record("/dev/full", GAME));
    zv::LogManager::getInstance().setLogLevel(1);
    // The game is played to its end although nothing is recorded; only the exit code and the log
    // tell of the failure.
    EXPECT_EQ(1, playGame());
    // The log manager is shared by the whole process, so the level is put back for the tests that
    // follow.
    zv::LogManager::getInstance().setLogLevel(0);
    // With the header, before the game played a step.
    const std::string text = log.read();
    const std::size_t failed = text.find(
        "ReplayWriter::flush(): Error! Cannot write to '/dev/full' (No space left on device): "
        "nothing more is recorded, and the recording cannot be replayed.");
    ASSERT_NE(std::string::npos, failed) << text;
    // The failure must stand in the log before the game loop starts, not only once the session is
    // over.
    EXPECT_LT(failed, text.find("GameManager::run(): starting game loop")) << text;
    EXPECT_TRUE(logMentions("Replay::end(): Error! Writing '/dev/full' failed: no replayable "
                            "recording was made of the 61 steps played."))
        << log.read();
    EXPECT_FALSE(logMentions("steps recorded")) << log.read();
}

TEST_F(ReplayTest, ACoopSessionReplaysOnlyWithTheOptionsItWasMadeWith) {
    const std::string host = "--host 9876";
    ASSERT_EQ(0, recordGame({}, host));
    const zv::test::RecordingHeader header = zv::test::readHeader(readBytes(recording.path()));
    // Counted back from the records: 8 bytes for the seed and the keyframe interval, then the 11
    // characters of the session text and the 4 of its length. That is records_at - 23, where the
    // length begins.
    const std::size_t session_at = header.records_at - 8 - 4 - host.size();
    struct Case {
        const char* given;
        std::string message;
    };
    const Case cases[] = {
        {"", "recorded with \"--host 9876\": replay it with that option"},
        {"--host 9877", "recorded with \"--host 9876\": replay it with that option, not with "
                        "\"--host 9877\""},
        {"--join 127.0.0.1:9876", "recorded with \"--host 9876\": replay it with that option, "
                                  "not with \"--join 127.0.0.1:9876\""},
    };
    for (const Case& wrong : cases) {
        SCOPED_TRACE(wrong.given);
        EXPECT_EQ(1, replayFile(recording.path(), {}, wrong.given));
        EXPECT_TRUE(logMentions("'" + recording.path() + "': " + wrong.message + " at byte " +
                                std::to_string(session_at) + "."))
            << log.read();
    }
    // The same file replays with the right option, so the refusals above were due to the options
    // alone.
    EXPECT_EQ(0, replayFile(recording.path(), {}, host));

    // The other way round: recorded without options, then replayed with one.
    ASSERT_EQ(0, recordGame());
    EXPECT_EQ(1, replayFile(recording.path(), {}, host));
    EXPECT_TRUE(logMentions("recorded without \"--host 9876\": replay it without that option"))
        << log.read();
}

TEST_F(ReplayTest, AnOlderRecordingMadeInATerminalReplaysHeadless) {
    ASSERT_EQ(0, recordGame());
    const std::string bytes = readBytes(recording.path());
    zv::test::RecordingHeader older = zv::test::readHeader(bytes);
    const std::size_t records_at = older.records_at;
    older.version = 2;
    // Settings are pairs that each end in a comma, so another can be added at the end.
    older.settings += "display:terminal,";
    // The end record is cut off because end() in the builder writes its own; two of them would not
    // make a valid file.
    const std::string records =
        bytes.substr(records_at, bytes.size() - records_at - zv::replay_format::END_SIZE);
    // The builder cannot count steps inside raw bytes, so the 61 is passed along for the end
    // record to agree with them.
    writeBytes(recording.path(), zv::test::RecordingBuilder(older).records(records, 61).end());

    EXPECT_EQ(0, replayGame()) << log.read();
    EXPECT_TRUE(logMentions("All 61 steps equal the recording.")) << log.read();
}

TEST_F(ReplayTest, AKeyframeTooLargeIsLeftOutAndTheRecordingStillReplays) {
    Script huge_at_24;
    // The span from 20 to 30 covers the keyframe of step 24 and is over before the one of step 49.
    huge_at_24.huge_from = 20;
    huge_at_24.huge_until = 30;
    ASSERT_EQ(0, recordGame(huge_at_24));
    EXPECT_TRUE(logMentions("ReplayWriter::keyframe(): Warning! The world of step 24 is described "
                            "in "))
        << log.read();
    EXPECT_LT(readBytes(recording.path()).size(), 64u * 1024) << "nothing of it was packed";

    // Replayed with the plain script, without the huge description, and still equal: its bulk is
    // not part of what a step compares.
    EXPECT_EQ(0, replayGame());
    Script bumped;
    // A difference at step 22 would be explained by the keyframe of step 24. That one was left
    // out, so the next, at 49, has to serve.
    bumped.bump_at = 22;
    EXPECT_EQ(1, replayGame(bumped));
    EXPECT_TRUE(logMentions("Step 22 differs from the recording.")) << log.read();
    EXPECT_TRUE(logMentions("At step 49, the next full state kept, these differ:")) << log.read();
}

// The replay the child of a terminal test plays, and the log it writes.
ReplayTest* terminal_test = nullptr;

TEST_F(ReplayTest, AReplayInATerminalShowsItsMarkerThenItsVerdict) {
    ASSERT_EQ(0, recordGame());
    // The function given to the child captures nothing, so it finds this test through the global
    // pointer.
    terminal_test = this;
    const zv::test::PseudoTerminalRun run = zv::test::runOnPseudoTerminal([] {
        setenv("TERM", "xterm", 1);
        zv::Config::getInstance().reset();
        zv::Config::getInstance().setCommandLineSettings("headless:false,display:terminal,");
        // Exit code 3 tells a refused recording from the replay's own 0 and 1. _exit() ends the
        // child at once, without running the exit handlers it shares with the test program.
        if (Replay::getInstance().play(terminal_test->recordingPath(), GAME, false) != 0) _exit(3);
        _exit(terminal_test->playRecorded());
    });
    // The exit status means something only if the child ended by itself, so this is asserted
    // first.
    ASSERT_TRUE(WIFEXITED(run.status)) << run.written;
    EXPECT_EQ(0, WEXITSTATUS(run.status)) << log.read();
    // Whole at first, and again once the step takes another digit.
    EXPECT_NE(std::string::npos, run.written.find("REPLAY 0")) << run.written;
    EXPECT_NE(std::string::npos, run.written.find("REPLAY 10")) << run.written;
    // The sequence with which xterm leaves the alternate screen, searched from the end to get the
    // last one. Text printed before it would vanish with that screen. If it was never written,
    // npos is the largest value and the comparison below fails.
    const std::size_t restored = run.written.rfind("\x1b[?1049l");
    const std::size_t verdict =
        run.written.find("Replay: 61 steps compared, all equal to the recording.");
    ASSERT_NE(std::string::npos, verdict) << run.written;
    EXPECT_LT(restored, verdict) << "on the normal screen";
}

TEST_F(ReplayTest, AGameDrawingFromStdRandIsWarnedOfOnce) {
    const std::string warning = "randomValue(): Warning! rand() was drawn outside "
                                "zv::randomValue() (std::rand?): this recording will not replay.";
    ASSERT_EQ(0, recordGame());
    EXPECT_FALSE(logMentions(warning)) << "the engine's own draws are not the game's";

    ASSERT_EQ(0, Replay::getInstance().record(recording.path(), GAME));
    Script cheats;
    // One draw from outside zv::randomValue(), at step 20, while the rest of the run stays as it
    // was.
    cheats.rand_at = 20;
    ASSERT_EQ(0, playGame(cheats));
    const std::string text = log.read();
    const std::size_t first = text.find(warning);
    ASSERT_NE(std::string::npos, first) << text;
    // Searching on from just after the first finding shows that the warning does not come again in
    // the later steps.
    EXPECT_EQ(std::string::npos, text.find(warning, first + 1)) << "once: " << text;
}

TEST_F(ReplayTest, DescribingAnObjectLeavesWhatSerializeWritesNext) {
    ASSERT_EQ(0, GameManager::getInstance().startUp());
    auto* p_drifter = new zv::test::Drifter({});
    // Has to come before serialize(): the test is whether describing uses up the changes that
    // serialize() has yet to write.
    const std::string description = p_drifter->describe();
    EXPECT_NE(std::string::npos, description.find("type:Drifter,"));
    EXPECT_EQ(description, p_drifter->serialize(""));
    // Nothing has changed since the call before, so there is nothing left to write. Had describe()
    // cleared the changes, the first call would have been empty like this one.
    EXPECT_EQ("", p_drifter->serialize(""));
}

} // namespace
