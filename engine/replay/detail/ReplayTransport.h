#pragma once
/// \class zv::ReplayTransport
/// The network of a recording being replayed, as the network manager's
/// transport: no socket is opened, read or written. Each call that depends
/// on peers first announces the events the peers caused during it when it
/// was recorded, then answers what it answered; a message taken hands out
/// the recorded body, and sends go nowhere. The connections are counted as
/// the recorded events and answers open and close them, so a replay needs
/// no peer. A call the recording has no answer for at its place means the
/// game has left the recording: it answers -1 with a warning.

#include <string>

#include "engine/net/NetworkTransport.h"
#include "engine/replay/detail/ReplayFormat.h"
#include "engine/replay/detail/StepInputs.h"

namespace zv {

class NetworkManager;
class ReplayReader;

class ReplayTransport : public NetworkTransport {
  public:
    /// The reader holds the recording; the manager announces its events.
    ReplayTransport(const ReplayReader& new_reader, NetworkManager& new_network);

    /// The records of the step about to be played.
    void cue(StepInputs inputs);
    /// The recording is played out, or the replay over: what is sent goes
    /// nowhere (0), and a call the recording holds no answer for is the
    /// game's farewell, answered -1 without a warning.
    void finish();
    /// No step, no connection, not listening.
    void reset();

    int listen(const std::string& port, const std::string& address) override;
    void stopListening() override;
    bool isListening() const override;
    int listeningPort() override;
    int connect(const std::string& host, const std::string& port) override;
    int accept() override;
    int serveFrame(int budget) override;
    int bytesWaiting(int sock_index) override;
    int serveOne(int sock_index) override;
    int send(int sock_index, const void* body, int bytes) override;
    int take(int sock_index, void* buffer, int size) override;
    int queuedBytes(int sock_index) override;
    int connectionCount() const override;
    void close(int sock_index) override;

  private:
    // The step's next network record, or null when it has no more.
    const RecordedInput* next();
    // Announces the events recorded before the call's answer, and answers it.
    int untilAnswer(const char* call);
    // The answer in record when it is one of the expected kind; else -1.
    int recordedAnswer(const RecordedInput* p_record, const char* call,
                       replay_format::Tag expected = replay_format::NET_ANSWER);
    void replayEvent(int label, int sock_index, int bytes);

    const ReplayReader& reader;
    NetworkManager& network;
    // The step's records not yet looked at, and the last one handed out.
    StepInputs step;
    RecordedInput record{};
    int connections = 0;
    // Whether the recorded setServer() succeeded (and no closeServer() came).
    bool listening = false;
    bool finished = false;
};

} // namespace zv
