#pragma once
// The start screen: its picture in the middle of the view, the keys below
// it and the scores below them (Scores), with the start music. P starts a
// game and hides the screen until the game-over screen brings it back; Q
// ends the program. A Q still held from the game that just ended (Q gives
// up a game, and ends the game-over screen) is not taken as a quit: only a
// fresh press. Never deleted while the game runs.
//
// In a game for two a line below the scores tells how the partner stands.
// On the host, P starts the game for both once the partner has joined (or
// alone before). The joined side's screen says that the host starts the
// game: the screen hides when the host starts one and comes back when it
// ends or the host leaves.

#include "engine/animation/ViewObject.h"
#include "engine/display/Music.h"
#include "game/coop.h"

class Scores;

class GameStart : public zv::ViewObject {
  public:
    explicit GameStart(const CoopOptions& coop = CoopOptions());

    // 1 for every keyboard event, whatever its action.
    int eventHandler(const zv::Event* p_e) override;
    // Its sprite, then the keys of this side.
    int draw() override;

    // Plays the start music again, looping, if it loaded.
    void playMusic();
    // A game ended with this score: the screen shows again, with it.
    void gameEnded(int score);

  private:
    void start();
    void host(const std::string& port);
    void join(const std::string& host, const std::string& port);
    void hostEffect(const std::string& name, zv::Vector position);
    void hide();
    void show();
    void say(const std::string& text);

    zv::Music* music = nullptr;
    // Set when a game starts; cleared by the next press of Q.
    bool q_from_game = false;
    CoopOptions::Mode mode;
    Scores* p_scores = nullptr;
    // The partner line, while playing for two.
    zv::ViewObject* status = nullptr;
    // The joined partner's number on the host, 0 while there is none.
    int partner = 0;
    std::string waiting;
};
