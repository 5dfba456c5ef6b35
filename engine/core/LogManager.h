#pragma once
/// \class zv::LogManager
/// The engine's one log file. Every line starts with the local time and the
/// game loop's step count. Before start-up and after shut-down lines go to
/// standard error, so nothing written is ever lost. Each line reaches the file
/// as soon as it is written, so a crash or a kill keeps everything before it.
/// Control characters in a message are written escaped ("\x01"; a tab stays),
/// so every message stays one line of text; so are bytes that are not UTF-8,
/// and the characters a terminal showing the log would obey instead of show
/// (C1 controls, the marks that turn text right to left), byte by byte. A message is written at
/// most twice within a second of its first writing (a banner draws the same rule twice); more of it
/// are only counted, and when that second is over the count follows as "<message> ... (N more in
/// the last second)". So a fault that repeats every frame cannot fill the disk.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Manager.h"

namespace zv {

class LogManager : public Manager {
  public:
    /// The one log manager, made on first use.
    static LogManager& getInstance();

    /// Opens the file named by ZORVANE_LOG, else the configured "logfile".
    int startUp() override;
    void shutDown() override;

    /// printf-style; returns the message's length, 0 for a repeat that was
    /// only counted, or -1 if a write failed.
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

    /// Writes the counts of repeated messages whose second is over, or with
    /// all set every count still open (and forgets those messages). The
    /// game loop calls it every frame; shutDown() writes all.
    void flushRepeats(bool all = false) const;
    /// The clock the repeat limit counts on, in milliseconds: the steady
    /// clock unless a test sets its own (nullptr restores the steady one).
    void setClock(int64_t (*now_milliseconds)());

    LogManager(const LogManager&) = delete;
    LogManager& operator=(const LogManager&) = delete;

  private:
    // A message first written within the last second, how often it was
    // written and how often only counted since.
    struct Repeat {
        uint64_t hash;
        std::size_t length;
        std::string excerpt;
        int64_t since;
        int written;
        int more;
    };

    LogManager();
    ~LogManager() override;

    int writeLine(bool levelled, const char* format, va_list args) const;
    // One line: the prefixes, the message (length characters), a line feed.
    bool writeLineTo(FILE* stream, const char* message, std::size_t length) const;
    // Whether the message was written often enough within the last second:
    // then it is counted instead of written.
    bool isRepeat(const char* message, std::size_t length) const;
    void writeRepeatCount(const Repeat& repeat) const;
    int64_t nowMilliseconds() const;

    bool do_flush = false;
    int log_level = 0;
    bool log_time_string = true;
    bool log_step_count = true;
    bool echo_to_terminal = false;
    FILE* file = nullptr;
    int64_t (*clock)() = nullptr;
    mutable std::vector<Repeat> repeats;
};

/// Bytes of outside text that logExcerpt() keeps.
constexpr std::size_t LOG_EXCERPT_BYTES = 200;

/// Text from outside (a peer, a file) made fit for a log line: when longer
/// than LOG_EXCERPT_BYTES, its start followed by "... (N bytes)" with its
/// whole length; a NUL byte reads "\x00", so it cannot end the line early.
std::string logExcerpt(std::string_view text);

/// The current local time as "hh:mm:ss" in a static buffer, or "(time error)".
const char* getTimeString();

} // namespace zv
