#include "game/GameStart.h"

#include "engine/core/GameManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/replication/ReplicationClient.h"
#include "engine/replication/ReplicationHost.h"
#include "engine/resources/ResourceManager.h"
#include "game/Hero.h"
#include "game/Points.h"

GameStart::GameStart(const CoopOptions& coop) : mode(coop.mode) {
    setType("GameStart");
    setSprite("gamestart");
    setLocation(zv::CENTER_CENTER);
    registerInterest(zv::KEYBOARD_EVENT);
    music = zv::ResourceManager::getInstance().getMusic("start music");
    playMusic();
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
    return zv::Object::draw();
}

void GameStart::playMusic() {
    if (music) music->play(true);
}

void GameStart::start() {
    new Hero;
    Points* p_points = new Points;
    p_points->setLocation(zv::TOP_LEFT);
    p_points->setViewString("Points");
    p_points->setColor(zv::YELLOW);
    p_points->setValue(0);
    for (const auto& [client, seat] : seats)
        coopHost()->setControlledBy(new Hero(HeroRole::PARTNER, seat), client);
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
    if (status) status->setActive(false);
    q_from_game = true;
}

void GameStart::show() {
    setActive(true);
    setVisible(true);
    if (status) status->setActive(true);
    playMusic();
}

void GameStart::say(const std::string& text) {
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
    // The start screen and its line are each side's own.
    p_host->setReplicated(this, false);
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
        // Joined during a game: the partner watches it, and flies in the next.
        if (!isActive()) shareEffect(GAME_STARTED);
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
    });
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
    roster->setViewString(rosterText(seats, watchers));
}

void GameStart::join(const std::string& host, const std::string& port, bool watch) {
    say((watch ? "Watching " : "Joining ") + host + ":" + port + " ...");
    zv::ReplicationClient* p_client = joinGame(host, port, watch);
    p_client->setStateHandler([this, p_client, watch](zv::ReplicationClient::State state) {
        switch (state) {
        case zv::ReplicationClient::JOINED:
            if (watch)
                say("Watching: the host's P starts the game. Q quits");
            else
                say("Joined as player " + std::to_string(p_client->getNumber()) +
                    ": the host's P starts the game");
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
    p_client->setEffectHandler([this](const std::string& name, zv::Vector position) {
        if (name == GAME_STARTED)
            hide();
        else if (name == GAME_ENDED)
            show();
        else
            playSharedEffect(name, position);
    });
}
