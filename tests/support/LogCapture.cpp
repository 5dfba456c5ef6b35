#include "support/LogCapture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/core/LogManager.h"

namespace zv::test {

LogCapture::LogCapture(int log_level) : file("", ".log") {
    setenv("ZORVANE_LOG", file.path().c_str(), 1);
    LogManager& log = LogManager::getInstance();
    if (log.isStarted()) log.shutDown();
    log.setLogLevel(log_level);
    log.setFlush(true);
    log.startUp();
}

LogCapture::~LogCapture() {
    LogManager& log = LogManager::getInstance();
    log.shutDown();
    log.setLogLevel(0);
    log.setFlush(false);
    log.setClock(nullptr);
    unsetenv("ZORVANE_LOG");
}

std::string LogCapture::text() const {
    return file.read();
}

std::vector<std::string> LogCapture::messages() const {
    std::vector<std::string> result;
    std::istringstream lines(text());
    for (std::string line; std::getline(lines, line);)
        result.push_back(messageOf(line));
    return result;
}

bool LogCapture::contains(const std::string& message) const {
    return count(message) > 0;
}

int LogCapture::count(const std::string& message) const {
    auto all = messages();
    return static_cast<int>(std::count(all.begin(), all.end(), message));
}

bool LogCapture::mentions(const std::string& fragment) const {
    return text().find(fragment) != std::string::npos;
}

void LogCapture::clear() {
    // The log holds the file open in "w" mode: truncating it in place keeps
    // its position at the old end, so later lines would follow a gap of
    // zeros. Restart the log instead.
    LogManager& log = LogManager::getInstance();
    log.shutDown();
    std::FILE* f = std::fopen(file.path().c_str(), "w");
    if (f) std::fclose(f);
    log.startUp();
}

void writeEveryRepeat() {
    LogManager::getInstance().setClock(+[] {
        static int64_t now = 0;
        return now += 1000;
    });
}

std::string messageOf(const std::string& line) {
    // "hh:mm:ss" + blank + "%4d" + blank; the step column may be wider.
    std::size_t after_time = line.find(' ');
    if (after_time == std::string::npos) return line;
    std::size_t step_start = line.find_first_not_of(' ', after_time);
    std::size_t after_step = line.find(' ', step_start);
    if (after_step == std::string::npos) return "";
    return line.substr(after_step + 1);
}

} // namespace zv::test
