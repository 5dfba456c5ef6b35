#pragma once
// A partner's P on a host with no ship of its own (--dedicated): one for
// each partner, under that partner's control, it starts the game when the
// start screen shows. It hears nothing else of the partner's keys: their Q
// quits only their own program. Invisible, never collides, not mirrored;
// it leaves with its partner.

#include "engine/world/Object.h"

class GameStart;

class StartKey : public zv::Object {
  public:
    explicit StartKey(GameStart* p_start);
    int eventHandler(const zv::Event* p_e) override;

  private:
    GameStart* p_start;
};
