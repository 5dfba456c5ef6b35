#pragma once
// The start screen: its picture in the middle of the view, the keys below
// it and the scores below them (Scores), with the start music. P starts a
// game and hides the screen until the game-over screen brings it back; Q
// ends the program. A Q still held from the game that just ended (Q gives
// up a game, and ends the game-over screen) is not taken as a quit: only a
// fresh press. Never deleted while the game runs.
//
// In a game for more a line below the scores tells how this side stands,
// and one at the top, the host's and shown on every side, who is in. On the
// host, P starts the game for all who have joined (or alone before). A
// joined or watching side's screen says that the host starts the game: the
// screen hides when the host starts one and comes back when it ends or the
// host leaves. A watcher's Q, which moves no ship, quits during a game too.

#include <map>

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
    // Starts a game: this side's P, or a partner's on a host with no ship.
    void start();

  private:
    void host(const std::string& port);
    void join(const std::string& host, const std::string& port, bool watch);
    void hostEffect(const std::string& name, zv::Vector position);
    // The lowest seat no partner has; 0 when all are taken.
    int freeSeat() const;
    void showRoster();
    // The line of a joined side, which is player number.
    void sayJoined(int number);
    void hide();
    void show();
    void say(const std::string& text);

    zv::Music* music = nullptr;
    // Set when a game starts; cleared by the next press of Q.
    bool q_from_game = false;
    CoopOptions::Mode mode;
    // A host with no ship of its own; on a joined side, that it has one.
    bool dedicated = false;
    // This joined side's number on the host.
    int player = 0;
    Scores* p_scores = nullptr;
    // The partner line, while playing for two.
    zv::ViewObject* status = nullptr;
    // On the host: the joined partners' seats by client number, the line
    // that says who is in, and how many watch.
    std::map<int, int> seats;
    zv::ViewObject* roster = nullptr;
    int watchers = 0;
    std::string waiting;
};
