#include "engine/core/LogManager.h"

#include <cstdarg>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/GameManager.h"
#include "engine/text/Config.h"

namespace zv {

namespace {

// Messages up to this length are formatted on the stack.
constexpr std::size_t SHORT_MESSAGE = 512;

bool isControl(unsigned char ch) {
    return (ch < 0x20 && ch != '\t') || ch == 0x7f;
}

// Writes the message with its control characters as "\xNN": text read from
// outside (a broken file, a setting) must not break the log into pieces.
bool writeEscaped(std::FILE* stream, const char* message, std::size_t length) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < length; i++) {
        const auto ch = static_cast<unsigned char>(message[i]);
        if (!isControl(ch)) continue;
        if (std::fwrite(message + start, 1, i - start, stream) != i - start) return false;
        if (std::fprintf(stream, "\\x%02x", ch) < 0) return false;
        start = i + 1;
    }
    return std::fwrite(message + start, 1, length - start, stream) == length - start;
}

} // namespace

LogManager::LogManager() {
    setType("LogManager");
}

LogManager::~LogManager() {
    if (file) std::fclose(file);
}

LogManager& LogManager::getInstance() {
    static LogManager instance;
    return instance;
}

int LogManager::startUp() {
    if (isStarted()) return alreadyStarted();
    const char* env_name = std::getenv("ZORVANE_LOG");
    const std::string file_name = env_name ? env_name : Config::getInstance().getLogFile();
    file = std::fopen(file_name.c_str(), "w");
    if (!file) {
        writeLog("LogManager::startup(): Warning! Unable to open file '%s'.", file_name.c_str());
        return -1;
    }
    // Every line reaches the file when it ends: a crash, a kill or a hang
    // leaves the log complete up to that moment.
    std::setvbuf(file, nullptr, _IOLBF, BUFSIZ);
    Manager::startUp();
    writeLog(5, "LogManager::startUp(): successfully started.");
    return 0;
}

void LogManager::shutDown() {
    Manager::shutDown();
    writeLog(5, "LogManager::shutDown(): successfully stopped.");
    if (file) std::fclose(file);
    file = nullptr;
}

int LogManager::writeLog(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    int written = writeLine(false, format, args);
    va_end(args);
    return written;
}

int LogManager::writeLog(int level, const char* format, ...) const {
    if (level > log_level) return 0;
    va_list args;
    va_start(args, format);
    int written = writeLine(true, format, args);
    va_end(args);
    return written;
}

int LogManager::writeLine(bool levelled, const char* format, va_list args) const {
    char short_message[SHORT_MESSAGE];
    va_list retry;
    va_copy(retry, args);
    const int length = std::vsnprintf(short_message, sizeof short_message, format, args);
    std::string long_message;
    const char* message = short_message;
    if (length >= static_cast<int>(sizeof short_message)) {
        long_message.resize(static_cast<std::size_t>(length));
        std::vsnprintf(long_message.data(), long_message.size() + 1, format, retry);
        message = long_message.data();
    }
    va_end(retry);
    if (length < 0) return -1;

    std::FILE* stream = file ? file : stderr;
    bool written = writeLineTo(stream, message, static_cast<std::size_t>(length));
    if (echo_to_terminal && !levelled && stream != stderr)
        writeLineTo(stderr, message, static_cast<std::size_t>(length));
    return written ? length : -1;
}

bool LogManager::writeLineTo(std::FILE* stream, const char* message, std::size_t length) const {
    bool written = true;
    if (log_time_string) written &= std::fprintf(stream, "%s ", getTimeString()) >= 0;
    if (log_step_count)
        written &= std::fprintf(stream, "%4d ", GameManager::getInstance().getStepCount()) >= 0;
    written &= writeEscaped(stream, message, length);
    written &= std::fputc('\n', stream) != EOF;
    if (do_flush) std::fflush(stream);
    return written;
}

const char* getTimeString() {
    static char time_string[16];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) {
        std::snprintf(time_string, sizeof time_string, "(time error)");
        return time_string;
    }
    std::snprintf(time_string, sizeof time_string, "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                  local.tm_sec);
    return time_string;
}

} // namespace zv
