/*
 * Turns whatever nonzero answer the view object gives, negative included, into 1.
 */
#include "game/Points.h"

int Points::eventHandler(const zv::Event* p_e) {
    return zv::ViewObject::eventHandler(p_e) ? 1 : 0;
}
