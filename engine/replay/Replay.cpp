#include "engine/replay/Replay.h"

#include <cinttypes>
#include <cstdio>

#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/Version.h"
#include "engine/display/InputManager.h"
#include "engine/replay/worldState.h"
#include "engine/resources/ResourceManager.h"
#include "engine/text/Config.h"
#include "engine/text/toString.h"
#include "engine/world/Object.h"

namespace zv {

namespace {

// The settings that decide what happens in a game: a replay starts with
// these, whatever its own configuration says.
std::string recordedSettings(int seed) {
    const Config& config = Config::getInstance();
    std::string settings;
    const auto add = [&settings](const char* key, const std::string& value) {
        settings += key;
        settings += ':';
        settings += value;
        settings += ',';
    };
    add("frame_time", std::to_string(config.getFrameTime()));
    add("window_horizontal_pixels", std::to_string(config.getWindowHorizontalPixels()));
    add("window_vertical_pixels", std::to_string(config.getWindowVerticalPixels()));
    add("window_horizontal_chars", std::to_string(config.getWindowHorizontalChars()));
    add("window_vertical_chars", std::to_string(config.getWindowVerticalChars()));
    add("random_seed", std::to_string(seed));
    add("networking", toString(config.getNetworking()));
    add("max_path_searches", std::to_string(config.getMaxPathSearches()));
    add("max_message_size", std::to_string(config.getMaxMessageSize()));
    add("hello_timeout", std::to_string(config.getHelloTimeout()));
    add("max_backlog", std::to_string(config.getMaxBacklog()));
    add("display", config.getTerminal() ? "terminal" : "window");
    return settings;
}

} // namespace

Replay& Replay::getInstance() {
    static Replay instance;
    return instance;
}

int Replay::record(const std::string& path, const std::string& game) {
    reset();
    if (writer.open(path) != 0) {
        exit_code = 1;
        return -1;
    }
    mode = Mode::RECORDING;
    game_name = game;
    return 0;
}

int Replay::play(const std::string& path, const std::string& game, bool headless) {
    reset();
    LogManager& log = LogManager::getInstance();
    // The log opens for the refusal, if the engine has not opened it yet:
    // the program ends here.
    const bool log_opened = !log.isStarted() && log.startUp() == 0;
    const int loaded = reader.load(path, game);
    if (log_opened) log.shutDown();
    if (loaded != 0) {
        std::fprintf(stderr, "Cannot replay %s.\n", reader.getError().c_str());
        exit_code = 1;
        return -1;
    }
    mode = Mode::REPLAYING;
    game_name = game;
    fast = headless;
    keyframe_steps = reader.getKeyframeSteps();
    // The first of two equal keys wins: the recording's settings go before
    // the player's own.
    Config& config = Config::getInstance();
    config.setCommandLineSettings(std::string(headless ? "headless:true," : "") +
                                  reader.getSettings() + config.getCommandLineSettings());
    return 0;
}

void Replay::begin(int seed) {
    if (mode == Mode::OFF) return;
    begun = true;
    // What is recorded must not depend on files edited meanwhile.
    ResourceManager::getInstance().stopReloading();
    // The world has just started, empty.
    Object::restartIds();
    LogManager& log = LogManager::getInstance();
    if (isReplaying()) {
        if (reader.getEngineVersion() != ENGINE_VERSION)
            log.writeLog("Replay::begin(): Warning! Recorded by engine version %s, replayed by "
                         "%s: steps may differ.",
                         reader.getEngineVersion().c_str(), ENGINE_VERSION);
        log.writeLog(1, "Replay::begin(): replaying %d steps of %s.",
                     static_cast<int>(reader.getSteps().size()), game_name.c_str());
        return;
    }
    const Config& config = Config::getInstance();
    keyframe_steps = config.getKeyframeSteps();
    writer.header(game_name, recordedSettings(seed), seed, keyframe_steps);
    // Unseeded, the C library's generator starts as if seeded with 1.
    watchRandomDraws(seed == -1 ? 1 : seed);
    log.writeLog(1, "Replay::begin(): recording %s.", game_name.c_str());
}

void Replay::noteKey(int key, int action) {
    writer.key(key, action);
}

void Replay::noteMouse(int action, int button, Vector position) {
    writer.mouse(action, button, position);
}

void Replay::noteClose() {
    writer.close();
}

void Replay::noteViewerStop() {
    viewer_stopped = true;
}

void Replay::feedInput(InputManager& input) {
    const std::vector<RecordedStep>& steps = reader.getSteps();
    if (viewer_stopped || step >= static_cast<int>(steps.size())) return;
    const RecordedStep& recorded = steps[step];
    const std::vector<RecordedInput>& inputs = reader.getInputs();
    for (uint32_t i = 0; i < recorded.input_count; i++) {
        const RecordedInput& in = inputs[recorded.first_input + i];
        switch (in.kind) {
        case replay_format::KEY:
            input.replayKey(Keyboard::Key(in.code), KeyboardAction(in.action));
            break;
        case replay_format::MOUSE:
            input.replayMouse(MouseAction(in.action), MouseButton(in.code), in.position);
            break;
        case replay_format::CLOSE:
            // A close ends the frame's input, as it did in the window.
            GameManager::getInstance().setGameOver(true);
            return;
        default:
            // The network's, taken by the network manager.
            break;
        }
    }
}

void Replay::noteNetworkEvent(int label, int sock_index, int bytes) {
    writer.networkEvent(label, sock_index, bytes);
}

int Replay::noteNetworkAnswer(int answer) {
    writer.networkAnswer(answer);
    return answer;
}

void Replay::noteReceived(int answer, const void* body) {
    writer.received(answer, body);
}

const RecordedInput* Replay::nextNetworkRecord() {
    const std::vector<RecordedStep>& steps = reader.getSteps();
    if (!isReplaying() || step >= static_cast<int>(steps.size())) return nullptr;
    const RecordedStep& recorded = steps[step];
    const std::vector<RecordedInput>& inputs = reader.getInputs();
    while (network_next < recorded.input_count) {
        const RecordedInput& in = inputs[recorded.first_input + network_next++];
        if (in.kind == replay_format::NET_EVENT || in.kind == replay_format::NET_ANSWER ||
            in.kind == replay_format::RECEIVED)
            return &in;
    }
    return nullptr;
}

std::string_view Replay::getReceivedBody(const RecordedInput& received) const {
    return reader.getBody(received);
}

void Replay::endStep() {
    if (mode == Mode::OFF || finished) return;
    const uint64_t hash = hashWorld();
    if (isReplaying()) {
        compareStep(hash);
    } else {
        writer.step(hash);
        if ((step + 1) % keyframe_steps == 0) writer.keyframe(step, describeWorld());
    }
    step++;
    network_next = 0;
}

void Replay::compareStep(uint64_t hash) {
    const std::vector<RecordedStep>& steps = reader.getSteps();
    if (first_difference < 0 && hash != steps[step].hash) {
        first_difference = step;
        tell("Replay::endStep(): Error! Step " + std::to_string(step) +
             " differs from the recording.");
    }
    if (first_difference >= 0) {
        const Keyframe* keyframe = reader.keyframeFrom(first_difference);
        if (keyframe && keyframe->step == step) {
            reportDifferences(*keyframe);
            return;
        }
    }
    if (step + 1 == static_cast<int>(steps.size())) finishReplay(first_difference < 0 ? 0 : 1);
}

void Replay::reportDifferences(const Keyframe& keyframe) {
    const std::vector<std::string> lines = diffWorlds(keyframe.text, describeWorld());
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
    LogManager& log = LogManager::getInstance();
    if (isRecording()) {
        if (step > 0 && step % keyframe_steps != 0) writer.keyframe(step - 1, describeWorld());
        if (writer.finish(step) != 0) exit_code = 1;
        stopWatchingRandomDraws();
        log.writeLog("Replay::end(): %d steps recorded.", step);
    } else if (isReplaying() && !finished) {
        const int recorded = static_cast<int>(reader.getSteps().size());
        if (step == recorded && first_difference < 0) {
            finishReplay(0);
        } else if (viewer_stopped) {
            log.writeLog("Replay::end(): Note! Replay stopped at step %d of %d.", step, recorded);
            // Stopped before the report of a difference, it still differed.
            if (first_difference >= 0) exit_code = 1;
        } else {
            tell("Replay::end(): Error! The game ended after " + std::to_string(step) +
                 " steps; the recording has " + std::to_string(recorded) + ".");
            exit_code = 1;
        }
    }
    mode = Mode::OFF;
}

void Replay::finishReplay(int code) {
    finished = true;
    exit_code = code;
    GameManager::getInstance().setGameOver(true);
    if (code != 0) return;
    const LogManager& log = LogManager::getInstance();
    log.writeLog("Replay::endStep(): All %d steps equal the recording. The world at the end:",
                 step + 1);
    const std::string world = describeWorld();
    for (std::size_t begin = 0; begin < world.size();) {
        const std::size_t end = world.find('\n', begin);
        log.writeLog("  %s", world.substr(begin, end - begin).c_str());
        begin = end + 1;
    }
}

void Replay::tell(const std::string& line) const {
    LogManager::getInstance().writeLog("%s", line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
}

void Replay::reset() {
    if (writer.isOpen()) writer.finish(step);
    stopWatchingRandomDraws();
    mode = Mode::OFF;
    game_name.clear();
    fast = false;
    keyframe_steps = 0;
    step = 0;
    network_next = 0;
    first_difference = -1;
    begun = false;
    finished = false;
    viewer_stopped = false;
    exit_code = 0;
}

} // namespace zv
