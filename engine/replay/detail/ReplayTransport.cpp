/*
 * Answers the network manager's calls from the records of the cued step, read strictly forward. A
 * call takes the next network record as its answer, and many first replay the events lying in
 * front of it, so calls have to come in the recorded order. A record of the wrong kind is used up
 * all the same and gives -1. The connection count and the listening flag are rebuilt from the same
 * answers and events.
 */
#include "engine/replay/detail/ReplayTransport.h"

#include <cstring>
#include <string_view>

#include "engine/core/LogManager.h"
#include "engine/net/EventNetwork.h"
#include "engine/net/NetworkManager.h"
#include "engine/replay/detail/ReplayReader.h"

namespace zv {

ReplayTransport::ReplayTransport(const ReplayReader& new_reader, NetworkManager& new_network)
    : reader(new_reader), network(new_network) {
}

void ReplayTransport::cue(StepInputs inputs) {
    step = inputs;
}

void ReplayTransport::finish() {
    finished = true;
}

void ReplayTransport::reset() {
    cue(StepInputs());
    connections = 0;
    listening = false;
    finished = false;
}

int ReplayTransport::listen(const std::string&, const std::string&) {
    const int answer = untilAnswer("setServer");
    if (answer == 0) listening = true;
    return answer;
}

void ReplayTransport::stopListening() {
    listening = false;
}

bool ReplayTransport::isListening() const {
    return listening;
}

int ReplayTransport::listeningPort() {
    return recordedAnswer(next(), "getServerPort");
}

int ReplayTransport::connect(const std::string&, const std::string&) {
    const int answer = untilAnswer("connect");
    // Its CONNECT, or the CLOSE of its failure, comes in a later frame's record.
    if (answer >= 0) connections++;
    return answer;
}

int ReplayTransport::accept() {
    return untilAnswer("accept");
}

int ReplayTransport::serveFrame(int) {
    return untilAnswer("serveFrame");
}

int ReplayTransport::bytesWaiting(int) {
    return recordedAnswer(next(), "isData");
}

int ReplayTransport::serveOne(int) {
    return untilAnswer("genDataEvents");
}

int ReplayTransport::send(int, const void*, int) {
    // The peers are gone: nothing goes out, and the answer is the recorded
    // one, or once the replay is over a farewell's.
    if (finished) return 0;
    return untilAnswer("send");
}

int ReplayTransport::take(int, void* buffer, int size) {
    const RecordedInput* p_record = next();
    const int bytes = recordedAnswer(p_record, "receive", replay_format::RECEIVED);
    // Zero or a negative answer has no body, and one larger than the buffer is not copied: with
    // 100 recorded bytes and a size of 64 the answer is 100 and the buffer stays untouched. Past
    // this line the answer is positive, so p_record is not null.
    if (bytes <= 0 || size < bytes) return bytes;
    const std::string_view body = reader.getBody(*p_record);
    std::memcpy(buffer, body.data(), body.size());
    return bytes;
}

int ReplayTransport::queuedBytes(int) {
    return recordedAnswer(next(), "getQueuedBytes");
}

int ReplayTransport::connectionCount() const {
    return connections;
}

void ReplayTransport::close(int) {
    connections--;
}

// Skips keys, mouse input and window closes. The pointer is to the member record, which the next
// call overwrites, so its fields have to be read before that.
const RecordedInput* ReplayTransport::next() {
    while (step.next(record))
        if (record.kind == replay_format::NET_EVENT || record.kind == replay_format::NET_ANSWER ||
            record.kind == replay_format::RECEIVED)
            return &record;
    return nullptr;
}

int ReplayTransport::untilAnswer(const char* call) {
    const RecordedInput* p_record = next();
    for (; p_record && p_record->kind == replay_format::NET_EVENT; p_record = next())
        replayEvent(p_record->action, p_record->code, p_record->value);
    return recordedAnswer(p_record, call);
}

int ReplayTransport::recordedAnswer(const RecordedInput* p_record, const char* call,
                                    replay_format::Tag expected) {
    if (p_record && p_record->kind == expected) return p_record->value;
    // Past the recording's end (a game's farewell) there is nothing to compare.
    if (finished) return -1;
    LogManager::getInstance().writeLog(
        "NetworkManager::%s(): Warning! The recording holds no answer to this call here: the "
        "replay has left it.",
        call);
    return -1;
}

void ReplayTransport::replayEvent(int label, int sock_index, int bytes) {
    if (label == ACCEPT) connections++;
    // The count changes before the event is delivered. With two connections, a CLOSE of index 0 or
    // 1 lowers it; one of -1 or 2 is still delivered but leaves it alone.
    if (label == CLOSE && sock_index >= 0 && sock_index < connections) connections--;
    network.deliver(label, sock_index, bytes);
}

} // namespace zv
