/*
 * Two events drive everything here. A network event keeps the clients list in line with the
 * sockets and passes incoming bytes through take() to greet() or play(). The event after each
 * world update runs step(), which closes overdue connections, gathers the changes once and sends
 * each playing client either the delta or the whole world. A socket index is valid only while
 * clients and the NetworkManager's connections stand in the same order. Clients to be turned away
 * are only marked CLOSING, and closeOverdue() closes them in a later step.
 */
#include "engine/replication/ReplicationHost.h"

#include <algorithm>

#include "engine/core/EventAfterUpdate.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/net/EventNetwork.h"
#include "engine/net/NetworkManager.h"
#include "engine/replication/detail/Deflater.h"
#include "engine/text/Config.h"
#include "engine/text/ItemReader.h"
#include "engine/text/KeyValueList.h"
#include "engine/text/attributeText.h"
#include "engine/world/WorldManager.h"

namespace zv {

namespace {

// Key codes run from the engine's own to those of unmapped window keys.
constexpr int MAX_KEY_CODE = 1000;

// Fills the event only after every check has passed. The ranges are tested on the plain integers
// before the casts, so no value outside them becomes an enum: key 1000 passes, key 1001 or -1 does
// not.
bool readKeyboard(const ItemReader& in, EventKeyboard& event) {
    int action = 0;
    int key = 0;
    if (!in.integer("action", action) || !in.integer("key", key)) return false;
    if (action < KEY_PRESSED || action > KEY_HELD || key < 0 || key > MAX_KEY_CODE) return false;
    event.setKeyboardAction(static_cast<KeyboardAction>(action));
    event.setKey(static_cast<Keyboard::Key>(key));
    return true;
}

bool readMouse(const ItemReader& in, EventMouse& event) {
    int action = 0;
    int button = 0;
    float x = 0;
    float y = 0;
    if (!in.integer("action", action) || !in.integer("button", button) || !in.number("x", x) ||
        !in.number("y", y))
        return false;
    // UNDEFINED_MOUSE_BUTTON is the lower bound, so a mouse event that names no button still
    // passes.
    if (action < CLICKED || action > MOVED || button < Mouse::UNDEFINED_MOUSE_BUTTON ||
        button > Mouse::MIDDLE)
        return false;
    event.setMouseAction(static_cast<MouseAction>(action));
    event.setMouseButton(static_cast<MouseButton>(button));
    event.setMousePosition(Vector(x, y));
    return true;
}

} // namespace

ReplicationHost::Client::Client(int number, int since) : number(number), since(since) {
}

ReplicationHost::ReplicationHost(std::string game, int max_clients)
    : game(std::move(game)), max_clients(max_clients) {
    setType("ReplicationHost");
    setSolidness(SPECTRAL);
    // A pause holds the game, not the session: the clients still hear of it.
    setPausable(false);
    setVisible(false);
    // Sent once the world's update has made the step final: a client sees
    // a step's changes in the step that made them.
    registerInterest(AFTER_UPDATE_EVENT);
    registerInterest(NETWORK_EVENT);
}

// Only PLAYING clients are told: one that is still GREETING has no stream yet, and sendDeflated()
// uses the stream without a check.
ReplicationHost::~ReplicationHost() {
    // Said now, the clients need not wait for a silence to know.
    const std::string bye = "kind:bye,\n";
    for (int i = 0; i < static_cast<int>(clients.size()); i++)
        if (clients[i].state == ClientState::PLAYING) sendDeflated(i, bye);
}

// The socket limit is set before the server starts. With 2 players and 4 watchers allowed it comes
// to 2 + 4 + 8 + 1 = 15.
int ReplicationHost::listen(std::string port, std::string address) {
    NetworkManager& network = NetworkManager::getInstance();
    // The players, the watchers, the pool of those greeting, and one more:
    // a newcomer is always accepted, and then the longest waiting makes room.
    network.setMaxSockets(max_clients + Config::getInstance().getMaxWatchers() + GREETING_POOL + 1);
    return network.setServer(port, address);
}

int ReplicationHost::getPort() const {
    return NetworkManager::getInstance().getServerPort();
}

std::vector<int> ReplicationHost::getClients() const {
    std::vector<int> numbers;
    for (const Client& client : clients)
        if (client.state == ClientState::PLAYING && !client.watching)
            numbers.push_back(client.number);
    return numbers;
}

int ReplicationHost::getWatcherCount() const {
    return countPlaying(true);
}

// Counts PLAYING clients only, so one that is GREETING or already CLOSING takes up no player's or
// watcher's place.
int ReplicationHost::countPlaying(bool watching) const {
    return static_cast<int>(std::count_if(clients.begin(), clients.end(), [&](const Client& c) {
        return c.state == ClientState::PLAYING && c.watching == watching;
    }));
}

void ReplicationHost::setJoinHandler(std::function<void(int)> handler) {
    on_join = std::move(handler);
}

void ReplicationHost::setLeaveHandler(std::function<void(int)> handler) {
    on_leave = std::move(handler);
}

void ReplicationHost::setWatchHandler(std::function<void(int)> handler) {
    on_watch = std::move(handler);
}

// Takes effect in the next step through collectChanges(). An object opted out after clients got
// its mirror is no longer seen there, so it is sent as a DELETE and loses its controller; opted in
// again, it is sent as a CREATE.
void ReplicationHost::setReplicated(const Object* p_o, bool replicated) {
    if (replicated)
        opted_out.erase(p_o->getId());
    else
        opted_out.insert(p_o->getId());
}

// An object has one controller at most, as a new number replaces the old one, while a client may
// control many objects. Client numbers start at 1, which leaves 0 free to mean nobody.
void ReplicationHost::setControlledBy(const Object* p_o, int client) {
    if (client == 0)
        controller.erase(p_o->getId());
    else
        controller[p_o->getId()] = client;
}

// The record waits in effects until the next step, which copies it into the delta and into a whole
// world built then. It carries id 0 because it belongs to no object. A client passed over in that
// step for its backlog never gets it.
void ReplicationHost::sendEffect(const std::string& name, Vector position) {
    std::string text;
    appendText(text, "name", name);
    appendFloat(text, "x", position.getX());
    appendFloat(text, "y", position.getY());
    effects.add(RecordOp::EFFECT, 0, text);
}

int ReplicationHost::eventHandler(const Event* p_e) {
    if (p_e->getType() == AFTER_UPDATE_EVENT) {
        step(static_cast<const EventAfterUpdate*>(p_e)->getStepCount());
        return 1;
    }
    if (p_e->getType() == NETWORK_EVENT) {
        network(static_cast<const EventNetwork*>(p_e));
        return 1;
    }
    return 0;
}

void ReplicationHost::step(int step_count) {
    // Counted up before anything else: wholeWorld() compares this number with that of its last
    // build, and the deadlines are measured against it.
    steps++;
    closeOverdue();
    delta.reset("kind:delta,step:" + std::to_string(step_count) + ",");
    // Runs even when nobody is connected, because known has to follow the world from step to step.
    collectChanges();
    delta.addRecordsOf(effects);
    NetworkManager& network = NetworkManager::getInstance();
    const int max_backlog = Config::getInstance().getMaxBacklog();
    last_step_bytes = 0;
    for (int i = 0; i < static_cast<int>(clients.size()); i++) {
        Client& client = clients[i];
        if (client.state != ClientState::PLAYING) continue;
        if (network.getQueuedBytes(i) > max_backlog) {
            // Changes on top of a backlog only lengthen it: the whole world
            // replaces them all once the queue has drained.
            client.needs_world = true;
            continue;
        }
        const bool whole = client.needs_world;
        // Lowered before sending, because sendBody() raises it again when the send fails; lowered
        // afterwards, that failure would be forgotten.
        client.needs_world = false;
        // A client gets one or the other, since the whole world already holds this step's changes
        // and effects. A step without changes still sends the delta's head.
        sendTo(i, whole ? wholeWorld(step_count) : delta);
    }
    // Emptied only after the loop, as wholeWorld() may copy the effects while clients are being
    // served.
    effects.reset("");
}

// Compares this step's walk with the ids known from the last one. With known {3, 5} and a walk
// that meets 5 and 7, object 7 is sent as CREATE, 5 as CHANGE if it was modified, and 3, never
// seen, as DELETE; known ends as {5, 7}.
void ReplicationHost::collectChanges() {
    seen.clear();
    for (Object* p_o : WorldManager::getInstance().getAllObjects(true)) {
        if (!isReplicated(p_o)) continue;
        const int id = p_o->getId();
        seen.insert(id);
        // The insert does two things: it tells whether the id is new, and it adds it to known, so
        // the object counts as mirrored from here on.
        if (known.insert(id).second)
            delta.add(RecordOp::CREATE, id, p_o->serialize("ALL"));
        else if (p_o->isModified())
            delta.add(RecordOp::CHANGE, id, p_o->serialize(""));
    }
    for (int id : known) {
        if (seen.count(id) != 0) continue;
        delta.add(RecordOp::DELETE, id);
        controller.erase(id);
    }
    // seen now holds exactly the replicated ids of this step. The old set it receives in exchange
    // is cleared at the next call.
    known.swap(seen);
}

// Returns the shared member, so several clients that need the world in one step cost one build.
// The reference holds good until a later step rebuilds it.
const ReplicationMessage& ReplicationHost::wholeWorld(int step_count) {
    // Keyed on the host's own count: the loop's starts again at each run().
    if (world_steps == steps) return world;
    world.reset("kind:world,step:" + std::to_string(step_count) + ",");
    for (Object* p_o : WorldManager::getInstance().getAllObjects(true))
        if (isReplicated(p_o)) world.add(RecordOp::CREATE, p_o->getId(), p_o->serialize("ALL"));
    world.addRecordsOf(effects);
    world_steps = steps;
    return world;
}

bool ReplicationHost::isReplicated(const Object* p_o) const {
    // Particles share id 0: they are local effects everywhere.
    return p_o != this && p_o->getId() != 0 && opted_out.count(p_o->getId()) == 0;
}

void ReplicationHost::sendTo(int sock_index, const ReplicationMessage& message) {
    if (static_cast<std::size_t>(message.getSize()) <= MAX_HOST_MESSAGE) {
        sendBody(sock_index, message.getText());
        return;
    }
    // After a lost part the rest would mislead: a whole world's last part
    // drops every mirror the lost one named.
    for (const std::string& part : message.split(MAX_HOST_MESSAGE))
        if (!sendBody(sock_index, part)) return;
}

bool ReplicationHost::sendBody(int sock_index, const std::string& body) {
    if (sendDeflated(sock_index, body) != 0) {
        // What was lost is made good by the whole world.
        clients[sock_index].needs_world = true;
        return false;
    }
    // deflated still holds what sendDeflated() made of this body, so the count is of compressed
    // bytes and headers, not of text, and failed sends are left out.
    last_step_bytes += static_cast<int>(deflated.size()) + MESSAGE_HEADER_BYTES;
    return true;
}

// The client must have been welcomed, as greet() makes the stream. deflated is scratch space that
// each call overwrites.
int ReplicationHost::sendDeflated(int sock_index, const std::string& body) {
    clients[sock_index].stream->deflate(body, deflated);
    return NetworkManager::getInstance().send(sock_index, deflated.data(),
                                              static_cast<int>(deflated.size()));
}

void ReplicationHost::network(const EventNetwork* p_net) {
    const int index = p_net->getSocketIndex();
    switch (p_net->getLabel()) {
    case ACCEPT:
        // Inserting at the socket's index keeps both lists in step. An index past the end appends,
        // and so does a negative one, which turns into a huge size_t. The number is given on
        // connecting, so a connection that never greets leaves a gap in the players' numbers.
        clients.insert(clients.begin() + std::min<std::size_t>(index, clients.size()),
                       Client(next_client++, steps));
        makeRoomToGreet();
        break;
    case CLOSE:
        if (index >= 0 && index < static_cast<int>(clients.size())) {
            // Taken out of the list before clientLeft() runs, so the handlers it calls find counts
            // without this client. One that dismiss() had marked CLOSING has been reported already
            // and is not reported twice.
            const Client client = std::move(clients[index]);
            clients.erase(clients.begin() + index);
            if (client.state == ClientState::PLAYING) clientLeft(client);
        }
        break;
    case DATA:
        take(index, p_net->getBytes());
        break;
    default:
        break;
    }
}

void ReplicationHost::take(int sock_index, int bytes) {
    if (sock_index < 0 || sock_index >= static_cast<int>(clients.size())) return;
    // Without the max, a count below the header's size would become a huge size_t and the resize
    // would fail.
    received.resize(static_cast<std::size_t>(std::max(0, bytes - MESSAGE_HEADER_BYTES)));
    const int got = NetworkManager::getInstance().receive(sock_index, &received[0],
                                                          static_cast<int>(received.size()));
    Client& client = clients[sock_index];
    // The message of a CLOSING client is received and then ignored, so what is left below is
    // either GREETING or PLAYING.
    if (got < 0 || client.state == ClientState::CLOSING) return;
    if (got > MAX_CLIENT_MESSAGE) {
        dismiss(sock_index, "sent " + std::to_string(got) + " bytes, more than " +
                                std::to_string(MAX_CLIENT_MESSAGE));
        return;
    }
    std::string_view head;
    std::string error;
    if (!ReplicationMessage::read(std::string_view(received.data(), got), head, records, error)) {
        dismiss(sock_index, "sent a malformed message: " + error);
        return;
    }
    if (client.state == ClientState::GREETING)
        greet(sock_index, head);
    else
        play(sock_index, records);
}

// A message that is no proper hello is dismissed without an answer, while a proper hello that
// cannot be accepted gets a reason through refuse(). All checks come before the state changes, so
// the counts do not yet include this client: with max_clients 1, the first player sees 0 >= 1 and
// enters, the second sees 1 >= 1 and is told "full".
void ReplicationHost::greet(int sock_index, std::string_view head) {
    const KeyValueList items(head);
    const ItemReader in(items, "ReplicationHost::greet()");
    std::string kind;
    std::string their_game;
    int version = 0;
    if (!in.text("kind", kind) || kind != "hello" || !in.text("game", their_game) ||
        !in.integer("version", version)) {
        dismiss(sock_index, "did not say hello");
        return;
    }
    if (their_game != game) return refuse(sock_index, "other game");
    if (version != REPLICATION_VERSION) return refuse(sock_index, "other version");
    bool watching = false;
    // The item is optional: the result is not checked, and watching starts as false, which means a
    // player.
    in.flag("watch", watching);
    if (watching && getWatcherCount() >= Config::getInstance().getMaxWatchers())
        return refuse(sock_index, "no room to watch");
    if (!watching && countPlaying(false) >= max_clients) return refuse(sock_index, "full");
    Client& client = clients[sock_index];
    client.state = ClientState::PLAYING;
    client.watching = watching;
    client.needs_world = true;
    // In plain text, as refusals are: a client of any version reads it.
    // Everything after it is deflated.
    const std::string welcome = "kind:welcome,client:" + std::to_string(client.number) + ",\n";
    NetworkManager::getInstance().send(sock_index, welcome.data(),
                                       static_cast<int>(welcome.size()));
    // Made only after the plain welcome has been sent, so the stream begins with the first message
    // after it, normally the whole world in the next step.
    client.stream = std::make_unique<detail::Deflater>();
    if (watching) {
        LogManager::getInstance().writeLog("ReplicationHost::greet(): client %d watches.",
                                           client.number);
        if (on_watch) on_watch(getWatcherCount());
        return;
    }
    LogManager::getInstance().writeLog("ReplicationHost::greet(): client %d joined.",
                                       client.number);
    if (on_join) on_join(client.number);
}

// The refusal is only queued here; dismiss() leaves the connection open so that it can still go
// out.
void ReplicationHost::refuse(int sock_index, const std::string& reason) {
    std::string refusal = "kind:refuse,";
    appendText(refusal, "reason", reason);
    refusal += '\n';
    NetworkManager::getInstance().send(sock_index, refusal.data(),
                                       static_cast<int>(refusal.size()));
    dismiss(sock_index, "refused: " + reason);
}

// Records are handled in order, and each reaches the client's objects before the next is read.
// When one turns out bad, those before it have already taken effect and the rest are dropped.
void ReplicationHost::play(int sock_index, const std::vector<Record>& input) {
    if (clients[sock_index].watching) {
        dismiss(sock_index, "sent input while watching");
        return;
    }
    const int client = clients[sock_index].number;
    // Found once a message, not once a record: a client may send many.
    // Deletions wait for the world's update, so the list stays good.
    std::vector<Object*> controlled;
    for (Object* p_o : WorldManager::getInstance().getAllObjects()) {
        const auto found = controller.find(p_o->getId());
        if (found != controller.end() && found->second == client) controlled.push_back(p_o);
    }
    for (const Record& record : input) {
        const KeyValueList items(record.text);
        const ItemReader in(items, "ReplicationHost::play()");
        EventKeyboard keyboard;
        EventMouse mouse;
        const Event* p_event = nullptr;
        // A keyboard record with values out of range fails here, is no mouse record either, and so
        // ends in the dismissal below.
        if (record.op == RecordOp::KEYBOARD && readKeyboard(in, keyboard)) {
            p_event = &keyboard;
        } else if (record.op == RecordOp::MOUSE && readMouse(in, mouse)) {
            p_event = &mouse;
        } else {
            dismiss(sock_index, "sent a record that is no input");
            return;
        }
        // A pause holds a client's objects as it holds the host's own.
        const GameManager& game_manager = GameManager::getInstance();
        // Asked anew for each record and object, since handling an earlier one may have changed
        // what is held.
        for (Object* p_o : controlled)
            if (!game_manager.holds(p_o)) p_o->eventHandler(p_event);
    }
}

// Marks the client rather than closing it, which keeps the socket indexes stable for the callers
// and lets queued bytes leave. Setting since anew starts the closing deadline. The state changes
// before clientLeft(), so the counts its handlers see leave this client out.
void ReplicationHost::dismiss(int sock_index, const std::string& reason) {
    Client& client = clients[sock_index];
    LogManager::getInstance().writeLog("ReplicationHost: Warning! client %d %s: closing it.",
                                       client.number, reason.c_str());
    const bool was_playing = client.state == ClientState::PLAYING;
    client.state = ClientState::CLOSING;
    client.since = steps;
    if (was_playing) clientLeft(client);
}

// Everything not PLAYING counts as waiting, so CLOSING clients use up the pool too and may be the
// ones cut off. The newcomer is already in the list: with 8 waiting before it, 9 <= 8 fails and
// the first of them goes.
void ReplicationHost::makeRoomToGreet() {
    const auto waiting = [](const Client& client) { return client.state != ClientState::PLAYING; };
    if (std::count_if(clients.begin(), clients.end(), waiting) <= GREETING_POOL) return;
    if (told_pool_full != steps)
        LogManager::getInstance().writeLog(
            "ReplicationHost: Warning! More than %d connections wait to greet: closing the one "
            "that waited longest.",
            GREETING_POOL);
    // Remembers the step, so a rush of connections within one step writes a single line.
    told_pool_full = steps;
    // Connections keep the order they came in: the first waiting one came first.
    const auto longest = std::find_if(clients.begin(), clients.end(), waiting);
    NetworkManager::getInstance().close(static_cast<int>(longest - clients.begin()));
}

void ReplicationHost::closeOverdue() {
    NetworkManager& network = NetworkManager::getInstance();
    const int hello_timeout = Config::getInstance().getHelloTimeout();
    // Game time: a step lasts the frame time, and at least a millisecond.
    const int64_t step_ms = std::max(1, GameManager::getInstance().getFrameTime());
    // Backwards: closing one removes it from the list and moves later ones down.
    for (int i = static_cast<int>(clients.size()) - 1; i >= 0; i--) {
        const Client& client = clients[i];
        // step_ms is 64 bits wide, so the product is too. At 33 ms a step and a timeout of 5000,
        // 151 steps give 4983 and the client may stay; 152 give 5016 and it is overdue.
        const bool overdue = (steps - client.since) * step_ms >= hello_timeout;
        if (client.state == ClientState::GREETING && overdue) {
            LogManager::getInstance().writeLog(
                "ReplicationHost: Warning! client %d said no hello within %d ms: closing it.",
                client.number, hello_timeout);
            network.close(i);
        } else if (client.state == ClientState::CLOSING &&
                   (overdue || network.getQueuedBytes(i) == 0)) {
            // An empty queue means the last bytes, such as a refusal, have been handed on. The
            // deadline ends the wait for a client that does not read them.
            network.close(i);
        }
    }
}

// Expects the client to be out of the PLAYING count already, by removal or by state. For a
// watcher, only the new count is reported.
void ReplicationHost::clientLeft(const Client& client) {
    LogManager::getInstance().writeLog("ReplicationHost: client %d left.", client.number);
    if (client.watching) {
        if (on_watch) on_watch(getWatcherCount());
        return;
    }
    WorldManager& world = WorldManager::getInstance();
    for (auto it = controller.begin(); it != controller.end();) {
        if (it->second != client.number) {
            ++it;
            continue;
        }
        // controller holds bare ids, so the object is looked up in the world; if none has that id,
        // only the entry goes. The marked objects reach the other clients as DELETE records once
        // collectChanges() no longer meets them.
        for (Object* p_o : world.getAllObjects(true))
            if (p_o->getId() == it->first) world.markForDelete(p_o);
        // erase() returns the next entry, which keeps the walk valid while entries are removed.
        it = controller.erase(it);
    }
    if (on_leave) on_leave(client.number);
}

} // namespace zv
