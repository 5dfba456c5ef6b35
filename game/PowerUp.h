#pragma once
// The pickup a destroyed enemy may drop. It falls at 0.1 cells per step
// until the hero collects it, it leaves the world or its wave ends. It does
// not know its kind: the hero draws one when it collects it.

#include "engine/core/Vector.h"
#include "engine/world/Object.h"

class PowerUp : public zv::Object {
  public:
    explicit PowerUp(zv::Vector position);

    int eventHandler(const zv::Event* p_e) override;
};
