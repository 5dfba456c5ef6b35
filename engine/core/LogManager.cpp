#include "engine/core/LogManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/GameManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/core/detail/PlatformTerminal.h"
#include "engine/text/Config.h"
#include "engine/text/utf8.h"

namespace zv {

namespace {

// Messages up to this length are formatted on the stack.
constexpr std::size_t SHORT_MESSAGE = 512;
// The buffer lines are built in is given back after a line longer than this.
constexpr std::size_t LINE_KEPT = 64 * 1024;
// A message is written this many times within a second at most (a banner
// draws the same rule above and below), then only counted.
constexpr int TIMES_WRITTEN = 2;
constexpr int64_t REPEAT_MILLISECONDS = 1000;
// Distinct messages remembered at once; past that the oldest is forgotten
// (its count written). A flood of different lines is held by the limit of
// the place that writes them.
constexpr std::size_t REPEATS_REMEMBERED = 32;
// A place's allowance counts thousandths of a line: it grows by
// SITE_LINES_PER_SECOND every millisecond.
constexpr int64_t LINE_COST = 1000;
constexpr int64_t FULL_ALLOWANCE = LogManager::SITE_BURST_LINES * LINE_COST;

// FNV-1a: messages are told apart by hash and length, so the table keeps no
// copy of a long message.
uint64_t hashOf(const char* message, std::size_t length) {
    uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < length; i++) {
        hash ^= static_cast<unsigned char>(message[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

bool isControl(unsigned char ch) {
    return (ch < 0x20 && ch != '\t') || ch == 0x7f;
}

// The character at the start of text: the bytes it takes, and whether they
// are written as "\xNN" each (a control character, a character not to be
// shown, or bytes that are not UTF-8).
struct Piece {
    std::size_t length;
    bool escaped;
};

Piece pieceAt(std::string_view text) {
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x80) return {1, isControl(first)};
    const Utf8Char read = readUtf8(text);
    return {read.length, read.fault != Utf8Fault::NONE || !isSafeToShow(read.code)};
}

// Appends the message with its control characters and whatever is not UTF-8
// as "\xNN": text read from outside (a broken file, a setting, a peer) must
// neither break the log into pieces nor drive the terminal it is read on.
void appendEscaped(std::string& line, const char* message, std::size_t length) {
    static const char HEX[] = "0123456789abcdef";
    const std::string_view text(message, length);
    std::size_t start = 0;
    for (std::size_t i = 0; i < length;) {
        const Piece piece = pieceAt(text.substr(i));
        if (!piece.escaped) {
            i += piece.length;
            continue;
        }
        line.append(message + start, i - start);
        for (std::size_t k = 0; k < piece.length; k++) {
            const auto byte = static_cast<unsigned char>(message[i + k]);
            line += "\\x";
            line += HEX[byte >> 4];
            line += HEX[byte & 15];
        }
        i += piece.length;
        start = i;
    }
    line.append(message + start, length - start);
}

// "zorvane.log" numbered 2 is "zorvane-2.log"; a name without an extension
// gets the number at its end.
std::string numberedName(const std::string& name, int number) {
    const std::size_t slash = name.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = name.rfind('.');
    // A dot that starts the name (".zorvane") or lies in a folder's name is
    // no extension.
    if (dot == std::string::npos || dot <= base) dot = name.size();
    return name.substr(0, dot) + "-" + std::to_string(number) + name.substr(dot);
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
    if (openFile(file_name) != 0) return -1;
    Manager::startUp();
    writeLog(5, "LogManager::startUp(): successfully started.");
    return 0;
}

// Opens the first of the log's names no other process writes to; its first
// line says when that is not the name asked for.
int LogManager::openFile(const std::string& name) {
    for (int number = 1; number <= LOG_NAMES_TRIED; number++) {
        const std::string tried = number == 1 ? name : numberedName(name, number);
        switch (platform::claimFile(tried, file)) {
        case platform::Claim::IN_USE:
            continue;
        case platform::Claim::FAILED:
            writeLog("LogManager::startup(): Warning! Unable to open file '%s'.", tried.c_str());
            return -1;
        case platform::Claim::CLAIMED:
            // Every line reaches the file when it ends: a crash, a kill or a
            // hang leaves the log complete up to that moment.
            std::setvbuf(file, nullptr, _IOLBF, BUFSIZ);
            // A new file starts without the counts of the last one.
            repeats.clear();
            sites.clear();
            if (number > 1)
                writeLog("LogManager::startUp(): Note! '%s' is in use by another running game: "
                         "this log is '%s'.",
                         name.c_str(), tried.c_str());
            return 0;
        }
    }
    writeLog("LogManager::startup(): Warning! '%s' and %d more names like it are in use by other "
             "running games.",
             name.c_str(), LOG_NAMES_TRIED - 1);
    return -1;
}

void LogManager::shutDown() {
    Manager::shutDown();
    writeLog(5, "LogManager::shutDown(): successfully stopped.");
    flushRepeats(true);
    if (file) std::fclose(file);
    file = nullptr;
}

int LogManager::writeLog(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    int written = writeLine(echo_to_terminal, format, args);
    va_end(args);
    return written;
}

int LogManager::writeLog(int level, const char* format, ...) const {
    if (level > log_level) return 0;
    va_list args;
    va_start(args, format);
    int written = writeLine(false, format, args);
    va_end(args);
    return written;
}

int LogManager::writeNotice(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    int written = writeLine(true, format, args);
    va_end(args);
    return written;
}

int LogManager::writeLine(bool shown, const char* format, va_list args) const {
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
    if (isHeldBack(format, message, static_cast<std::size_t>(length))) return 0;
    return writeLineOut(message, static_cast<std::size_t>(length), shown) ? length : -1;
}

bool LogManager::writeLineOut(const char* message, std::size_t length, bool shown) const {
    line.clear();
    if (log_time_string) {
        line += getTimeString();
        line += ' ';
    }
    if (log_step_count) {
        char step[16];
        std::snprintf(step, sizeof step, "%4d ", GameManager::getInstance().getStepCount());
        line += step;
    }
    appendEscaped(line, message, length);
    line += '\n';
    bool written = true;
    if (file) {
        written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
        if (do_flush) std::fflush(file);
    }
    // Standard error, or kept for it while the terminal display draws.
    if (!file || shown) platform::showToPlayer(line.data(), line.size());
    if (line.capacity() > LINE_KEPT) std::string().swap(line);
    return written;
}

void LogManager::setClock(int64_t (*now_milliseconds)()) {
    clock = now_milliseconds;
}

bool LogManager::isHeldBack(const char* format, const char* message, std::size_t length) const {
    flushRepeats(false);
    const uint64_t hash = hashOf(message, length);
    Repeat* repeat = findRepeat(hash, length);
    if (repeat && repeat->written >= TIMES_WRITTEN) {
        repeat->more++;
        return true;
    }
    if (!siteAllows(format, message, length)) return true;
    if (repeat)
        repeat->written++;
    else
        rememberRepeat(hash, message, length);
    return false;
}

LogManager::Repeat* LogManager::findRepeat(uint64_t hash, std::size_t length) const {
    for (Repeat& repeat : repeats)
        if (repeat.hash == hash && repeat.length == length) return &repeat;
    return nullptr;
}

void LogManager::rememberRepeat(uint64_t hash, const char* message, std::size_t length) const {
    if (repeats.size() == REPEATS_REMEMBERED) {
        writeCount(repeats.front().excerpt, repeats.front().more, false);
        repeats.erase(repeats.begin());
    }
    repeats.push_back(
        {hash, length, logExcerpt(std::string_view(message, length)), nowMilliseconds(), 1, 0});
}

bool LogManager::siteAllows(const char* format, const char* message, std::size_t length) const {
    const int64_t now = nowMilliseconds();
    Site& site = siteOf(format, now);
    if (site.allowance >= LINE_COST) {
        site.allowance -= LINE_COST;
        return true;
    }
    if (site.left_out++ == 0) {
        site.excerpt = logExcerpt(std::string_view(message, length));
        site.first_left_out = now;
    }
    return false;
}

// The place's entry, its allowance grown to now.
LogManager::Site& LogManager::siteOf(const char* format, int64_t now) const {
    const auto find = [this](const char* wanted) -> Site* {
        for (Site& site : sites)
            if (site.format == wanted) return &site;
        return nullptr;
    };
    Site* site = find(format);
    if (!site && sites.size() >= SITES_REMEMBERED) {
        format = nullptr;
        site = find(nullptr);
    }
    if (!site) {
        sites.push_back({format, FULL_ALLOWANCE, now, std::string(), 0, 0});
        return sites.back();
    }
    const int64_t elapsed = std::max<int64_t>(0, now - site->refilled);
    site->allowance = std::min(FULL_ALLOWANCE, site->allowance + elapsed * SITE_LINES_PER_SECOND);
    site->refilled = now;
    return *site;
}

void LogManager::flushRepeats(bool all) const {
    const int64_t now = nowMilliseconds();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < repeats.size(); i++) {
        if (all || now - repeats[i].since >= REPEAT_MILLISECONDS)
            writeCount(repeats[i].excerpt, repeats[i].more, false);
        else if (kept++ != i)
            repeats[kept - 1] = std::move(repeats[i]);
    }
    repeats.resize(kept);
    flushSites(all, now);
}

// Writes the counts of places whose second of leaving out is over, and
// forgets the places whose allowance is whole again.
void LogManager::flushSites(bool all, int64_t now) const {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sites.size(); i++) {
        Site& site = sites[i];
        if (site.left_out > 0 && (all || now - site.first_left_out >= REPEAT_MILLISECONDS)) {
            writeCount(site.excerpt, site.left_out, true);
            site.left_out = 0;
        }
        const int64_t elapsed = std::max<int64_t>(0, now - site.refilled);
        const bool whole = site.allowance + elapsed * SITE_LINES_PER_SECOND >= FULL_ALLOWANCE;
        if ((whole || all) && site.left_out == 0) continue;
        if (kept++ != i) sites[kept - 1] = std::move(site);
    }
    sites.resize(kept);
}

void LogManager::writeCount(const std::string& excerpt, int count, bool from_place) const {
    if (count == 0) return;
    char text[64];
    const int text_length =
        from_place
            ? std::snprintf(text, sizeof text, " ... (%d more like it in the last second)", count)
            : std::snprintf(text, sizeof text, " ... (%d more in the last second)", count);
    const std::string counted = excerpt + std::string(text, static_cast<std::size_t>(text_length));
    writeLineOut(counted.data(), counted.size(), false);
}

int64_t LogManager::nowMilliseconds() const {
    return clock ? clock() : platform::nowMicroseconds() / 1000;
}

std::string logExcerpt(std::string_view text) {
    std::string_view kept = text.substr(0, LOG_EXCERPT_BYTES);
    // Cut before a UTF-8 sequence the limit would split.
    if (kept.size() < text.size())
        while (!kept.empty() && (static_cast<unsigned char>(text[kept.size()]) & 0xC0) == 0x80)
            kept.remove_suffix(1);
    std::string excerpt;
    excerpt.reserve(kept.size());
    for (const char ch : kept) {
        if (ch == '\0')
            excerpt += "\\x00";
        else
            excerpt += ch;
    }
    if (kept.size() < text.size()) excerpt += "... (" + std::to_string(text.size()) + " bytes)";
    return excerpt;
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
