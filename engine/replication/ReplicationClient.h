#pragma once
/// \class zv::ReplicationClient
/// The mirroring side of a networked game: it joins a ReplicationHost,
/// greets it, and keeps a mirror of every object the host replicates.
/// Mirrors are made by the factories the game registers per type (a plain
/// Object with the type set for types nobody registered), take the host's
/// attribute text, and run no game logic here: they never collide and do
/// not move by themselves, the host's next message moves them. Keyboard
/// and mouse events go to the host while joined; named effects from the
/// host are handed to the game's effect handler. A host that ends its game
/// says so, and the client leaves at once; one that vanishes is gone when
/// its connection closes or falls silent.
///
/// The host is outside input, so what it can make this side do is bounded
/// whatever it sends: at most MAX_MIRRORS mirrors at once (further
/// creations are refused), and effects at EFFECTS_PER_STEP a step on
/// average, up to EFFECT_BURST at once after quiet steps (the rest are
/// dropped: an effect is of its moment), and a message inflates to at most
/// "max_message_size" bytes (a host's stream that breaks ends the game).
/// Each kind of refusal writes one
/// line a step at most. The network manager reads a connection once a
/// frame, which bounds the messages taken a step.
///
/// An object in the world like any other (invisible, never collides); the
/// world owns it and every mirror. It uses the NetworkManager, which must
/// be started ("networking:true"), and expects to be its only user.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/replication/ReplicationMessage.h"
#include "engine/world/Object.h"

namespace zv {

class EventNetwork;
namespace detail {
class Inflater;
}

/// The most mirrors a client holds: far above a game's world on the
/// character grid, a few megabytes of objects.
constexpr int MAX_MIRRORS = 4096;
/// Effects the client hands to the game a step, on average: a burst of
/// sparks is some hundred particles that live for a second or so, and two
/// a step keep a joined game at full speed.
constexpr int EFFECTS_PER_STEP = 2;
/// Effects it hands on at once after quiet steps: more than a game makes
/// in its busiest step.
constexpr int EFFECT_BURST = 16;

class ReplicationClient : public Object {
  public:
    /// Where the client stands with its host.
    enum State {
        IDLE,       ///< join() not called yet
        CONNECTING, ///< connecting, or waiting for the host's answer
        JOINED,     ///< welcomed: mirrors follow the host
        REFUSED,    ///< the host said no; getReason() says why
        FAILED,     ///< no connection could be made
        HOST_LEFT,  ///< the host went away; every mirror is gone
    };

    /// game and version are what the hello names.
    explicit ReplicationClient(std::string game, int version = REPLICATION_VERSION);
    ~ReplicationClient() override;

    /// Starts connecting; the hello follows once connected. 0, or -1 when
    /// the NetworkManager refuses.
    int join(std::string host, std::string port);
    /// Joins as a watcher: the mirrors follow the host as a player's do,
    /// and no input goes to it.
    int watch(std::string host, std::string port);
    bool isWatching() const { return watching; }
    State getState() const { return state; }
    /// The number the host welcomed this client with; 0 before.
    int getNumber() const { return number; }
    /// Why the host refused, or why the connection failed.
    std::string getReason() const { return reason; }
    /// Called after every change of state.
    void setStateHandler(std::function<void(State)> handler);

    /// Mirrors of the type are made by factory (which makes an object of
    /// the world, a ViewObject for instance, and may leave its type unset).
    void registerType(const std::string& type, std::function<Object*()> factory);
    /// Called with the named effects the host sends, as many as the
    /// effect bounds above let through.
    void setEffectHandler(std::function<void(const std::string& name, Vector position)> handler);

    /// The mirror of the host's object of that id, or null.
    Object* getMirror(int host_id) const;
    int getMirrorCount() const { return static_cast<int>(mirrors.size()); }
    /// The host step of the last message applied; -1 before the first.
    int getHostStep() const { return host_step; }

    /// Takes one message body from the host, as it reads once inflated:
    /// malformed bodies are logged and change nothing.
    void applyMessage(std::string_view body);

    int eventHandler(const Event* p_e) override;

  private:
    void step();
    void network(const EventNetwork* p_net);
    void take(int bytes);
    void apply(std::string_view head);
    // The new mirror, or null when the client holds MAX_MIRRORS already.
    Object* create(int id, std::string_view text);
    void change(Object* p_mirror, std::string_view text);
    void effect(std::string_view text);
    // The host said no, or ended its game: the client leaves at once.
    void leave(State new_state, std::string why);
    void dropMirrors();
    void forward(const Event* p_e);
    void setState(State new_state, std::string new_reason = "");

    std::string game;
    int version;
    bool watching = false;
    int number = 0;
    State state = IDLE;
    std::string reason;
    std::function<void(State)> on_state;
    std::function<void(const std::string&, Vector)> on_effect;
    std::unordered_map<std::string, std::function<Object*()>> factories;
    std::unordered_map<int, Object*> mirrors; // host id -> mirror
    std::unordered_set<int> named;            // ids of the whole world coming in
    int world_step = -1;                      // the step of the whole world coming in
    int host_step = -1;
    // Effects the client may still hand on; each step adds EFFECTS_PER_STEP.
    int effect_allowance = EFFECT_BURST;
    // Whether this step's refusals of each kind were written to the log.
    bool told_effects = false;
    bool told_mirrors = false;
    std::string received;
    // The host's stream after its welcome, and a message read from it.
    std::unique_ptr<detail::Inflater> stream;
    std::string inflated;
    std::vector<Record> records;
};

} // namespace zv
