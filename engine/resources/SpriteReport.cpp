/*
 * Collects what is wrong with a sprite file and turns it into text for the log and the terminal.
 * Problems and warnings share one path: the message is formatted, then record() stores it while
 * the list has room and counts it regardless. The describing functions read the finished report,
 * so they can state a total larger than the list kept.
 */
#include "engine/resources/SpriteReport.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <utility>

#include "engine/text/utf8.h"

namespace zv {

namespace {

std::string formatMessage(const char* format, va_list args) {
    char text[512];
    // Cuts a longer message to 511 bytes and the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    return text;
}

// Keeps the entry while there is room, and says so; counts it either way.
bool record(std::vector<SpriteProblem>& list, int& count, SpriteProblem problem) {
    count++;
    if (static_cast<int>(list.size()) == MAX_REPORTED_PROBLEMS) return false;
    list.push_back(std::move(problem));
    return true;
}

} // namespace

std::string quoteFileText(std::string_view text) {
    constexpr std::size_t MOST = 60;
    std::string quoted;
    std::size_t at = 0;
    // Whole characters only: the limit never splits one.
    while (at < text.size()) {
        const Utf8Char read = readUtf8(text.substr(at));
        // The limit counts bytes of the source, not of the result: after 59 bytes a character of
        // two is left out, while 60 escaped bytes grow to 240 characters.
        if (at + read.length > MOST) break;
        if (read.fault == Utf8Fault::NONE && isSafeToShow(read.code)) {
            quoted.append(text.substr(at, read.length));
        } else {
            for (std::size_t i = 0; i < read.length; i++) {
                // Room for the backslash, the x, two digits and the terminator. The unsigned cast
                // keeps a byte such as 0xff from widening to ffffffff.
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02x",
                              static_cast<unsigned char>(text[at + i]));
                quoted += escaped;
            }
        }
        at += read.length;
    }
    if (at < text.size()) quoted += "...";
    return quoted;
}

bool SpriteReport::addProblem(int line, int column, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool kept = record(problems, problem_count, {line, column, formatMessage(format, args)});
    va_end(args);
    return kept;
}

void SpriteReport::addWarning(int line, int column, const char* format, ...) {
    va_list args;
    va_start(args, format);
    record(warnings, warning_count, {line, column, formatMessage(format, args)});
    va_end(args);
}

void SpriteReport::notePadded(int line) {
    if (padded_rows == 0) first_padded_line = line;
    padded_rows++;
}

std::string describeProblem(const std::string& file, const SpriteProblem& problem) {
    if (problem.line == 0) return file + ": " + problem.message;
    return file + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": " +
           problem.message;
}

std::string firstProblem(const std::string& file, const SpriteReport& report) {
    if (report.getProblems().empty()) return file + ": not loaded";
    return describeProblem(file, report.getProblems().front());
}

std::string moreProblems(const std::string& file, const SpriteReport& report) {
    // Uses the full count, not the list's size: 3 problems give "2 more problems", as
    // firstProblem() has named one.
    const int more = report.getProblemCount() - 1;
    if (more <= 0) return "";
    return "; " + std::to_string(more) + (more == 1 ? " more problem" : " more problems") +
           ": zorvane-sprite check " + file;
}

} // namespace zv
