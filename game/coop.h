#pragma once
// Starfall for up to four over the network: one program hosts (--host
// PORT) and runs the game, up to MAX_PARTNERS others join (--join
// HOST:PORT) and show a mirror of it, sending their players' keys and mouse
// to the host, and others watch (--watch HOST:PORT), a mirror without a
// ship. The host's own ship leads: it directs the waves, and its loss ends
// the game for all. Each partner's ship, in a colour of its seat's, is
// driven by its player's input. Sounds and sparks happen on the host and
// are played on every side.

#include <map>
#include <string>

#include "engine/core/Vector.h"
#include "engine/display/Color.h"
// The host while this program hosts, and the sharing of effects through it.
#include "game/shareEffect.h"

namespace zv {
class ReplicationClient;
class ReplicationHost;
} // namespace zv

// How this program plays, from its command line.
struct CoopOptions {
    enum Mode { ALONE, HOST, JOIN, WATCH };
    Mode mode = ALONE;
    std::string host;
    std::string port;
    // A host with no ship of its own, and no window: the first partner's
    // ship directs the waves, any partner's P starts a game, and it is over
    // when every ship is lost.
    bool dedicated = false;
};

// Partners a host takes besides its own player.
constexpr int MAX_PARTNERS = 3;

// The name both sides greet with.
extern const char* const COOP_GAME;
// Effects that are no sound or sparks: a game started, paused, resumed,
// ended.
extern const char* const GAME_STARTED;
extern const char* const GAME_PAUSED;
extern const char* const GAME_RESUMED;
// Said by a host with no ship of its own: any player's P starts its games.
extern const char* const ANY_PLAYER_STARTS;
extern const char* const GAME_ENDED;
// The type of the line that says who is in, shown on every side.
extern const char* const ROSTER;

// The effect that tells the partner a game's final score ("final score/230"),
// shared just before GAME_ENDED.
std::string finalScoreEffect(int score);
// The score such an effect names, or -1 for any other name.
int readFinalScoreEffect(const std::string& name);

// Listens on port for a partner: the host, which the world owns, or null
// when the port cannot be had.
zv::ReplicationHost* hostGame(const std::string& port);
// Starts joining the host, or watching its game; the client's mirrors are
// made of this game's kinds.
zv::ReplicationClient* joinGame(const std::string& host, const std::string& port,
                                bool watch = false);

// The sprite label of a partner's seat (1 to MAX_PARTNERS), in its colour.
std::string partnerSprite(int seat);
// Who is in a hosted game, for every side's screen: the host's ship unless
// it has none, the partners by client number and seat, and how many watch.
// "Ships: host cyan, player 2 white. 1 watching"
std::string rosterText(bool host_ship, const std::map<int, int>& seats, int watchers);

// A burst of sparks here, and at the partner's.
void sparks(zv::Vector position, int scale, zv::Color color);
// Plays a sound or sparks effect the host shared; false for other names.
bool playSharedEffect(const std::string& name, zv::Vector position);

// "Waiting for a partner on port 9876 (192.168.1.20)": where to join.
std::string waitingText(int port);
