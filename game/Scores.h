#pragma once
// The start screen's line of scores: "Last score 230   Best score 1200",
// the last game's and the best played on this machine (see bestScore.h).
// The last is the view object's value, part of the world's state as any
// score is. The best comes from a file that a replay neither reads nor
// writes, so it is only drawn, never hashed or written: a recording and its
// replay may differ in it, and in it only.

#include <string>

#include "engine/animation/ViewObject.h"

class Scores : public zv::ViewObject {
  public:
    // Reads the best from the player's state folder, unless a recording is
    // replayed: then it counts this program's games only.
    Scores();

    // A game ended with this score: the last, and the best if it is more
    // (kept in the file, unless replaying).
    void gameEnded(int score);
    int getBest() const { return best; }

    // The line draw() shows, without border: "Last score 230   Best score
    // 1200", only the best before the first game, nothing without either.
    std::string getLine() const;
    int draw() override;

  private:
    // Where the best is kept; empty when it is not (a replay, no state folder).
    std::string best_file;
    int best = 0;
    bool played = false;
};
