#include "engine/core/LogManager.h"

#include <cstdarg>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/GameManager.h"
#include "engine/core/Platform.h"
#include "engine/text/Config.h"
#include "engine/text/utf8.h"

namespace zv {

namespace {

// Messages up to this length are formatted on the stack.
constexpr std::size_t SHORT_MESSAGE = 512;
// A message is written this many times within a second at most (a banner
// draws the same rule above and below), then only counted.
constexpr int TIMES_WRITTEN = 2;
constexpr int64_t REPEAT_MILLISECONDS = 1000;
// Distinct messages remembered at once; past that the oldest is forgotten
// (its count written), so a flood of different lines costs no memory.
constexpr std::size_t REPEATS_REMEMBERED = 32;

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

// Characters a terminal would obey rather than show: the C1 controls (U+009B
// starts an escape sequence in some), and the marks that reorder text from
// right to left, which could make a line read other than it was written.
bool isHiddenControl(char32_t code) {
    return (code >= 0x80 && code <= 0x9f) || (code >= 0x202a && code <= 0x202e) ||
           (code >= 0x2066 && code <= 0x2069);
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
    return {read.length, read.fault != Utf8Fault::NONE || isHiddenControl(read.code)};
}

// Writes the message with its control characters and whatever is not UTF-8
// as "\xNN": text read from outside (a broken file, a setting, a peer) must
// neither break the log into pieces nor drive the terminal it is read on.
bool writeEscaped(std::FILE* stream, const char* message, std::size_t length) {
    const std::string_view text(message, length);
    std::size_t start = 0;
    for (std::size_t i = 0; i < length;) {
        const Piece piece = pieceAt(text.substr(i));
        if (!piece.escaped) {
            i += piece.length;
            continue;
        }
        if (std::fwrite(message + start, 1, i - start, stream) != i - start) return false;
        for (std::size_t k = 0; k < piece.length; k++)
            if (std::fprintf(stream, "\\x%02x", static_cast<unsigned char>(message[i + k])) < 0)
                return false;
        i += piece.length;
        start = i;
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
    // A new file starts without the counts of the last one.
    repeats.clear();
    Manager::startUp();
    writeLog(5, "LogManager::startUp(): successfully started.");
    return 0;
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
    if (isRepeat(message, static_cast<std::size_t>(length))) return 0;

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

void LogManager::setClock(int64_t (*now_milliseconds)()) {
    clock = now_milliseconds;
}

bool LogManager::isRepeat(const char* message, std::size_t length) const {
    flushRepeats(false);
    const uint64_t hash = hashOf(message, length);
    for (Repeat& repeat : repeats) {
        if (repeat.hash != hash || repeat.length != length) continue;
        if (++repeat.written <= TIMES_WRITTEN) return false;
        repeat.more++;
        return true;
    }
    if (repeats.size() == REPEATS_REMEMBERED) {
        writeRepeatCount(repeats.front());
        repeats.erase(repeats.begin());
    }
    repeats.push_back(
        {hash, length, logExcerpt(std::string_view(message, length)), nowMilliseconds(), 1, 0});
    return false;
}

void LogManager::flushRepeats(bool all) const {
    if (repeats.empty()) return;
    const int64_t now = nowMilliseconds();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < repeats.size(); i++) {
        if (all || now - repeats[i].since >= REPEAT_MILLISECONDS)
            writeRepeatCount(repeats[i]);
        else if (kept++ != i)
            repeats[kept - 1] = std::move(repeats[i]);
    }
    repeats.resize(kept);
}

void LogManager::writeRepeatCount(const Repeat& repeat) const {
    if (repeat.more == 0) return;
    char count[64];
    const int count_length =
        std::snprintf(count, sizeof count, " ... (%d more in the last second)", repeat.more);
    const std::string line =
        repeat.excerpt + std::string(count, static_cast<std::size_t>(count_length));
    writeLineTo(file ? file : stderr, line.data(), line.size());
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
