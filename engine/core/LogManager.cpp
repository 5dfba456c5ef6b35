#include "engine/core/LogManager.h"

#include <cstdarg>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/GameManager.h"
#include "engine/text/Config.h"

namespace zv {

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
    int written = writeLine(format, args);
    va_end(args);
    return written;
}

int LogManager::writeLog(int level, const char* format, ...) const {
    if (level > log_level) return 0;
    va_list args;
    va_start(args, format);
    int written = writeLine(format, args);
    va_end(args);
    return written;
}

int LogManager::writeLine(const char* format, va_list args) const {
    std::FILE* stream = file ? file : stderr;
    bool failed = false;
    if (log_time_string) failed |= std::fprintf(stream, "%s ", getTimeString()) < 0;
    if (log_step_count)
        failed |= std::fprintf(stream, "%4d ", GameManager::getInstance().getStepCount()) < 0;
    const int message_length = std::vfprintf(stream, format, args);
    failed |= message_length < 0;
    failed |= std::fputc('\n', stream) == EOF;
    if (do_flush) std::fflush(stream);
    return failed ? -1 : message_length;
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
