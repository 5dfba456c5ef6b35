#pragma once
// The start screen: its picture in the middle of the view, with the start
// music. P starts a game and hides the screen until the game-over screen
// brings it back; Q ends the program. A Q still held from the game that
// just ended (Q gives up a game) is not taken as a quit: only a fresh press.
// Never deleted while the game runs.
//
// In a game for two a line below the picture tells how the partner stands.
// On the host, P starts the game for both once the partner has joined (or
// alone before). On the joined side P does nothing: the screen hides when
// the host starts a game and comes back when it ends or the host leaves.

#include "engine/animation/ViewObject.h"
#include "engine/display/Music.h"
#include "game/coop.h"

namespace zv {
class ReplicationClient;
} // namespace zv

class GameStart : public zv::ViewObject {
  public:
    explicit GameStart(const CoopOptions& coop = CoopOptions());

    // 1 for every keyboard event, whatever its action.
    int eventHandler(const zv::Event* p_e) override;
    // Its sprite, not a view string.
    int draw() override;

    // Plays the start music again, looping, if it loaded.
    void playMusic();
    // Shows the screen again after a game, with its music and partner line.
    void show();

  private:
    void start();
    void host(const std::string& port);
    void join(const std::string& host, const std::string& port);
    void hide();
    void say(const std::string& text);

    zv::Music* music = nullptr;
    // Set when a game starts; cleared by the next press of Q.
    bool q_from_game = false;
    CoopOptions::Mode mode;
    // The partner line, while playing for two.
    zv::ViewObject* status = nullptr;
    // The joined partner's number on the host, 0 while there is none.
    int partner = 0;
    std::string waiting;
};
