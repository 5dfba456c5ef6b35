/*
 * Reads each named file with the reader for its kind, prints what that reader reports and adds the
 * counts to one tally shared by the whole run. The tally alone decides the end: with a problem in
 * any file the exit code is 1 and no summary follows, otherwise a single line sums up the files,
 * warnings and padded rows. Warnings do not change the exit code.
 */
#include "tools/zorvane-sprite/SpriteCheck.h"

#include <algorithm>

#include "engine/resources/detail/SpriteFile.h"
#include "engine/resources/detail/XpFile.h"
#include "tools/zorvane-sprite/SpriteSource.h"

namespace zv::tool {

namespace {

// What all the files held, for the summary.
struct Tally {
    int problems = 0;
    int warnings = 0;
    int padded_rows = 0;
};

// In file order: a reader finds some problems only after reading further.
std::vector<SpriteProblem> inFileOrder(std::vector<SpriteProblem> problems) {
    std::stable_sort(problems.begin(), problems.end(),
                     [](const SpriteProblem& a, const SpriteProblem& b) {
                         // Problems at the same line and column keep the reader's order, because
                         // the sort is stable.
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return problems;
}

void checkSpriteFile(const std::string& file, std::ostream& out, Tally& tally) {
    SpriteReport report;
    readSpriteFile(file, report);
    for (const SpriteProblem& problem : inFileOrder(report.getProblems()))
        out << describeProblem(file, problem) << '\n';
    // The report can count more problems than it lists: 25 counted and 20 listed print "5 more
    // problems".
    const int unlisted = report.getProblemCount() - static_cast<int>(report.getProblems().size());
    if (unlisted > 0) out << file << ": " << unlisted << " more problems\n";
    // Taken by value, so the prefix goes on a copy and the report keeps its own text.
    for (SpriteProblem warning : report.getWarnings()) {
        warning.message = "warning: " + warning.message;
        out << describeProblem(file, warning) << '\n';
    }
    tally.problems += report.getProblemCount();
    tally.warnings += report.getWarningCount();
    tally.padded_rows += report.getPaddedRows();
}

void checkXpFile(const std::string& file, std::ostream& out, Tally& tally) {
    XpPicture picture;
    std::string error;
    if (readXpFile(file, picture, error)) return;
    // The picture reader gives one message without line or column, so a bad picture counts as one
    // problem.
    out << file << ": " << error << '\n';
    tally.problems++;
}

std::string counted(int count, const char* one, const char* more) {
    return std::to_string(count) + " " + (count == 1 ? one : more);
}

} // namespace

int checkSprites(const std::vector<std::string>& files, std::ostream& out) {
    Tally tally;
    for (const std::string& file : files) {
        if (isXpFile(file))
            checkXpFile(file, out, tally);
        else
            checkSpriteFile(file, out, tally);
    }
    if (tally.problems > 0) return 1;
    out << "zorvane-sprite: " << counted(static_cast<int>(files.size()), "file", "files")
        << " checked, no problems";
    if (tally.warnings > 0) out << ", " << counted(tally.warnings, "warning", "warnings");
    if (tally.padded_rows > 0)
        out << ", " << counted(tally.padded_rows, "short row", "short rows")
            << " completed with blanks";
    out << '\n';
    return 0;
}

} // namespace zv::tool
