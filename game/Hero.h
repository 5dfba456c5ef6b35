#pragma once
// The player's ship near the bottom edge: A and D or the arrow keys move it,
// Space or the left mouse button fires (held, at the fire rate), and it
// carries at most one power-up at a time. It also
// directs the waves: it clears the field between them, counts them and
// launches each formation or boss. Its destruction ends the game with the
// game-over screen. Timing in steps.
//
// In a game for more the partners' ships are Heroes too: each flies, fires
// and takes power-ups, driven by the input its player's program sends, but
// leaves the waves to the leader, and its loss ends nothing. The ships pass
// through each other.

#include "engine/animation/ViewObject.h"
#include "engine/core/EventCollision.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/display/Music.h"
#include "engine/world/Object.h"

enum PowerUpKind {
    WIDE_SHOTS,
    RAPID_SHOTS,
    PIERCING_SHOTS,
    NO_POWERUP,
};

// Which ship a Hero is.
enum class HeroRole {
    LEADER,  // this program's player: directs the waves
    PARTNER, // the joined player's, driven by the input sent for it
};

class Hero : public zv::Object {
  public:
    // A leader plays the game music and launches the first wave at once. A
    // partner's seat (1 to MAX_PARTNERS) gives its colour and where it starts.
    explicit Hero(HeroRole role = HeroRole::LEADER, int seat = 1);
    ~Hero() override;

    // Directs the waves from now on, launching the first at once: the first
    // partner's ship on a host with no ship of its own. Such a partner's
    // ship, when lost, hands the waves on to a ship still flying, and the
    // last one's loss ends the game.
    void lead();

    int eventHandler(const zv::Event* p_e) override;

    int getWaveCount() const { return wave_count; }
    // Steps until the next wave starts; -1 while none is pending.
    int getWaveCountdown() const { return wave_countdown; }
    PowerUpKind getPowerUpKind() const { return powerup_kind; }
    int getPowerUpCountdown() const { return powerup_countdown; }
    // Shows the name of the power-up in force; the world owns it.
    const zv::ViewObject* getPowerUpLabel() const { return powerup_label; }

  private:
    void keyboard(const zv::EventKeyboard* p_keyboard);
    void mouse(const zv::EventMouse* p_mouse);
    void step();
    void move(float dx);
    void fire();
    void hit(const zv::EventCollision* p_collision);
    void newWave();
    void clearField() const;
    void endPowerUp();
    // Another ship goes on with the waves where this one left them; false
    // when none is left.
    bool handOnTheWaves() const;

    int move_slowdown = 3;
    int move_countdown = 3;
    int fire_slowdown = 20;
    int fire_countdown = 20;
    PowerUpKind powerup_kind = NO_POWERUP;
    int powerup_countdown = 0;
    zv::ViewObject* powerup_label = nullptr;
    int wave_countdown = -1;
    int wave_count = 0;
    zv::Music* music = nullptr;
    HeroRole role;
    // Whether this ship directs the waves: the leader, or a partner that leads.
    bool leads = false;
};
