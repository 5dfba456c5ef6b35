#include "game/bestScore.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/LogManager.h"

namespace {

// Something else at the path (a folder, a device, a pipe) is never read:
// reading a pipe would wait for a writer.
bool isIrregularFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

// The longest text a score file holds (a score and its line end, with room
// for leading zeros); a longer file is no score file, and reading stops
// after one byte more.
constexpr std::size_t MAX_SCORE_TEXT = 16;

// An XDG variable that is unset, empty or relative is ignored, as the
// installed launcher ignores it.
std::string stateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return state;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state";
    return "";
}

} // namespace

std::string bestScorePath() {
    const std::string folder = stateFolder();
    return folder.empty() ? "" : folder + "/zorvane/starfall-best-score.txt";
}

int readScore(std::string_view text) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return -1;
    int score = 0;
    const char* end = text.data() + text.size();
    const auto [after, error] = std::from_chars(text.data(), end, score);
    return error == std::errc() && after == end ? score : -1;
}

int loadBestScore(const std::string& path) {
    zv::LogManager& log = zv::LogManager::getInstance();
    if (isIrregularFile(path)) {
        log.writeLog("loadBestScore(): Warning! '%s' is no regular file: ignored.", path.c_str());
        return 0;
    }
    std::ifstream file(path, std::ios::binary);
    // None yet: no game has ended here.
    if (!file.is_open()) return 0;
    // One byte more than a score file holds tells a longer file from one.
    char text[MAX_SCORE_TEXT + 1];
    file.read(text, sizeof text);
    const auto length = static_cast<std::size_t>(file.gcount());
    const int score = length > MAX_SCORE_TEXT ? -1 : readScore(std::string_view(text, length));
    if (score >= 0) return score;
    log.writeLog("loadBestScore(): Warning! '%s' holds no score: ignored.", path.c_str());
    return 0;
}

int saveBestScore(const std::string& path, int score) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    // A name of this write's own: the two sides of a game for two on one
    // machine end their game together.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const std::string fresh =
        path + ".new-" +
        std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    {
        std::ofstream file(fresh, std::ios::binary | std::ios::trunc);
        file << score << '\n';
        file.close();
        if (!file) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) fs::rename(fresh, path, error);
    if (!error) return 0;
    std::error_code ignored;
    fs::remove(fresh, ignored);
    zv::LogManager::getInstance().writeLog(
        "saveBestScore(): Warning! cannot write '%s' (%s): the best score is not kept.",
        path.c_str(), error.message().c_str());
    return -1;
}
