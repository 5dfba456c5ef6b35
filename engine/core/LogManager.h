#pragma once
/// \class zv::LogManager
/// The engine's one log file. Every line starts with the local time and the
/// game loop's step count. Before start-up and after shut-down lines go to
/// standard error, so nothing written is ever lost (while the terminal
/// display draws, they wait until it gives the terminal back). Each line reaches the file
/// as soon as it is written, so a crash or a kill keeps everything before it.
/// Control characters in a message are written escaped ("\x01"; a tab stays),
/// so every message stays one line of text; so are bytes that are not UTF-8,
/// and the characters a terminal showing the log would obey instead of show
/// (C1 controls, the marks that turn text right to left), byte by byte.
///
/// A log file is one process's own: a second instance of a game started
/// where the first one runs finds its log in use (an advisory lock) and
/// writes to the next free name ("zorvane-2.log", "zorvane-3.log", ...),
/// saying so in its first line.
///
/// Two limits keep a fault that repeats from filling the disk. A message is
/// written at most twice within a second of its first writing (a banner
/// draws the same rule twice); more of it are only counted, and when that
/// second is over the count follows as "<message> ... (N more in the last
/// second)". And each place in the code that writes (told apart by its
/// format) may write SITE_BURST_LINES lines at once, then
/// SITE_LINES_PER_SECOND a second however much its lines differ; the lines
/// left out are counted as "<first one left out> ... (N more like it in the
/// last second)". So a fault that floods grows the log by a line a second
/// for each message and SITE_LINES_PER_SECOND for each place it writes from,
/// and the tables these limits keep stay within a few hundred entries.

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
    /// Lines one place in the code may write at once, and a second after that.
    static constexpr int SITE_BURST_LINES = 1000;
    static constexpr int SITE_LINES_PER_SECOND = 20;
    /// Places told apart at once; those past them share one allowance. A
    /// place is forgotten once its allowance is whole again, so only those
    /// that wrote within the last minute or so count, far fewer than this.
    static constexpr std::size_t SITES_REMEMBERED = 512;
    /// Names tried for the log when the one asked for is in use: the name
    /// itself, then numbered 2 up to this.
    static constexpr int LOG_NAMES_TRIED = 100;

    /// The one log manager, made on first use.
    static LogManager& getInstance();

    /// Opens the file named by ZORVANE_LOG, else the configured "logfile",
    /// or the next free name when another process writes to it.
    int startUp() override;
    void shutDown() override;

    /// printf-style; returns the message's length, 0 for a repeat that was
    /// only counted, or -1 if a write failed.
    int writeLog(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    /// Written only when level <= the log level; returns 0 when left out.
    int writeLog(int level, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    /// A line the player must read even without opening the log (sound is
    /// off, the game cannot start): written to the log and shown on standard
    /// error; while the terminal display draws, once it gives the terminal
    /// back. Returns as writeLog().
    int writeNotice(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    /// Lines written with a level above this one are left out; 0 at start.
    void setLogLevel(int level) { log_level = level; }
    int getLogLevel() const { return log_level; }
    /// With flush on, every line goes to the file at once, so a crash loses none.
    void setFlush(bool flush) { do_flush = flush; }
    /// Whether lines begin with the time; setLogStepCount() likewise for the
    /// step count.
    void setLogTimeString(bool on) { log_time_string = on; }
    void setLogStepCount(bool on) { log_step_count = on; }
    /// While on, every line written without a level (warnings, errors) is a
    /// notice (see writeNotice()): for start-up, when a failure must reach
    /// the player who never opens the log.
    void setEchoToTerminal(bool on) { echo_to_terminal = on; }
    bool getEchoToTerminal() const { return echo_to_terminal; }

    /// Writes the counts of lines left out whose second is over, or with all
    /// set every count still open (and forgets those lines). The game loop
    /// calls it every frame; shutDown() writes all.
    void flushRepeats(bool all = false) const;
    /// The clock the limits count on, in milliseconds: the steady clock
    /// unless a test sets its own (nullptr restores the steady one).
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
    // A place that writes (its format; nullptr for places past the table),
    // what it may still write in thousandths of a line, and the lines left
    // out since the first of them.
    struct Site {
        const char* format;
        int64_t allowance;
        int64_t refilled;
        std::string excerpt;
        int64_t first_left_out;
        int left_out;
    };

    LogManager();
    ~LogManager() override;

    int openFile(const std::string& name);
    int writeLine(bool shown, const char* format, va_list args) const;
    // The prefixes, the message (length characters) and a line feed, to the
    // file, or shown to the player when no file is open or shown is set.
    bool writeLineOut(const char* message, std::size_t length, bool shown) const;
    // Whether the line is left out: a message written often enough within
    // the last second, or its place out of lines for now. Then it is counted.
    bool isHeldBack(const char* format, const char* message, std::size_t length) const;
    Repeat* findRepeat(uint64_t hash, std::size_t length) const;
    void rememberRepeat(uint64_t hash, const char* message, std::size_t length) const;
    bool siteAllows(const char* format, const char* message, std::size_t length) const;
    Site& siteOf(const char* format, int64_t now) const;
    void flushSites(bool all, int64_t now) const;
    // "<excerpt> ... (N more in the last second)", or "N more like it" for
    // the lines of a place.
    void writeCount(const std::string& excerpt, int count, bool from_place) const;
    int64_t nowMilliseconds() const;

    bool do_flush = false;
    int log_level = 0;
    bool log_time_string = true;
    bool log_step_count = true;
    bool echo_to_terminal = false;
    FILE* file = nullptr;
    int64_t (*clock)() = nullptr;
    mutable std::vector<Repeat> repeats;
    mutable std::vector<Site> sites;
    // Reused for every line, so writing one allocates nothing once warm.
    mutable std::string line;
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
