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
/// Recording writes the settings that decide what happens (recordedSettings.h),
/// the random seed and the session's options, then every step's keyboard
/// and mouse input as it reached the game, what the network told it
/// (events, messages taken and the answers of calls that depend on peers)
/// and a 64-bit hash of the world after the step, and every keyframe_steps
/// steps (and after the last) a description of every object.
///
/// Replaying starts the engine with the recorded settings (and headless, if
/// asked, running as fast as it can; else on whatever display the player
/// chose, with a "REPLAY" marker and the step in a corner), feeds the
/// recorded input at its steps instead of the devices' (and the recorded
/// network instead of any peer's), and compares each step's hash. At the
/// first step that differs it says so, plays on to the next keyframe and
/// names the objects and attributes that differ there, recorded against
/// replayed; the exit code is then 1. A replay that matches to the end
/// exits with 0. The viewer may stop it (closing its window, Ctrl-C, a stop
/// signal): that is no difference. Its verdict ends as one line on standard
/// output.
///
/// While either runs, nothing timed by the clock may change what happens:
/// path searches get a fixed number of expansions a step instead of a share
/// of the frame.

#include <cstdint>
#include <memory>
#include <string>

namespace zv {

struct Keyframe;
struct RecordedStep;
class ReplayInput;
class ReplayReader;
class ReplayRecorder;
class ReplayTransport;
class ReplayWriter;

/// Path-search expansions per step while recording or replaying.
constexpr int REPLAY_PATH_EXPANSIONS = 2000;

class Replay {
  public:
    static Replay& getInstance();

    /// Before the game manager starts: records the session into path, a
    /// recording of game. session holds the options that joined this
    /// session up beside the settings (a game for two: "--host 9876"),
    /// which a replay must be given again. 0, or -1 (and a log line) when
    /// the file cannot be made.
    int record(const std::string& path, const std::string& game, const std::string& session = "");
    /// Before the game manager starts: reads and checks the recording of
    /// game at path, made with the session's options session, and makes
    /// its settings (with headless, if asked) the ones the engine starts
    /// with. 0, or -1 with one line on the log and standard error naming
    /// what is wrong and where.
    int play(const std::string& path, const std::string& game, bool headless,
             const std::string& session = "");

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
    /// Once the world is drawn, while replaying: "REPLAY" and the step,
    /// over the top-right corner of the game's picture.
    void drawMarker() const;
    /// After each step of the loop: hashes the world and writes the hash,
    /// or compares it with the recorded one.
    void endStep();
    /// The game manager's shut-down, while the world still stands: closes
    /// the recording, or gives the replay's verdict to the log; the input
    /// manager reads its devices again, and the replayed connections stay
    /// until the network manager shuts down, taking the game's farewells
    /// nowhere.
    void end();
    /// Once the display has given the terminal back: the verdict of the
    /// replay that ran, in one line on standard output (the steps compared,
    /// and all equal or the first step that differs).
    void printVerdict();

    /// Back to neither recording nor replaying (for tests).
    void reset();

    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

  private:
    enum class Mode { OFF, RECORDING, REPLAYING };

    Replay();
    ~Replay();

    // Sets the recorder, or the recording's players, in the managers' hands.
    void attach();
    // Hands the input manager back its devices, and both managers untapped.
    void detach();

    // A replay's step: the hash, and the report once a difference is known.
    void compareStep(uint64_t hash);
    void reportDifferences(const Keyframe& keyframe);
    // Makes the next recorded step the current one, and hands the players
    // its inputs.
    void loadStep();
    // Writes the line to the log and to standard error.
    void tell(const std::string& line) const;
    void finishReplay(int code);
    // How the steps compared went: all equal, or the first that differs.
    std::string outcome() const;
    void endRecording();
    void endReplay();

    Mode mode = Mode::OFF;
    std::string game_name;
    // The file's writer and reader, behind pointers as everything below that
    // keeps the recording's format out of this header.
    std::unique_ptr<ReplayWriter> writer;
    std::unique_ptr<ReplayReader> reader;
    // What the managers are handed: the recorder as their tap, or the
    // recording's input and network as their source and transport.
    std::unique_ptr<ReplayRecorder> recorder;
    std::unique_ptr<ReplayInput> input_player;
    std::unique_ptr<ReplayTransport> network_player;
    bool fast = false;
    std::string session;
    int keyframe_steps = 0;
    // Steps done in this session, across every run of the loop.
    int step = 0;
    // While replaying: the current step, and where the next one's records
    // begin.
    std::unique_ptr<RecordedStep> current;
    std::size_t next_record = 0;
    // The first step whose hash differed, or -1.
    int first_difference = -1;
    // Whether the engine started and begin() ran: a session whose engine
    // failed to start has nothing to judge.
    bool begun = false;
    bool finished = false;
    int exit_code = 0;
    // The replay's verdict, until printed.
    std::string verdict;
};

} // namespace zv
