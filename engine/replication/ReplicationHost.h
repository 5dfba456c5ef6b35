#pragma once
/// \class zv::ReplicationHost
/// The authoritative side of a networked game: it listens for clients and,
/// right after the world's update in every step, sends each of them what
/// the world did in that step: the objects created (type and every attribute), what
/// changed in the others and the ids deleted, in one message (in parts,
/// when longer than MAX_HOST_MESSAGE). Each object's changes are written
/// once a step and go to every client alike. A client that joins late, or
/// whose send queue grew past "max_backlog" bytes, is sent the whole world
/// once instead. What goes to a client after its welcome is deflated, one
/// stream per client (detail::Deflater): a step's changes cost a fraction
/// of their text.
///
/// Clients greet the host within "hello_timeout" milliseconds of game
/// time (steps times the frame time, so a replay keeps them) of
/// connecting, naming the game and protocol version, or are closed; a host
/// that is full, or runs another game or version, answers with a reason
/// and closes. A client may greet as a watcher ("watch:true,"): it is sent
/// the world like a player, controls nothing, and may not send input;
/// "max_watchers" of them may watch at once, beside the players.
/// Connections that have not greeted wait in a pool of their
/// own beside the players' places, GREETING_POOL at most: a newcomer past
/// it closes the one that has waited longest, so strangers who connect and
/// say nothing cannot keep a partner out. Keyboard and mouse events of a
/// client reach the objects the game says that client controls, as if the
/// host's own input had made them; those objects leave the world when
/// their client leaves. A client that sends something malformed is
/// closed; the game plays on. When the host leaves the world (the game
/// ends), it tells every client, which then leave at once.
///
/// An object in the world like any other (invisible, never collides); the
/// world owns it. Every object but particles, itself and those opted out
/// with setReplicated() is replicated. It uses the NetworkManager, which
/// must be started ("networking:true"), and expects to be its only user.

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
class Deflater;
}

/// The most bytes a client message may hold: its input of one step fits
/// many times over.
constexpr int MAX_CLIENT_MESSAGE = 4096;
/// Connections waiting to greet, beside the players': a client greets as
/// soon as it has connected, so only strangers ever wait long.
constexpr int GREETING_POOL = 8;

class ReplicationHost : public Object {
  public:
    /// game names what clients must be playing; max_clients is how many
    /// players may join at once (watchers come beside them).
    explicit ReplicationHost(std::string game, int max_clients = 1);
    /// Tells every client that the game is over.
    ~ReplicationHost() override;

    /// Starts listening ("0": the system picks the port, see getPort()).
    /// 0, or -1 when the NetworkManager refuses.
    int listen(std::string port, std::string address = "0.0.0.0");
    /// The port listened on, or -1.
    int getPort() const;

    /// Players that greeted and were welcomed, by their numbers (1, 2, ...
    /// in the order they joined, watchers counted too; a number is never
    /// reused).
    std::vector<int> getClients() const;
    /// Watchers welcomed and still there.
    int getWatcherCount() const;
    /// Called with a player's number when it has joined, and when it left.
    void setJoinHandler(std::function<void(int client)> handler);
    void setLeaveHandler(std::function<void(int client)> handler);
    /// Called with the number of watchers whenever one came or went.
    void setWatchHandler(std::function<void(int watchers)> handler);

    /// Whether the object is mirrored on clients (all are but particles);
    /// local effects opt out.
    void setReplicated(const Object* p_o, bool replicated);
    /// Sends the client's input to the object from now on; client 0 stops it.
    void setControlledBy(const Object* p_o, int client);

    /// Has every client play the named effect at a position (a sound, an
    /// explosion's particles) with the next message.
    void sendEffect(const std::string& name, Vector position);

    /// Bytes of the messages sent in the last step, to all clients.
    int getLastStepBytes() const { return last_step_bytes; }

    int eventHandler(const Event* p_e) override;

  private:
    enum class ClientState { GREETING, PLAYING, CLOSING };
    struct Client {
        Client(int number, int since);
        int number;
        ClientState state = ClientState::GREETING;
        // The host's step when it connected, or when closing began: the
        // deadlines run in game time, so a replay closes it at the same step.
        int since;
        bool needs_world = true;
        bool watching = false;
        // Everything after the welcome goes through it, to this client alone.
        std::unique_ptr<detail::Deflater> stream;
    };

    void step(int step_count);
    void network(const EventNetwork* p_net);
    void take(int sock_index, int bytes);
    void greet(int sock_index, std::string_view head);
    void play(int sock_index, const std::vector<Record>& records);
    // Closes the client after its last bytes left (or the hello time ran out).
    void dismiss(int sock_index, const std::string& reason);
    void refuse(int sock_index, const std::string& reason);
    // Closes the connection that waited longest when too many wait to greet.
    void makeRoomToGreet();
    void closeOverdue();
    void clientLeft(const Client& client);
    // How many welcomed clients watch (true) or play (false).
    int countPlaying(bool watching) const;
    bool isReplicated(const Object* p_o) const;
    // Fills delta with this step's changes, lowering the objects' flags.
    void collectChanges();
    // Fills world with every replicated object, built once a step at most.
    const ReplicationMessage& wholeWorld(int step_count);
    // Sends the message, in parts when it is long.
    void sendTo(int sock_index, const ReplicationMessage& message);
    // False when the part could not be sent: the client then needs the world.
    bool sendBody(int sock_index, const std::string& body);
    // Deflates the body into the client's stream and sends it: 0, or -1.
    int sendDeflated(int sock_index, const std::string& body);

    std::string game;
    int max_clients;
    int next_client = 1;
    // One per connection, in the NetworkManager's order: index = socket index.
    std::vector<Client> clients;
    std::unordered_set<int> opted_out;
    std::unordered_map<int, int> controller; // object id -> client number
    std::unordered_set<int> known;           // ids the clients have mirrors of
    std::unordered_set<int> seen;            // ids met in this step's walk
    ReplicationMessage delta;
    ReplicationMessage world;
    ReplicationMessage effects;
    // The host's step the whole world was built in.
    int world_steps = -1;
    // Steps this host has run.
    int steps = 0;
    // The step whose greeting pool overflow was last written to the log.
    int told_pool_full = -1;
    int last_step_bytes = 0;
    std::function<void(int)> on_join;
    std::function<void(int)> on_leave;
    std::function<void(int)> on_watch;
    std::string received;
    std::string deflated;
    std::vector<Record> records;
};

} // namespace zv
