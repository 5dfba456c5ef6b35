/*
 * Keeps the last score as the view object's value and the best beside it, and draws both as one
 * centred line.
 */
#include "game/Scores.h"

#include "engine/display/DisplayManager.h"
#include "engine/replay/Replay.h"
#include "engine/text/toString.h"
#include "engine/world/WorldGeometry.h"
#include "game/bestScore.h"

Scores::Scores() {
    // Not a view object of the default type: those go with a game.
    setType("Scores");
    setViewString("Last score");
    setBorder(false);
    setColor(zv::YELLOW);
    // Leaves best_file empty and best at 0, so gameEnded() saves nothing during a replay.
    if (zv::Replay::getInstance().isReplaying()) return;
    best_file = bestScorePath();
    if (!best_file.empty()) best = loadBestScore(best_file);
}

void Scores::gameEnded(int score) {
    played = true;
    setValue(score);
    // An equal score does not write the file again.
    if (score <= best) return;
    best = score;
    if (!best_file.empty()) saveBestScore(best_file, best);
}

std::string Scores::getLine() const {
    // A first game that ends with 0 still gives "Last score 0   Best score 0", because played is
    // set.
    if (!played && best == 0) return "";
    const std::string best_text = "Best score " + zv::toString(best);
    if (!played) return best_text;
    return getViewString() + " " + zv::toString(getValue()) + "   " + best_text;
}

int Scores::draw() {
    return zv::DisplayManager::getInstance().drawString(zv::viewToWorld(getPosition()), getLine(),
                                                        zv::CENTER_JUSTIFIED, getColor());
}
