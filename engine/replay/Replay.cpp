/*
 * Records a game session step by step, or plays one back and checks the world against it. record()
 * or play() picks the mode, begin() hooks into input and network, endStep() runs as each step
 * ends, and end() unhooks and settles the outcome. While recording, each step's world hash goes to
 * the writer, with a full description at intervals. While replaying, the hash is compared and the
 * next step's inputs are cued. Both modes count in step, the number of the step under way, from 0.
 */
#include "engine/replay/Replay.h"

#include <cinttypes>
#include <cstdio>

#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/Version.h"
#include "engine/core/detail/Platform.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/InputManager.h"
#include "engine/net/NetworkManager.h"
#include "engine/replay/detail/ReplayInput.h"
#include "engine/replay/detail/ReplayReader.h"
#include "engine/replay/detail/ReplayRecorder.h"
#include "engine/replay/detail/ReplayTransport.h"
#include "engine/replay/detail/ReplayWriter.h"
#include "engine/replay/detail/recordedSettings.h"
#include "engine/replay/detail/worldState.h"
#include "engine/resources/ResourceManager.h"
#include "engine/text/Config.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"

namespace zv {

namespace {

// The marker stands out from a game's picture without hiding much of it.
constexpr Color MARKER_COLOR = YELLOW;

// "1 step", "61 steps".
std::string stepsText(int steps) {
    return std::to_string(steps) + (steps == 1 ? " step" : " steps");
}

} // namespace

// The recorder is built on *writer and the network player on *reader, so those two must be
// declared before them in the class: members are initialised in that order, not in the order of
// this list.
Replay::Replay()
    : writer(std::make_unique<ReplayWriter>()), reader(std::make_unique<ReplayReader>()),
      recorder(std::make_unique<ReplayRecorder>(*writer)),
      input_player(std::make_unique<ReplayInput>()),
      network_player(std::make_unique<ReplayTransport>(*reader, NetworkManager::getInstance())),
      current(std::make_unique<RecordedStep>()) {
}

Replay::~Replay() = default;

Replay& Replay::getInstance() {
    static Replay instance;
    return instance;
}

int Replay::record(const std::string& path, const std::string& game,
                   const std::string& new_session) {
    // Comes first because it also sets exit_code to 0; the refusals below set it to 1 and leave
    // the mode OFF, so begin() then does nothing.
    reset();
    // A reader refuses longer header texts.
    if (game.size() > replay_format::MAX_TEXT || new_session.size() > replay_format::MAX_TEXT) {
        LogManager::getInstance().writeLog(
            "Replay::record(): Error! The game's name or the session's options are longer than "
            "a recording holds (%u bytes).",
            replay_format::MAX_TEXT);
        exit_code = 1;
        return -1;
    }
    if (writer->open(path) != 0) {
        exit_code = 1;
        return -1;
    }
    mode = Mode::RECORDING;
    game_name = game;
    session = new_session;
    return 0;
}

int Replay::play(const std::string& path, const std::string& game, bool headless,
                 const std::string& new_session) {
    reset();
    LogManager& log = LogManager::getInstance();
    // The log opens for the refusal, if the engine has not opened it yet:
    // the program ends here.
    const bool log_opened = !log.isStarted() && log.startUp() == 0;
    // The mode and settings are touched only after a successful load, so a refused recording
    // leaves the player's configuration as it was.
    const int loaded = reader->load(path, game, new_session);
    if (log_opened) log.shutDown();
    if (loaded != 0) {
        std::fprintf(stderr, "Cannot replay %s.\n", reader->getError().c_str());
        exit_code = 1;
        return -1;
    }
    mode = Mode::REPLAYING;
    game_name = game;
    session = new_session;
    fast = headless;
    keyframe_steps = reader->getKeyframeSteps();
    next_record = reader->firstRecord();
    // The first of two equal keys wins: the recording's settings go before
    // the player's own.
    Config& config = Config::getInstance();
    // headless:true goes in front of the recording's settings too, so it wins even over a headless
    // key recorded there.
    config.setCommandLineSettings(std::string(headless ? "headless:true," : "") +
                                  reader->getSettings() + config.getCommandLineSettings());
    return 0;
}

void Replay::begin(int seed) {
    if (mode == Mode::OFF) return;
    // Tells end() and reset() that there are hooks to take off again.
    begun = true;
    // What is recorded must not depend on files edited meanwhile.
    ResourceManager::getInstance().stopReloading();
    // The world has just started, empty.
    Object::restartIds();
    attach();
    LogManager& log = LogManager::getInstance();
    if (isReplaying()) {
        if (reader->getEngineVersion() != ENGINE_VERSION)
            log.writeLog("Replay::begin(): Warning! Recorded by engine version %s, replayed by "
                         "%s: steps may differ.",
                         logExcerpt(reader->getEngineVersion()).c_str(), ENGINE_VERSION);
        log.writeLog(1, "Replay::begin(): replaying %d steps of %s.", reader->getStepCount(),
                     game_name.c_str());
        // Cues step 0 before it runs; endStep() cues each later step once the one before it has
        // been compared.
        loadStep();
        return;
    }
    const Config& config = Config::getInstance();
    // endStep() and endRecording() take remainders by this number, so it must not be 0 while
    // recording.
    keyframe_steps = config.getKeyframeSteps();
    writer->header(game_name, recordedSettings(seed), session, seed, keyframe_steps);
    // Unseeded, the C library's generator starts as if seeded with 1.
    watchRandomDraws(seed == -1 ? 1 : seed);
    log.writeLog(1, "Replay::begin(): recording %s.", game_name.c_str());
}

void Replay::noteViewerStop() {
    input_player->stopByViewer();
}

// Recording only listens through taps and leaves the real input and network at work. A replay
// takes their place, and hands the real devices to input_player as the viewer's.
void Replay::attach() {
    InputManager& input = InputManager::getInstance();
    NetworkManager& network = NetworkManager::getInstance();
    if (isRecording()) {
        input.setTap(recorder.get());
        network.setTap(recorder.get());
        return;
    }
    input_player->setViewer(input.getDevices());
    input.setSource(input_player.get());
    network.setTransport(network_player.get());
}

// Clears the hooks of both modes, whichever was in use. The transport is the exception: reset()
// takes it off before another session.
void Replay::detach() {
    InputManager& input = InputManager::getInstance();
    input.setTap(nullptr);
    input.setSource(nullptr);
    NetworkManager::getInstance().setTap(nullptr);
    // The replayed connections stay until the network manager shuts down,
    // which hands its work back to the sockets: the game's farewells on
    // them go nowhere.
    network_player->finish();
}

void Replay::drawMarker() const {
    if (!isReplaying()) return;
    const DisplayManager& display = DisplayManager::getInstance();
    const Vector corner = WorldManager::getInstance().getView().getCorner();
    // The view's corner is added so that the marker keeps to the top right as the view moves: a
    // view at x 20 on a display 80 wide puts the text's right end at 100.
    display.drawString(corner + Vector(static_cast<float>(display.getHorizontal()), 0),
                       "REPLAY " + std::to_string(step), RIGHT_JUSTIFIED, MARKER_COLOR);
}

void Replay::endStep() {
    if (mode == Mode::OFF || finished) return;
    const uint64_t hash = hashWorld();
    if (isReplaying()) {
        compareStep(hash);
    } else {
        writer->step(hash);
        // With 10 steps between keyframes, the full state is kept after steps 9, 19, 29 and so on.
        if ((step + 1) % keyframe_steps == 0) writer->keyframe(step, describeWorld());
    }
    step++;
    // step already names the coming step here. A replay that has just finished needs no more
    // input.
    if (isReplaying() && !finished) loadStep();
}

void Replay::loadStep() {
    // Past the recording's end there is no input to hand over.
    StepInputs inputs;
    if (step < reader->getStepCount()) {
        // Also brings in the step's recorded hash, which compareStep() reads from current when the
        // step ends.
        reader->nextStep(next_record, *current);
        inputs = StepInputs(*reader, *current);
    }
    input_player->cue(inputs);
    network_player->cue(inputs);
}

// Only the first difference is noted; later hashes no longer matter. The replay then runs on to
// the next full state, which can show what differs: with keyframes at 9 and 19, a difference at
// step 12 is reported at step 19.
void Replay::compareStep(uint64_t hash) {
    if (first_difference < 0 && hash != current->hash) {
        first_difference = step;
        tell("Replay::endStep(): Error! Step " + std::to_string(step) +
             " differs from the recording.");
    }
    if (first_difference >= 0) {
        const Keyframe* keyframe = reader->keyframeFrom(first_difference);
        if (keyframe && keyframe->step == step) {
            reportDifferences(*keyframe);
            // reportDifferences() has finished the replay, so the check for the last step must not
            // finish it a second time.
            return;
        }
    }
    // Steps count from 0, so the last of 61 is step 60. A difference with no keyframe after it
    // ends here too, with code 1.
    if (step + 1 == reader->getStepCount()) finishReplay(first_difference < 0 ? 0 : 1);
}

// The descriptions can be equal although an earlier hash differed, so an empty list is reported as
// well and the replay still fails.
void Replay::reportDifferences(const Keyframe& keyframe) {
    const std::vector<std::string> lines = diffWorlds(reader->unpack(keyframe), describeWorld());
    tell("Replay::endStep(): At step " + std::to_string(keyframe.step) +
         ", the next full state kept, " +
         (lines.empty() ? std::string("the objects are equal") : "these differ") + ":");
    for (const std::string& line : lines)
        tell("  " + line);
    finishReplay(1);
}

void Replay::end() {
    if (!begun) {
        // The start-up failure is the news; a verdict on no steps would hide it.
        reset();
        return;
    }
    if (isRecording()) endRecording();
    if (isReplaying() && !finished) endReplay();
    // begun stays set, so that a later reset() still removes the transport; exit_code and verdict
    // stay to be read.
    detach();
    mode = Mode::OFF;
}

void Replay::endRecording() {
    // Keeps the state after the last step unless endStep() just did: 25 steps at an interval of 10
    // add one for step 24, 20 steps add none. It must precede finish(), which closes the
    // recording.
    if (step > 0 && step % keyframe_steps != 0) writer->keyframe(step - 1, describeWorld());
    const int recorded = writer->finish();
    stopWatchingRandomDraws();
    LogManager& log = LogManager::getInstance();
    if (recorded < 0) {
        exit_code = 1;
        log.writeLog("Replay::end(): Error! Writing '%s' failed: no replayable recording was "
                     "made of the %d steps played.",
                     writer->getPath().c_str(), step);
        return;
    }
    log.writeLog("Replay::end(): %d steps recorded.", recorded);
}

// Reached only when the replay was cut short. A stop by the viewer is no failure unless a step
// differed, while a game that ends early by itself fails even if every step so far was equal.
void Replay::endReplay() {
    // The last recorded step, compared, finished the replay: it ended before.
    const int recorded = reader->getStepCount();
    // A stop signal (Ctrl-C, SIGTERM) reaches a replay from its viewer, as
    // closing its window does.
    if (input_player->isStoppedByViewer() || platform::stopRequested()) {
        LogManager::getInstance().writeLog("Replay::end(): Note! Replay stopped at step %d of %d.",
                                           step, recorded);
        // Stopped before the report of a difference, it still differed.
        if (first_difference >= 0) exit_code = 1;
        verdict = "Replay: stopped by the viewer after " + std::to_string(step) + " of " +
                  stepsText(recorded) + ", " + outcome();
        return;
    }
    tell("Replay::end(): Error! The game ended after " + std::to_string(step) +
         " steps; the recording has " + std::to_string(recorded) + ".");
    verdict = "Replay: the game ended after " + std::to_string(step) + " of the recording's " +
              stepsText(recorded) + ".";
    exit_code = 1;
}

// Called from within endStep() before step is advanced, hence step + 1 for the steps compared.
// Setting finished makes endStep() ignore further steps and keeps end() from replacing this
// verdict through endReplay().
void Replay::finishReplay(int code) {
    finished = true;
    network_player->finish();
    exit_code = code;
    verdict = "Replay: " + stepsText(step + 1) + " compared, " + outcome();
    GameManager::getInstance().setGameOver(true);
    if (code != 0) return;
    const LogManager& log = LogManager::getInstance();
    log.writeLog("Replay::endStep(): All %d steps equal the recording. The world at the end:",
                 step + 1);
    const std::string world = describeWorld();
    for (std::size_t begin = 0; begin < world.size();) {
        // Relies on every line of the description ending in a newline, the last one included:
        // without it find() gives npos, end + 1 wraps to 0 and the loop starts over.
        const std::size_t end = world.find('\n', begin);
        log.writeLog("  %s", world.substr(begin, end - begin).c_str());
        begin = end + 1;
    }
}

std::string Replay::outcome() const {
    if (first_difference < 0) return "all equal to the recording.";
    return "step " + std::to_string(first_difference) + " differs from the recording.";
}

void Replay::printVerdict() {
    if (verdict.empty()) return;
    std::printf("%s\n", verdict.c_str());
    std::fflush(stdout);
    // Cleared so that a second call prints nothing.
    verdict.clear();
}

void Replay::tell(const std::string& line) const {
    // The line goes in as an argument, not as the format, so a percent sign in an object's
    // description is printed as it stands.
    LogManager::getInstance().writeLog("%s", line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
}

void Replay::reset() {
    // A recording still open is closed before its state is cleared, so the writer is free for the
    // next open().
    if (writer->isOpen()) writer->finish();
    if (begun) {
        detach();
        // The manager lets go of network_player before the player is reset below.
        NetworkManager::getInstance().setTransport(nullptr);
    }
    input_player->reset();
    network_player->reset();
    stopWatchingRandomDraws();
    mode = Mode::OFF;
    game_name.clear();
    session.clear();
    fast = false;
    keyframe_steps = 0;
    step = 0;
    *current = RecordedStep();
    next_record = 0;
    first_difference = -1;
    begun = false;
    finished = false;
    exit_code = 0;
    verdict.clear();
}

} // namespace zv
