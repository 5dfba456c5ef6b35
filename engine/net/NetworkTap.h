#pragma once
/// \class zv::NetworkTap
/// Sees what the network told the game, at the one place the network
/// manager hands each out: the events peers and the system caused, the
/// answers of the calls that depend on peers (accept, connect, setServer,
/// getServerPort, serveFrame, genDataEvents, isData, send, getQueuedBytes)
/// and the messages taken, each as it is handed out. A recorder is one
/// (NetworkManager::setTap()).

namespace zv {

class NetworkTap {
  public:
    virtual ~NetworkTap() = default;

    /// An event a peer or the system caused, just before it is announced;
    /// the CLOSE of a close() the game asked for is not one.
    virtual void noteEvent(int label, int sock_index, int bytes) = 0;
    /// The answer of a call that depends on peers, after the events sent
    /// during it.
    virtual void noteAnswer(int answer) = 0;
    /// receive()'s answer, and when it is positive the body it copied.
    virtual void noteReceived(int answer, const void* body) = 0;
};

} // namespace zv
