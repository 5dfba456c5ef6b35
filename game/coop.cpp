#include "game/coop.h"

#include <charconv>

#include "engine/animation/ViewObject.h"
#include "engine/core/PlatformAddresses.h"
#include "engine/effects/addParticles.h"
#include "engine/replication/ReplicationClient.h"
#include "engine/replication/ReplicationHost.h"
#include "engine/resources/ResourceManager.h"
#include "engine/world/WorldManager.h"
#include "game/bestScore.h"
#include "game/playSound.h"

const char* const COOP_GAME = "Starfall";
const char* const GAME_STARTED = "game started";
const char* const GAME_PAUSED = "game paused";
const char* const GAME_RESUMED = "game resumed";
const char* const ANY_PLAYER_STARTS = "any player starts";
const char* const GAME_ENDED = "game ended";
const char* const ROSTER = "Roster";

namespace {

const std::string SOUND = "sound/";
const std::string SPARKS = "sparks/";
const std::string FINAL_SCORE = "final score/";
// The biggest burst the game makes: a ship's or the boss's end.
constexpr int MAX_SPARKS_SCALE = 3;

// The partners' colours by seat; the host's ship is cyan.
constexpr zv::Color SEAT_COLORS[MAX_PARTNERS] = {zv::WHITE, zv::GREEN, zv::MAGENTA};
const char* const SEAT_COLOR_NAMES[MAX_PARTNERS] = {"white", "green", "magenta"};

// Forgets itself when the world deletes it at shut-down, so that no
// destructor running later shares an effect through it.
class SessionHost : public zv::ReplicationHost {
  public:
    SessionHost() : zv::ReplicationHost(COOP_GAME, MAX_PARTNERS) {}
    ~SessionHost() override { setCoopHost(nullptr); }
};

// The partners' ships: the hero's picture in their seats' colours, on
// every side. Loaded once a program: a game for more starts once.
void loadPartnerSprites() {
    zv::ResourceManager& resources = zv::ResourceManager::getInstance();
    for (int seat = 1; seat <= MAX_PARTNERS; seat++)
        if (resources.loadSprite("sprites/hero-spr.txt", partnerSprite(seat)) == 0)
            resources.getSprite(partnerSprite(seat))->setColor(SEAT_COLORS[seat - 1]);
}

} // namespace

zv::ReplicationHost* hostGame(const std::string& port) {
    loadPartnerSprites();
    auto* p_host = new SessionHost;
    setCoopHost(p_host);
    if (p_host->listen(port) != 0) {
        zv::WorldManager::getInstance().markForDelete(p_host);
        setCoopHost(nullptr);
        return nullptr;
    }
    return p_host;
}

zv::ReplicationClient* joinGame(const std::string& host, const std::string& port, bool watch) {
    loadPartnerSprites();
    auto* p_client = new zv::ReplicationClient(COOP_GAME);
    // Score, power-up labels, who is in: text drawn by the view. The rest
    // are pictures.
    p_client->registerType("ViewObject", [] { return new zv::ViewObject; });
    p_client->registerType(ROSTER, [] { return new zv::ViewObject; });
    if (watch)
        p_client->watch(host, port);
    else
        p_client->join(host, port);
    return p_client;
}

std::string partnerSprite(int seat) {
    return "partner hero " + std::to_string(seat);
}

std::string rosterText(bool host_ship, const std::map<int, int>& seats, int watchers) {
    std::string text = host_ship ? "Ships: host cyan" : "Ships:";
    for (const auto& [client, seat] : seats) {
        if (text.back() != ':') text += ',';
        text += " player " + std::to_string(client) + " " + SEAT_COLOR_NAMES[seat - 1];
    }
    if (text.back() == ':') text += " none yet";
    if (watchers > 0) text += ". " + std::to_string(watchers) + " watching";
    return text;
}

void sparks(zv::Vector position, int scale, zv::Color color) {
    zv::addParticles(zv::SPARK_BURST, position, static_cast<float>(scale), color);
    shareEffect(SPARKS + std::to_string(scale) + "/" + std::to_string(color), position);
}

std::string finalScoreEffect(int score) {
    return FINAL_SCORE + std::to_string(score);
}

int readFinalScoreEffect(const std::string& name) {
    if (name.compare(0, FINAL_SCORE.size(), FINAL_SCORE) != 0) return -1;
    // The host's text: only what a score file could hold counts.
    return readScore(std::string_view(name).substr(FINAL_SCORE.size()));
}

bool playSharedEffect(const std::string& name, zv::Vector position) {
    if (name.compare(0, SOUND.size(), SOUND) == 0) {
        playSound(name.substr(SOUND.size()));
        return true;
    }
    if (name.compare(0, SPARKS.size(), SPARKS) != 0) return false;
    // "sparks/SCALE/COLOR", from the host: a burst the game itself could make,
    // never one big enough to swamp this side.
    const char* text = name.c_str() + SPARKS.size();
    const char* end = name.c_str() + name.size();
    int scale = 0, color = 0;
    const auto [after_scale, scale_error] = std::from_chars(text, end, scale);
    if (scale_error != std::errc() || after_scale == end || *after_scale != '/') return false;
    const auto [after_color, color_error] = std::from_chars(after_scale + 1, end, color);
    if (color_error != std::errc() || after_color != end) return false;
    if (scale < 1 || scale > MAX_SPARKS_SCALE || color < zv::BLACK || color > zv::WHITE)
        return false;
    zv::addParticles(zv::SPARK_BURST, position, static_cast<float>(scale),
                     static_cast<zv::Color>(color));
    return true;
}

std::string waitingText(int port) {
    std::string text = "Waiting for a partner on port " + std::to_string(port);
    const std::vector<std::string> addresses = zv::platform::localAddresses();
    for (std::size_t i = 0; i < addresses.size(); i++)
        text += (i == 0 ? " (" : ", ") + addresses[i];
    return addresses.empty() ? text : text + ")";
}
