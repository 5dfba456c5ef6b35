/*
 * Places the final score and finds the score display among the world's view objects.
 */
#include "game/Points.h"

#include "engine/world/WorldManager.h"

namespace {

// Rows below the middle of the view: under the game-over picture.
const float FINAL_SCORE_ROWS_DOWN = 6;

} // namespace

int Points::eventHandler(const zv::Event* p_e) {
    return zv::ViewObject::eventHandler(p_e) ? 1 : 0;
}

void Points::showFinal() {
    setViewString("Final score");
    const zv::Box view = zv::WorldManager::getInstance().getView();
    // In a view of 80 by 24 cells this is (40, 18).
    setPosition(
        zv::Vector(view.getHorizontal() * 0.5f, view.getVertical() * 0.5f + FINAL_SCORE_ROWS_DOWN));
}

Points* findPoints() {
    // Points has no type of its own, so the cast tells it from other view objects.
    for (zv::Object* p_o : zv::WorldManager::getInstance().objectsOfType("ViewObject"))
        if (auto* p_points = dynamic_cast<Points*>(p_o)) return p_points;
    return nullptr;
}
