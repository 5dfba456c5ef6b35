/*
 * Hashes and describes the world, and lists how a replayed description differs from a recorded
 * one. diffWorlds() indexes the replayed lines by id, walks the recorded text once, pairing each
 * line with the next unpaired replayed line of its id, and then reports the replayed lines left
 * over. The index and the lines handed around are views, so both texts must stay unchanged until
 * the differences are made into strings.
 */
#include "engine/replay/detail/worldState.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "engine/core/LogManager.h"
#include "engine/core/StateHash.h"
#include "engine/text/KeyValueList.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"

namespace zv {

namespace {

// Calls take(line) for every line of text that is not empty.
template <typename Take> void forEachLine(std::string_view text, Take take) {
    // A last line without a newline is taken as well: find() gives npos, which min() cuts to the
    // size, and the second min() keeps remove_prefix() within the text.
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (end > 0) take(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

// The id a description starts with ("id:12,"), as describe() writes it
// first; -1 for one that starts otherwise.
long leadingId(std::string_view line) {
    constexpr std::string_view ID = "id:";
    if (line.substr(0, ID.size()) != ID) return -1;
    const char* begin = line.data() + ID.size();
    const char* end = line.data() + line.size();
    long id = -1;
    const auto [after, error] = std::from_chars(begin, end, id);
    // The digits must end at a comma or at the end of the line, so "id:12,type:Hero" gives 12 but
    // "id:12x" gives -1. Lines without a readable id thus share the key -1 and are paired with
    // each other in order.
    if (error != std::errc() || after == begin || (after != end && *after != ',')) return -1;
    return id;
}

// The type a description names, or "?" for one too long to split.
std::string typeOf(std::string_view line) {
    // The size is tested before the list is built, since the splitting is the costly part.
    if (line.size() > MAX_COMPARED_DESCRIPTION) return "?";
    return logExcerpt(KeyValueList(line).value("type"));
}

std::string nameOf(long id, const std::string& type) {
    return "object " + std::to_string(id) + " (" + type + ")";
}

// Lines are kept up to max_lines; the rest are only counted, and never made.
class Report {
  public:
    explicit Report(std::size_t new_max_lines) : max_lines(new_max_lines) {}

    // make_line is called at once or not at all, never stored, so the callers' lambdas may capture
    // locals by reference.
    template <typename MakeLine> void add(MakeLine make_line) {
        // One place is held back for the closing count: with max_lines 40, 39 differences are
        // kept, and a 40th and 41st give "... and 2 more differences" as the last line.
        if (lines.size() + 1 < max_lines)
            lines.push_back(make_line());
        else
            more++;
    }
    // Moves the lines out, so it is to be called once, after the last add().
    std::vector<std::string> take() {
        if (more > 0) lines.push_back("... and " + std::to_string(more) + " more differences");
        return std::move(lines);
    }

  private:
    std::size_t max_lines;
    std::vector<std::string> lines;
    std::size_t more = 0;
};

// The replayed objects of one id, in their order, and how many of them
// were paired with recorded ones so far.
struct Replayed {
    std::vector<std::string_view> lines;
    std::size_t paired = 0;
};

// The first pass finds attributes that are missing or changed, the second those only the replay
// has. Values are compared as text, so "4" and "4.0" differ.
void diffItems(const std::string& name, const KeyValueList& recorded, const KeyValueList& replayed,
               Report& report) {
    for (int i = 0; i < recorded.size(); i++) {
        const std::string_view key = recorded.keyAt(i);
        std::string_view value;
        if (!replayed.find(key, value)) {
            report.add([&] {
                return name + ": " + logExcerpt(key) + " recorded " +
                       logExcerpt(recorded.valueAt(i)) + ", absent in the replay";
            });
        } else if (value != recorded.valueAt(i)) {
            report.add([&] {
                return name + ": " + logExcerpt(key) + " recorded " +
                       logExcerpt(recorded.valueAt(i)) + ", replayed " + logExcerpt(value);
            });
        }
    }
    for (int i = 0; i < replayed.size(); i++) {
        std::string_view value;
        if (!recorded.find(replayed.keyAt(i), value))
            report.add([&] {
                return name + ": " + logExcerpt(replayed.keyAt(i)) + " replayed " +
                       logExcerpt(replayed.valueAt(i)) + ", absent in the recording";
            });
    }
}

void diffObject(long id, std::string_view recorded, std::string_view replayed, Report& report) {
    // Equal lines end here without being split, however long they are.
    if (recorded == replayed) return;
    // The recorded line is not split at this length, so the type shown comes from the replayed
    // one.
    if (recorded.size() > MAX_COMPARED_DESCRIPTION) {
        report.add([&] {
            return nameOf(id, typeOf(replayed)) + ": described in " +
                   std::to_string(recorded.size()) + " bytes, replayed in " +
                   std::to_string(replayed.size());
        });
        return;
    }
    const KeyValueList before(recorded);
    const KeyValueList after(replayed);
    diffItems(nameOf(id, logExcerpt(before.value("type"))), before, after, report);
}

} // namespace

uint64_t hashWorld() {
    StateHash hash;
    for (const Object* p_o : WorldManager::getInstance().getAllObjects(true))
        p_o->hashState(hash);
    return hash.value();
}

std::string describeWorld() {
    std::string text;
    // Takes the same list as hashWorld(), with the same argument, so that the description covers
    // the objects the hash covers.
    for (Object* p_o : WorldManager::getInstance().getAllObjects(true)) {
        text += p_o->describe();
        text += '\n';
    }
    return text;
}

std::vector<std::string> diffWorlds(std::string_view recorded, const std::string& replayed,
                                    std::size_t max_lines) {
    std::map<long, Replayed> replayed_objects;
    forEachLine(replayed, [&replayed_objects](std::string_view line) {
        replayed_objects[leadingId(line)].lines.push_back(line);
    });
    Report report(max_lines);
    forEachLine(recorded, [&](std::string_view line) {
        const long id = leadingId(line);
        const auto found = replayed_objects.find(id);
        // paired is the position of the next free line. With three recorded lines of id 0 and two
        // replayed, the first two are compared in order and the third is only in the recording.
        if (found != replayed_objects.end() && found->second.paired < found->second.lines.size())
            diffObject(id, line, found->second.lines[found->second.paired++], report);
        else
            report.add([&] { return nameOf(id, typeOf(line)) + ": only in the recording"; });
    });
    for (const auto& objects : replayed_objects) {
        const Replayed& unpaired = objects.second;
        // Starts after the lines already paired; an id the recording lacks has paired at 0, so all
        // its lines are reported.
        for (std::size_t k = unpaired.paired; k < unpaired.lines.size(); k++)
            report.add([&] {
                return nameOf(objects.first, typeOf(unpaired.lines[k])) + ": only in the replay";
            });
    }
    return report.take();
}

} // namespace zv
