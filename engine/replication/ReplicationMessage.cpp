/*
 * Builds and parses the text body of a message. One string holds the head line and every record
 * after it; head_end marks the first byte past the head's line break, so records can be copied or
 * cut without parsing the head again. Reading goes the other way and copies nothing: the head and
 * each record's text are views into the caller's body, which must outlive them.
 */
#include "engine/replication/ReplicationMessage.h"

#include <climits>

namespace zv {

namespace {

bool isOp(char c) {
    // The cast may yield a value no enumerator has, which falls through to false. A new operation
    // must be listed here too, or read() refuses its lines.
    switch (static_cast<RecordOp>(c)) {
    case RecordOp::CREATE:
    case RecordOp::CHANGE:
    case RecordOp::DELETE:
    case RecordOp::EFFECT:
    case RecordOp::KEYBOARD:
    case RecordOp::MOUSE:
        return true;
    }
    return false;
}

// Ids stay in the range objects read from text may take.
constexpr int MAX_RECORD_ID = INT_MAX / 2;

// Reads the digits at the front of line into id; what follows them stays.
bool readId(std::string_view& line, int& id) {
    std::size_t digits = 0;
    long long value = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
        value = value * 10 + (line[digits] - '0');
        // Tested after each digit, so value stays far inside long long however many digits a peer
        // sends.
        if (value > MAX_RECORD_ID) return false;
        digits++;
    }
    if (digits == 0) return false;
    id = static_cast<int>(value);
    line.remove_prefix(digits);
    return true;
}

bool readRecord(std::string_view line, Record& record) {
    if (line.empty() || !isOp(line[0])) return false;
    record.op = static_cast<RecordOp>(line[0]);
    line.remove_prefix(1);
    if (!readId(line, record.id)) return false;
    // "-12" and "-12 " both give an empty text, while "-12x" is refused below.
    if (line.empty()) {
        record.text = line;
        return true;
    }
    if (line[0] != ' ') return false;
    record.text = line.substr(1);
    return true;
}

} // namespace

ReplicationMessage::ReplicationMessage(std::string_view head) {
    reset(head);
}

void ReplicationMessage::reset(std::string_view head) {
    text.assign(head);
    // Even an empty head gets its line break, so head_end is at least 1 and split() can subtract 1
    // from it.
    text += '\n';
    head_end = text.size();
}

void ReplicationMessage::add(RecordOp op, int id, std::string_view record_text) {
    text += static_cast<char>(op);
    text += std::to_string(id);
    if (!record_text.empty()) {
        text += ' ';
        text += record_text;
    }
    text += '\n';
}

void ReplicationMessage::addRecordsOf(const ReplicationMessage& other) {
    text.append(other.text, other.head_end, std::string::npos);
}

std::vector<std::string> ReplicationMessage::split(std::size_t max_bytes) const {
    const std::string_view head(text.data(), head_end - 1);
    const std::string more_head = std::string(head) + "more:true,\n";
    std::vector<std::string> parts;
    std::size_t from = head_end;
    while (from < text.size()) {
        // Records from here while they fit; always at least one.
        std::size_t to = text.find('\n', from) + 1;
        for (std::size_t next; to < text.size(); to = next) {
            next = text.find('\n', to) + 1;
            // Measured with the longer head, since a later part may follow. With the head
            // "kind:delta," more_head is 22 bytes; at max_bytes 32, two records of 4 bytes fit
            // (30) and a third (34) starts the next part.
            if (more_head.size() + next - from > max_bytes) break;
        }
        parts.push_back(more_head + text.substr(from, to - from));
        from = to;
    }
    if (parts.empty())
        parts.push_back(text);
    else
        parts.back().replace(0, more_head.size(), std::string(head) + "\n");
    return parts;
}

bool ReplicationMessage::read(std::string_view body, std::string_view& head,
                              std::vector<Record>& records, std::string& error) {
    records.clear();
    std::size_t line_end = body.find('\n');
    head = body.substr(0, line_end);
    int line_number = 1;
    // A line break at the very end closes the last record and starts no new one; an empty line
    // before that is refused.
    while (line_end != std::string_view::npos && line_end + 1 < body.size()) {
        body.remove_prefix(line_end + 1);
        line_end = body.find('\n');
        line_number++;
        Record record;
        if (!readRecord(body.substr(0, line_end), record)) {
            error = "line " + std::to_string(line_number) + " is no record";
            return false;
        }
        records.push_back(record);
    }
    return true;
}

} // namespace zv
