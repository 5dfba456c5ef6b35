#pragma once
// The start screen: its picture in the middle of the view, with the start
// music. P starts a game and hides the screen until the game-over screen
// brings it back; Q ends the program. A Q still held from the game that
// just ended (Q gives up a game) is not taken as a quit: only a fresh press.
// Never deleted while the game runs.

#include "engine/animation/ViewObject.h"
#include "engine/display/Music.h"

class GameStart : public zv::ViewObject {
  public:
    GameStart();

    // 1 for every keyboard event, whatever its action.
    int eventHandler(const zv::Event* p_e) override;
    // Its sprite, not a view string.
    int draw() override;

    // Plays the start music again, looping, if it loaded.
    void playMusic();

  private:
    void start();

    zv::Music* music = nullptr;
    // Set when a game starts; cleared by the next press of Q.
    bool q_from_game = false;
};
