#include "game/GameStart.h"

#include "engine/core/GameManager.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/replication/ReplicationClient.h"
#include "engine/replication/ReplicationHost.h"
#include "engine/resources/ResourceManager.h"
#include "engine/world/WorldGeometry.h"
#include "game/Hero.h"
#include "game/Pause.h"
#include "game/Points.h"
#include "game/Scores.h"
#include "game/StartKey.h"

namespace {

// The keys, on the two rows the picture leaves free at its foot: what
// starts the game, then what plays it.
const char* const START_KEYS = "P  play          Q  quit";
const char* const JOINED_START_KEYS = "The host starts the game          Q  quit";
const char* const ANY_PLAYER_START_KEYS = "P  play (any player)          Q  quit";
const char* const PLAY_KEYS =
    "A D or arrows  move    Space or left button  fire    P or Esc  pause";
// The host pauses a game for more.
const char* const JOINED_PLAY_KEYS = "A D or arrows  move    Space or left button  fire";
const char* const WATCHING_KEYS = "You watch: no ship of your own";
// Rows below the picture's middle: its foot, and the scores under it.
const float KEY_ROWS_DOWN = 6;
const float SCORE_ROWS_DOWN = 9;

} // namespace

GameStart::GameStart(const CoopOptions& coop) : mode(coop.mode), dedicated(coop.dedicated) {
    setType("GameStart");
    setSprite("gamestart");
    setLocation(zv::CENTER_CENTER);
    registerInterest(zv::KEYBOARD_EVENT);
    music = zv::ResourceManager::getInstance().getMusic("start music");
    playMusic();
    p_scores = new Scores;
    p_scores->setPosition(getPosition() + zv::Vector(0, SCORE_ROWS_DOWN));
    if (mode == CoopOptions::HOST) host(coop.port);
    if (mode == CoopOptions::JOIN || mode == CoopOptions::WATCH)
        join(coop.host, coop.port, mode == CoopOptions::WATCH);
}

int GameStart::eventHandler(const zv::Event* p_e) {
    if (p_e->getType() != zv::KEYBOARD_EVENT) return 0;
    const auto* p_keyboard = static_cast<const zv::EventKeyboard*>(p_e);
    switch (p_keyboard->getKey()) {
    case zv::Keyboard::P:
        if (mode == CoopOptions::ALONE || mode == CoopOptions::HOST) start();
        break;
    case zv::Keyboard::Q:
        // Held or released, a Q from before the screen came back gave up
        // the game; only a new press quits.
        if (p_keyboard->getKeyboardAction() == zv::KEY_PRESSED) q_from_game = false;
        if (!q_from_game) zv::GameManager::getInstance().setGameOver(true);
        break;
    default:
        break;
    }
    return 1;
}

int GameStart::draw() {
    int result = zv::Object::draw();
    const bool joined = mode == CoopOptions::JOIN || mode == CoopOptions::WATCH;
    const char* const play_keys = mode == CoopOptions::WATCH ? WATCHING_KEYS
                                  : joined                   ? JOINED_PLAY_KEYS
                                                             : PLAY_KEYS;
    const zv::Vector foot = zv::viewToWorld(getPosition()) + zv::Vector(0, KEY_ROWS_DOWN);
    const zv::DisplayManager& display = zv::DisplayManager::getInstance();
    const char* const start_keys = !joined     ? START_KEYS
                                   : dedicated ? ANY_PLAYER_START_KEYS
                                               : JOINED_START_KEYS;
    result += display.drawString(foot, start_keys, zv::CENTER_JUSTIFIED, zv::YELLOW);
    result +=
        display.drawString(foot + zv::Vector(0, 1), play_keys, zv::CENTER_JUSTIFIED, zv::YELLOW);
    return result;
}

void GameStart::playMusic() {
    if (music) music->play(true);
}

void GameStart::gameEnded(int score) {
    p_scores->gameEnded(score);
    show();
}

void GameStart::start() {
    if (!dedicated) new Hero;
    Points* p_points = new Points;
    p_points->setLocation(zv::TOP_LEFT);
    p_points->setViewString("Points");
    p_points->setColor(zv::YELLOW);
    p_points->setValue(0);
    for (const auto& [client, seat] : seats) {
        auto* p_partner = new Hero(HeroRole::PARTNER, seat);
        coopHost()->setControlledBy(p_partner, client);
        // With no ship of the host's, the first partner's leads.
        if (dedicated && client == seats.begin()->first) p_partner->lead();
    }
    if (coopHost()) shareEffect(GAME_STARTED);
    hide();
}

void GameStart::hide() {
    if (music) music->pause();
    // Hidden and deaf until the game-over screen: a held P starts one game.
    // A watcher's screen only hides: its Q still quits.
    if (mode == CoopOptions::WATCH)
        setVisible(false);
    else
        setActive(false);
    p_scores->setActive(false);
    if (status) status->setActive(false);
    // Made after the key that started the game has gone round: that P
    // must not pause it too.
    if (!findPause()) {
        auto* p_pause = new Pause(mode == CoopOptions::JOIN || mode == CoopOptions::WATCH
                                      ? Pause::Control::HOST
                                      : Pause::Control::KEYS);
        if (zv::ReplicationHost* p_host = coopHost()) p_host->setReplicated(p_pause, false);
    }
    q_from_game = true;
}

