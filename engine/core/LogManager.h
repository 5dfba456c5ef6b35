#pragma once
/// \class zv::LogManager
/// The engine's one log file. Every line starts with the local time and the
/// game loop's step count. Before start-up and after shut-down lines go to
/// standard error, so nothing written is ever lost. Each line reaches the file
/// as soon as it is written, so a crash or a kill keeps everything before it.
/// Control characters in a message are written escaped ("\x01"; a tab stays),
/// so every message stays one line of text.

#include <cstdarg>
#include <cstddef>
#include <cstdio>

#include "engine/core/Manager.h"

namespace zv {

class LogManager : public Manager {
  public:
    /// The one log manager, made on first use.
    static LogManager& getInstance();

    /// Opens the file named by ZORVANE_LOG, else the configured "logfile".
    int startUp() override;
    void shutDown() override;

    /// printf-style; returns the message's length, or -1 if a write failed.
    int writeLog(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    /// Written only when level <= the log level; returns 0 when left out.
    int writeLog(int level, const char* format, ...) const __attribute__((format(printf, 3, 4)));

    /// Lines written with a level above this one are left out; 0 at start.
    void setLogLevel(int level) { log_level = level; }
    int getLogLevel() const { return log_level; }
    /// With flush on, every line goes to the file at once, so a crash loses none.
    void setFlush(bool flush) { do_flush = flush; }
    /// Whether lines begin with the time; setLogStepCount() likewise for the
    /// step count.
    void setLogTimeString(bool on) { log_time_string = on; }
    void setLogStepCount(bool on) { log_step_count = on; }
    /// While on, lines written without a level (warnings, errors) are also
    /// shown on standard error: for start-up, when a failure must reach the
    /// player who never opens the log.
    void setEchoToTerminal(bool on) { echo_to_terminal = on; }
    bool getEchoToTerminal() const { return echo_to_terminal; }

    LogManager(const LogManager&) = delete;
    LogManager& operator=(const LogManager&) = delete;

  private:
    LogManager();
    ~LogManager() override;

    int writeLine(bool levelled, const char* format, va_list args) const;
    // One line: the prefixes, the message (length characters), a line feed.
    bool writeLineTo(FILE* stream, const char* message, std::size_t length) const;

    bool do_flush = false;
    int log_level = 0;
    bool log_time_string = true;
    bool log_step_count = true;
    bool echo_to_terminal = false;
    FILE* file = nullptr;
};

/// The current local time as "hh:mm:ss" in a static buffer, or "(time error)".
const char* getTimeString();

} // namespace zv
