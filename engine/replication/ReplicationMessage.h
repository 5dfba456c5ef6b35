#pragma once
/// \class zv::ReplicationMessage
/// The body of one replication message, as text: a head line of
/// "key:value," items naming its kind ("kind:delta,step:12,"), then one
/// line per record. A record line is an operation character, an object id
/// and, after one blank, the record's text (object attribute text, or
/// "key:value," items). Attribute text escapes line breaks, so a record
/// never spans two lines.
///
/// Messages come from peers: read() checks the whole shape before anything
/// is taken and answers why a message is refused.

#include <string>
#include <string_view>
#include <vector>

namespace zv {

/// The longest body a host sends: longer messages go in parts, so every
/// part fits the default "max_message_size" of a client.
constexpr std::size_t MAX_HOST_MESSAGE = 32768;

/// The version of the replication protocol a hello names. Since 2 what the
/// host sends after its welcome is one deflate stream per client.
constexpr int REPLICATION_VERSION = 2;

/// What a record line does.
enum class RecordOp : char {
    CREATE = '+',   ///< a new object: its type and every attribute
    CHANGE = '~',   ///< attributes of a known object that changed
    DELETE = '-',   ///< a known object left the world
    EFFECT = '!',   ///< a named effect to play locally
    KEYBOARD = 'k', ///< a key event of a client
    MOUSE = 'm',    ///< a mouse event of a client
};

/// One record line, its text pointing into the message it was read from.
struct Record {
    RecordOp op;
    int id;
    std::string_view text;
};

class ReplicationMessage {
  public:
    /// Starts a message with its head items ("kind:hello,version:1,").
    explicit ReplicationMessage(std::string_view head = "");
    /// Starts over with a new head, keeping the memory.
    void reset(std::string_view head);
    /// Appends a record line; text must hold no line break.
    void add(RecordOp op, int id, std::string_view text = "");
    /// Appends the record lines of another message body (its head dropped).
    void addRecordsOf(const ReplicationMessage& other);
    const std::string& getText() const { return text; }
    int getSize() const { return static_cast<int>(text.size()); }
    /// The message as bodies of at most max_bytes, cut between records, each
    /// with the head; all but the last also say "more:true,". A record too
    /// long for a body of its own still goes alone.
    std::vector<std::string> split(std::size_t max_bytes) const;

    /// Splits body into its head and records. False, with the reason in
    /// error, when a line is not a record: an unknown operation, an id that
    /// is no number of 0 to INT_MAX / 2, or text without the blank before it.
    static bool read(std::string_view body, std::string_view& head, std::vector<Record>& records,
                     std::string& error);

  private:
    std::string text;
    std::size_t head_end = 0;
};

} // namespace zv