void GameStart::show() {
    endPause();
    setActive(true);
    setVisible(true);
    p_scores->setActive(true);
    if (status) status->setActive(true);
    playMusic();
}

void GameStart::say(const std::string& text) {
    // The line is made on first use, so in a game for one it stays null, which hiding and showing
    // check for.
    if (!status) {
        status = new zv::ViewObject;
        // Not a view object of the default type: those go with a game.
        status->setType("PartnerLine");
        status->setLocation(zv::BOTTOM_CENTER);
        status->setDrawValue(false);
        status->setBorder(false);
        status->setColor(zv::CYAN);
        status->setActive(isActive());
    }
    status->setViewString(text);
}

void GameStart::host(const std::string& port) {
    zv::ReplicationHost* p_host = hostGame(port);
    if (!p_host) {
        say("Cannot wait for a partner on port " + port + ": see the log");
        return;
    }
    // The start screen and its lines are each side's own, as is the pause
    // sign made with each game.
    p_host->setReplicated(this, false);
    p_host->setReplicated(p_scores, false);
    waiting = waitingText(p_host->getPort());
    say(waiting);
    p_host->setReplicated(status, false);
    roster = new zv::ViewObject;
    roster->setType(ROSTER);
    roster->setLocation(zv::TOP_CENTER);
    roster->setDrawValue(false);
    roster->setBorder(false);
    roster->setColor(zv::CYAN);
    showRoster();
    p_host->setJoinHandler([this](int client) {
        // The host takes no more partners than it has seats.
        seats[client] = freeSeat();
        showRoster();
        say("Player " + std::to_string(client) + " has joined: P starts the game for all");
        if (dedicated) {
            auto* p_key = new StartKey(this);
            coopHost()->setReplicated(p_key, false);
            coopHost()->setControlledBy(p_key, client);
            shareEffect(ANY_PLAYER_STARTS);
        }
        // Joined during a game: the partner watches it, and flies in the next.
        if (!isActive()) shareEffect(GAME_STARTED);
        if (zv::GameManager::getInstance().isPaused()) shareEffect(GAME_PAUSED);
    });
    p_host->setLeaveHandler([this](int client) {
        seats.erase(client);
        showRoster();
        say("Player " + std::to_string(client) + " left. " + waiting);
    });
    p_host->setWatchHandler([this](int count) {
        watchers = count;
        showRoster();
        // A watcher who comes during a game sees it at once.
        if (!isActive()) shareEffect(GAME_STARTED);
        if (zv::GameManager::getInstance().isPaused()) shareEffect(GAME_PAUSED);
    });
}

void GameStart::sayJoined(int number) {
    player = number;
    say("Joined as player " + std::to_string(player) + ": " +
        (dedicated ? "any player's P starts the game" : "the host starts the game"));
}

int GameStart::freeSeat() const {
    for (int seat = 1; seat <= MAX_PARTNERS; seat++) {
        bool taken = false;
        for (const auto& entry : seats)
            taken = taken || entry.second == seat;
        if (!taken) return seat;
    }
    return 0;
}

void GameStart::showRoster() {
    roster->setViewString(rosterText(!dedicated, seats, watchers));
}

void GameStart::join(const std::string& host, const std::string& port, bool watch) {
    say((watch ? "Watching " : "Joining ") + host + ":" + port + " ...");
    zv::ReplicationClient* p_client = joinGame(host, port, watch);
    p_client->setStateHandler([this, p_client, watch](zv::ReplicationClient::State state) {
        switch (state) {
        case zv::ReplicationClient::JOINED:
            if (watch)
                say("Watching: the host starts the game. Q quits");
            else
                sayJoined(p_client->getNumber());
            break;
        case zv::ReplicationClient::REFUSED:
            say("The host refused: " + p_client->getReason() + ". Q quits");
            break;
        case zv::ReplicationClient::FAILED:
            say("Cannot join: " + p_client->getReason() + ". Q quits");
            break;
        case zv::ReplicationClient::HOST_LEFT:
            say("The host has left the game. Q quits");
            show();
            break;
        default:
            break;
        }
    });
    p_client->setEffectHandler(
        [this](const std::string& name, zv::Vector position) { hostEffect(name, position); });
}

void GameStart::hostEffect(const std::string& name, zv::Vector position) {
    if (name == GAME_STARTED) {
        hide();
    } else if (name == ANY_PLAYER_STARTS) {
        dedicated = true;
        sayJoined(player);
    } else if (name == GAME_PAUSED || name == GAME_RESUMED) {
        if (Pause* p_pause = findPause()) p_pause->set(name == GAME_PAUSED);
    } else if (name == GAME_ENDED) {
        show();
    } else if (const int score = readFinalScoreEffect(name); score >= 0) {
        p_scores->gameEnded(score);
    } else {
        playSharedEffect(name, position);
    }
}
