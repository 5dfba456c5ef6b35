/*
 * Mirrors a host's objects in the local world and sends the local player's input to the host.
 * After join() the CONNECT event sends a hello; the host's welcome makes the client JOINED, and
 * from then on network data goes through take(), which inflates it, applyMessage(), which splits
 * it into records, and apply(), which creates, changes and deletes mirrors. The map of mirrors by
 * host id ties these together. A refusal, a goodbye, an unreadable stream or a closed connection
 * drops all mirrors.
 */
#include "engine/replication/ReplicationClient.h"

#include <algorithm>

#include "engine/core/EventStep.h"
#include "engine/core/LogManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/net/EventNetwork.h"
#include "engine/net/NetworkManager.h"
#include "engine/replication/detail/Inflater.h"
#include "engine/text/Config.h"
#include "engine/text/ItemReader.h"
#include "engine/text/KeyValueList.h"
#include "engine/text/attributeText.h"
#include "engine/world/WorldManager.h"

namespace zv {

namespace {

// The host's connection: a client holds no other.
constexpr int HOST = 0;

void sendText(const std::string& text) {
    NetworkManager::getInstance().send(HOST, text.data(), static_cast<int>(text.size()));
}

void closeHostConnection() {
    NetworkManager& network = NetworkManager::getInstance();
    // The connection may be gone already, for instance when the host closed it first.
    if (network.getNumConnections() > HOST) network.close(HOST);
}

// The host moves and collides the original; the mirror only shows it.
void keepStill(Object* p_mirror) {
    p_mirror->setSolidness(SPECTRAL);
    p_mirror->setVelocity(Vector());
    p_mirror->setAcceleration(Vector());
    p_mirror->setFollowPath(false);
}

// The host's text without the events its object listens for: a mirror
// keeps the interests its factory gave it, so no game logic of the host's
// runs here, whatever a host sends. Text with no events passes untouched.
std::string withoutEvents(std::string_view text) {
    // A quick test that may also match inside a value; the loop below then decides by the keys
    // alone.
    if (text.find("event_") == std::string_view::npos) return std::string(text);
    const KeyValueList items(text);
    std::string kept;
    for (int i = 0; i < items.size(); i++) {
        const std::string_view key = items.keyAt(i);
        // For "id:3,event_0:step,type:Hero," the middle item is skipped and "id:3,type:Hero," is
        // kept. The 6 is the length of the prefix; a shorter key compares unequal and stays.
        if (key.compare(0, 6, "event_") == 0) continue;
        kept.append(key).append(1, ':').append(items.valueAt(i)).append(1, ',');
    }
    return kept;
}

} // namespace

// The client is an object of the world only to receive events, so it is invisible and collides
// with nothing.
ReplicationClient::ReplicationClient(std::string game, int version)
    : game(std::move(game)), version(version) {
    setType("ReplicationClient");
    setSolidness(SPECTRAL);
    setVisible(false);
    registerInterest(STEP_EVENT);
    registerInterest(NETWORK_EVENT);
    registerInterest(KEYBOARD_EVENT);
    registerInterest(MOUSE_EVENT);
}

ReplicationClient::~ReplicationClient() = default;

// An answer of 0 means only that the connection was started: the game is joined when the state
// becomes JOINED. On failure the state handler has already been told FAILED when -1 comes back.
int ReplicationClient::join(std::string host, std::string port) {
    if (NetworkManager::getInstance().connect(host, port) < 0) {
        setState(FAILED, "cannot connect to " + host + ":" + port);
        return -1;
    }
    setState(CONNECTING);
    return 0;
}

int ReplicationClient::watch(std::string host, std::string port) {
    // Set before connecting, because the hello sent on CONNECT must already ask to watch. It also
    // stops forward() from sending input.
    watching = true;
    return join(std::move(host), std::move(port));
}

void ReplicationClient::setStateHandler(std::function<void(State)> handler) {
    on_state = std::move(handler);
}

// A second factory for the same type replaces the first, and mirrors that already exist stay as
// they are.
void ReplicationClient::registerType(const std::string& type, std::function<Object*()> factory) {
    factories[type] = std::move(factory);
}

void ReplicationClient::setEffectHandler(std::function<void(const std::string&, Vector)> handler) {
    on_effect = std::move(handler);
}

// Null for an id that has no mirror, which apply() uses to tell a creation from a change.
Object* ReplicationClient::getMirror(int host_id) const {
    const auto found = mirrors.find(host_id);
    return found == mirrors.end() ? nullptr : found->second;
}

int ReplicationClient::eventHandler(const Event* p_e) {
    if (p_e->getType() == STEP_EVENT) {
        step();
        return 1;
    }
    if (p_e->getType() == NETWORK_EVENT) {
        network(static_cast<const EventNetwork*>(p_e));
        return 1;
    }
    if (p_e->getType() == KEYBOARD_EVENT || p_e->getType() == MOUSE_EVENT) {
        forward(p_e);
        return 1;
    }
    return 0;
}

void ReplicationClient::step() {
    // Effects draw on an allowance that grows by EFFECTS_PER_STEP each step and is capped at
    // EFFECT_BURST, so quiet steps save up for one burst and no more.
    effect_allowance = std::min(EFFECT_BURST, effect_allowance + EFFECTS_PER_STEP);
    // Clearing these lets each warning be written again, at most once a step.
    told_effects = false;
    told_mirrors = false;
}

void ReplicationClient::network(const EventNetwork* p_net) {
    switch (p_net->getLabel()) {
    case CONNECT: {
        std::string hello = "kind:hello,";
        appendText(hello, "game", game);
        appendInt(hello, "version", version);
        if (watching) hello += "watch:true,";
        sendText(hello + "\n");
        break;
    }
    case DATA:
        take(p_net->getBytes());
        break;
    case CLOSE:
        // Comes before the state is told, so a handler finds no mirrors left. After leave() the
        // state is neither JOINED nor CONNECTING, so the close that follows it is not reported a
        // second time.
        dropMirrors();
        if (state == JOINED)
            setState(HOST_LEFT, "the host left");
        else if (state == CONNECTING)
            setState(FAILED, "no answer from the host");
        break;
    default:
        break;
    }
}

void ReplicationClient::take(int bytes) {
    // The event counts the message's header too, while only the body is wanted here; max() keeps a
    // count below the header's size from turning into a huge length.
    received.resize(static_cast<std::size_t>(std::max(0, bytes - MESSAGE_HEADER_BYTES)));
    const int got = NetworkManager::getInstance().receive(HOST, &received[0],
                                                          static_cast<int>(received.size()));
    // Must come before the view is made, where a negative count would become an enormous length.
    if (got < 0) return;
    const std::string_view message(received.data(), got);
    // Before the welcome the host speaks plain text, so a client of any
    // version reads its refusal.
    if (state != JOINED) {
        applyMessage(message);
        return;
    }
    std::string error;
    // Never longer than a message the network would take in plain text.
    const int most = Config::getInstance().getMaxMessageSize();
    // stream exists whenever the state is JOINED, as apply() makes it first. A message that cannot
    // be inflated ends the session, whereas one that inflates but is malformed is only logged and
    // skipped by applyMessage().
    if (!stream->inflate(message, inflated, static_cast<std::size_t>(most), error)) {
        LogManager::getInstance().writeLog(
            "ReplicationClient: Warning! The host's stream cannot be read: %s.", error.c_str());
        leave(HOST_LEFT, "the host sent what cannot be read");
        return;
    }
    applyMessage(inflated);
}

// Fills the member records, which apply() then walks, so the two belong together and in this
// order.
void ReplicationClient::applyMessage(std::string_view body) {
    std::string_view head;
    std::string error;
    if (!ReplicationMessage::read(body, head, records, error)) {
        LogManager::getInstance().writeLog(
            "ReplicationClient::applyMessage(): Warning! malformed message from the host: %s.",
            error.c_str());
        return;
    }
    apply(head);
}

void ReplicationClient::apply(std::string_view head) {
    const KeyValueList items(head);
    const ItemReader in(items, "ReplicationClient::apply()");
    std::string kind;
    in.text("kind", kind);
    if (kind == "welcome") {
        in.integer("client", number);
        LogManager::getInstance().writeLog("ReplicationClient: joined the host as client %d.",
                                           number);
        // Must be made before setState(JOINED), since take() uses it for any message that arrives
        // in that state. The welcome itself still came as plain text.
        stream = std::make_unique<detail::Inflater>();
        setState(JOINED);
        return;
    }
    if (kind == "refuse") {
        std::string why;
        in.text("reason", why);
        leave(REFUSED, why);
        return;
    }
    if (kind == "bye" && state == JOINED) {
        leave(HOST_LEFT, "the host closed the game");
        return;
    }
    // Records count only after the welcome, and a kind not known here is ignored without a log
    // line.
    if (state != JOINED || (kind != "delta" && kind != "world")) return;
    in.integer("step", host_step);
    // The parts of one whole world share its step; another step begins anew.
    if (kind == "world" && host_step != world_step) named.clear();
    world_step = host_step;
    for (const Record& record : records) {
        Object* p_mirror = getMirror(record.id);
        switch (record.op) {
        // A creation for an id already mirrored changes that mirror in place, so a whole world
        // sent again does not remake the objects it repeats.
        case RecordOp::CREATE:
            if (p_mirror)
                change(p_mirror, record.text);
            else
                p_mirror = create(record.id, record.text);
            // Only mirrors are named: a refused creation leaves nothing to keep.
            if (p_mirror && kind == "world") named.insert(record.id);
            break;
        case RecordOp::CHANGE:
            // An id without a mirror is passed over, as happens when its creation went beyond
            // MAX_MIRRORS.
            if (p_mirror) change(p_mirror, record.text);
            break;
        case RecordOp::DELETE:
            // The world deletes the object, so the map must drop its pointer in the same step.
            if (p_mirror) WorldManager::getInstance().markForDelete(p_mirror);
            mirrors.erase(record.id);
            break;
        case RecordOp::EFFECT:
            effect(record.text);
            break;
        default:
            break;
        }
    }
    bool more = false;
    in.flag("more", more);
    // Cleaning up waits for the last part. If the parts name 1, 2 and then 3 while mirrors 1 to 4
    // exist, only 4 is removed; doing so after the first part would have removed 3 as well.
    if (kind != "world" || more) return;
    // A whole world, all its parts in, replaces every mirror it did not name.
    for (auto it = mirrors.begin(); it != mirrors.end();) {
        if (named.count(it->first) != 0) {
            ++it;
            continue;
        }
        WorldManager::getInstance().markForDelete(it->second);
        // erase() gives the next valid position; advancing the erased iterator would be undefined.
        it = mirrors.erase(it);
    }
    named.clear();
}

Object* ReplicationClient::create(int id, std::string_view text) {
    // Changes and deletions still work at the limit, and a deletion makes room for a later
    // creation.
    if (mirrors.size() >= static_cast<std::size_t>(MAX_MIRRORS)) {
        if (!told_mirrors)
            LogManager::getInstance().writeLog(
                "ReplicationClient::create(): Warning! The host made more than %d objects: "
                "further ones are not mirrored.",
                MAX_MIRRORS);
        told_mirrors = true;
        return nullptr;
    }
    const KeyValueList items(text);
    std::string type;
    ItemReader(items, "ReplicationClient::create()").text("type", type);
    const auto factory = factories.find(type);
    // A type nobody registered still gets a mirror, a plain Object. A registered factory must
    // return a new object and not null, because change() uses it at once.
    Object* p_mirror = factory == factories.end() ? new Object : factory->second();
    mirrors[id] = p_mirror;
    change(p_mirror, text);
    return p_mirror;
}

void ReplicationClient::change(Object* p_mirror, std::string_view text) {
    p_mirror->deserialize(withoutEvents(text));
    // Must follow deserialize(), so that any solidness, velocity or path the host's text has set
    // is undone on every change.
    keepStill(p_mirror);
}

void ReplicationClient::effect(std::string_view text) {
    // Tested before the text is split, so an effect over the limit costs almost nothing.
    if (effect_allowance == 0) {
        if (!told_effects)
            LogManager::getInstance().writeLog(
                "ReplicationClient::effect(): Warning! The host sends more than %d effects a step "
                "(%d at once): the rest are dropped.",
                EFFECTS_PER_STEP, EFFECT_BURST);
        told_effects = true;
        return;
    }
    // Counted before it is read: a host's bad effects cost no more than good ones.
    effect_allowance--;
    const KeyValueList items(text);
    const ItemReader in(items, "ReplicationClient::effect()");
    std::string name;
    float x = 0;
    float y = 0;
    // An effect lacking its name or either coordinate is dropped whole, though it has used up its
    // share of the allowance.
    if (!in.text("name", name) || !in.number("x", x) || !in.number("y", y)) return;
    if (on_effect) on_effect(name, Vector(x, y));
}

// The state handler runs inside this call, with the mirrors already dropped but the connection
// still open.
void ReplicationClient::leave(State new_state, std::string why) {
    dropMirrors();
    setState(new_state, std::move(why));
    // The CLOSE this sends finds the mirrors gone and the state told already.
    closeHostConnection();
}

// Marks the objects for the world to delete and forgets them at once, so getMirror() answers null
// from here on.
void ReplicationClient::dropMirrors() {
    WorldManager& world = WorldManager::getInstance();
    for (const auto& mirror : mirrors)
        world.markForDelete(mirror.second);
    mirrors.clear();
}

void ReplicationClient::forward(const Event* p_e) {
    // Input given before the welcome is dropped, not kept for later.
    if (state != JOINED || watching) return;
    std::string text;
    RecordOp op;
    if (p_e->getType() == KEYBOARD_EVENT) {
        const auto* p_keyboard = static_cast<const EventKeyboard*>(p_e);
        op = RecordOp::KEYBOARD;
        appendInt(text, "action", p_keyboard->getKeyboardAction());
        appendInt(text, "key", p_keyboard->getKey());
    } else {
        // The cast relies on eventHandler(), which passes only keyboard and mouse events.
        const auto* p_mouse = static_cast<const EventMouse*>(p_e);
        op = RecordOp::MOUSE;
        appendInt(text, "action", p_mouse->getMouseAction());
        appendInt(text, "button", p_mouse->getMouseButton());
        appendFloat(text, "x", p_mouse->getMousePosition().getX());
        appendFloat(text, "y", p_mouse->getMousePosition().getY());
    }
    // Each event goes out as a message of its own, in plain text; only what the host sends is
    // inflated.
    ReplicationMessage message("kind:input,");
    message.add(op, 0, text);
    sendText(message.getText());
}

void ReplicationClient::setState(State new_state, std::string new_reason) {
    // State and reason are both set before the handler runs, so it sees the new ones. An empty
    // reason, as for CONNECTING and JOINED, clears the last one and logs nothing.
    state = new_state;
    reason = std::move(new_reason);
    if (!reason.empty())
        LogManager::getInstance().writeLog("ReplicationClient: %s.", reason.c_str());
    if (on_state) on_state(state);
}

} // namespace zv
