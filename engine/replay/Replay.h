#pragma once
/// \class zv::Replay
/// Records a game session, or replays one, so that a bug seen once can be
/// seen again step by step. A game turns it on before the game manager
/// starts, and ends with its exit code:
///
///     zv::Replay::getInstance().record("play.zvr", "MyGame");   // or play()
///     ...
///     return zv::Replay::getInstance().getExitCode();
///
/// Recording writes the settings in force and the random seed, then every
/// step's keyboard and mouse input as it reached the game, what the network
/// told it (events, messages taken and the answers of calls that depend on
/// peers) and a 64-bit hash of the world after the step, and every
/// keyframe_steps steps (and after the last) a description of every object.
///
/// Replaying starts the engine with the recorded settings (and headless, if
/// asked, running as fast as it can), feeds the recorded input at its steps
/// instead of the devices' (and the recorded network instead of any peer's),
/// and compares each step's hash. At the first step
/// that differs it says so, plays on to the next keyframe and names the
/// objects and attributes that differ there, recorded against replayed; the
/// exit code is then 1. A replay that matches to the end exits with 0.
///
/// While either runs, nothing timed by the clock may change what happens:
/// path searches get a fixed number of expansions a step instead of a share
/// of the frame.

#include <cstdint>
#include <string>

#include "engine/replay/ReplayInput.h"
#include "engine/replay/ReplayReader.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/ReplayTransport.h"
#include "engine/replay/ReplayWriter.h"

namespace zv {

/// Path-search expansions per step while recording or replaying.
constexpr int REPLAY_PATH_EXPANSIONS = 2000;

class Replay {
  public:
    static Replay& getInstance();

    /// Before the game manager starts: records the session into path, a
    /// recording of game. 0, or -1 (and a log line) when the file cannot be
    /// made.
    int record(const std::string& path, const std::string& game);
    /// Before the game manager starts: reads and checks the recording of
    /// game at path, and makes its settings (with headless, if asked) the
    /// ones the engine starts with. 0, or -1 with one line on the log and
    /// standard error naming what is wrong and where.
    int play(const std::string& path, const std::string& game, bool headless);

    bool isRecording() const { return mode == Mode::RECORDING; }
    bool isReplaying() const { return mode == Mode::REPLAYING; }
    /// Whether the session must not depend on the clock: recording or replaying.
    bool isOn() const { return mode != Mode::OFF; }
    /// Whether the replay has come to its end (the recording's last step,
    /// or the report of a difference): game loops end at once.
    bool isFinished() const { return finished; }
    /// Whether the loop sleeps out its frames: not in a headless replay.
    bool pacesFrames() const { return !(isReplaying() && fast); }
    /// 0, or 1 when a replay differed from its recording, or the recording
    /// or replay could not be done.
    int getExitCode() const { return exit_code; }

    /// The game manager's start-up, once the generator is seeded with seed:
    /// the recording's header is written, and the recorder becomes the input
    /// and network managers' tap; or the recording's input becomes the input
    /// manager's source, and its network the network manager's transport.
    void begin(int seed);
    /// The viewer closed the replay's window: not a difference.
    void noteViewerStop();
    /// After each step of the loop: hashes the world and writes the hash,
    /// or compares it with the recorded one.
    void endStep();
    /// The game manager's shut-down, while the world still stands: closes
    /// the recording, or gives the replay's verdict; the managers read and
    /// tell only their own devices again.
    void end();

    /// Back to neither recording nor replaying (for tests).
    void reset();

    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

  private:
    enum class Mode { OFF, RECORDING, REPLAYING };

    Replay();

    // Sets the recorder, or the recording's players, in the managers' hands.
    void attach();
    // Hands the managers back their own devices, untapped.
    void detach();
    // Hands the players the current step's recorded inputs.
    void cueStep();

    // A replay's step: the hash, and the report once a difference is known.
    void compareStep(uint64_t hash);
    void reportDifferences(const Keyframe& keyframe);
    // Writes the line to the log and to standard error.
    void tell(const std::string& line) const;
    void finishReplay(int code);

    Mode mode = Mode::OFF;
    std::string game_name;
    ReplayWriter writer;
    ReplayReader reader;
    ReplayRecorder recorder{writer};
    ReplayInput input_player;
    ReplayTransport network_player;
    bool fast = false;
    int keyframe_steps = 0;
    // Steps done in this session, across every run of the loop.
    int step = 0;
    // The first step whose hash differed, or -1.
    int first_difference = -1;
    // Whether the engine started and begin() ran: a session whose engine
    // failed to start has nothing to judge.
    bool begun = false;
    bool finished = false;
    int exit_code = 0;
};

} // namespace zv
