#pragma once
// Starfall for two over the network: one program hosts (--host PORT) and
// runs the game, the other joins (--join HOST:PORT) and shows a mirror of
// it, sending its player's keys and mouse to the host. The host's own ship
// leads: it directs the waves, and its loss ends the game for both. The
// partner's ship, in another colour, is driven by the joined player's input.
// Sounds and sparks happen on the host and are played on both sides.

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
    enum Mode { ALONE, HOST, JOIN };
    Mode mode = ALONE;
    std::string host;
    std::string port;
};

// The name both sides greet with.
extern const char* const COOP_GAME;
// Effects that are no sound or sparks: a game started, paused, resumed,
// ended.
extern const char* const GAME_STARTED;
extern const char* const GAME_PAUSED;
extern const char* const GAME_RESUMED;
extern const char* const GAME_ENDED;

// The effect that tells the partner a game's final score ("final score/230"),
// shared just before GAME_ENDED.
std::string finalScoreEffect(int score);
// The score such an effect names, or -1 for any other name.
int readFinalScoreEffect(const std::string& name);

// Listens on port for a partner: the host, which the world owns, or null
// when the port cannot be had.
zv::ReplicationHost* hostGame(const std::string& port);
// Starts joining the host; the client's mirrors are made of this game's kinds.
zv::ReplicationClient* joinGame(const std::string& host, const std::string& port);

// A burst of sparks here, and at the partner's.
void sparks(zv::Vector position, int scale, zv::Color color);
// Plays a sound or sparks effect the host shared; false for other names.
bool playSharedEffect(const std::string& name, zv::Vector position);

// "Waiting for a partner on port 9876 (192.168.1.20)": where to join.
std::string waitingText(int port);
