#pragma once
/// \class zv::SpriteReport
/// What reading one sprite file found: every problem that keeps it from
/// loading, each at a line and column counted from 1, in the order found;
/// warnings about lines that change nothing; and the rows completed with
/// blanks because an editor took their trailing blanks away. The readers
/// fill it; the resource manager and zorvane-sprite tell it.

#include <string>
#include <string_view>
#include <vector>

namespace zv {

/// A report holds at most this many problems and warnings each; the rest are
/// only counted, so a file of a million bad rows cannot fill the memory.
constexpr int MAX_REPORTED_PROBLEMS = 100;

struct SpriteProblem {
    /// 0 for the file as a whole (one that cannot be opened).
    int line = 0;
    int column = 0;
    std::string message;
};

class SpriteReport {
  public:
    /// Records a problem; printf-style message. True while the report keeps
    /// its problems: the readers write the log's detailed lines for those.
    bool addProblem(int line, int column, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    /// Records a line the reader took no notice of.
    void addWarning(int line, int column, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    /// Notes a row completed with blanks.
    void notePadded(int line);

    bool hasProblems() const { return problem_count > 0; }
    /// Every problem found, the first MAX_REPORTED_PROBLEMS of them kept.
    int getProblemCount() const { return problem_count; }
    const std::vector<SpriteProblem>& getProblems() const { return problems; }
    int getWarningCount() const { return warning_count; }
    const std::vector<SpriteProblem>& getWarnings() const { return warnings; }
    int getPaddedRows() const { return padded_rows; }
    /// The line of the first padded row; 0 when none was.
    int getFirstPaddedLine() const { return first_padded_line; }

  private:
    std::vector<SpriteProblem> problems;
    int problem_count = 0;
    std::vector<SpriteProblem> warnings;
    int warning_count = 0;
    int padded_rows = 0;
    int first_padded_line = 0;
};

/// Text of a file made fit for a one-line message: control characters, bytes
/// that are not UTF-8 and what else isSafeToShow() refuses escaped ("\x1b"),
/// at most 60 bytes of it, whole characters, with "..." after a longer one.
std::string quoteFileText(std::string_view text);

/// "FILE:LINE:COLUMN: message", or "FILE: message" for the file as a whole:
/// the form compilers use, which editors turn into links.
std::string describeProblem(const std::string& file, const SpriteProblem& problem);

/// For the one line a player sees on standard error: the first problem as
/// describeProblem() gives it, and "; N more problems: zorvane-sprite check
/// FILE" when there are more, or the empty string.
std::string firstProblem(const std::string& file, const SpriteReport& report);
std::string moreProblems(const std::string& file, const SpriteReport& report);

} // namespace zv
