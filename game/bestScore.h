#pragma once
// The best score of Starfall on this machine, kept between runs in the
// player's state folder: $XDG_STATE_HOME/zorvane/starfall-best-score.txt
// (~/.local/state/zorvane/... when XDG_STATE_HOME is unset, empty or
// relative), beside the installed game's log, also when the game runs from
// its build tree. The file holds the score in decimal digits and a newline.

#include <string>
#include <string_view>

// Where the best score is kept; empty when there is no state folder (no
// absolute HOME either).
std::string bestScorePath();

// The score the file holds, or 0: no file yet, or one that holds no score,
// which is ignored with a warning in the log.
int loadBestScore(const std::string& path);

// Writes the score to a file of its own beside path, then renames it over
// path: a program that stops mid-write leaves the old best as it was. 0, or
// -1 with a warning in the log.
int saveBestScore(const std::string& path, int score);

// The score in a best-score file's text: decimal digits within int's range,
// then at most a newline. -1 for any other text.
int readScore(std::string_view text);
