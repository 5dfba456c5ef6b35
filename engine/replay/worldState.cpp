/*
 * Hashes and describes the world, and lists the differences between two descriptions. diffWorlds()
 * splits both texts completely into lists of attributes grouped by id, then compares the groups
 * position by position. Report gathers the lines from both passes and cuts them to the limit.
 * Since the groups lie in ordered maps, differences come out by rising id, first those seen from
 * the recording, then the objects only the replay has.
 */
#include "engine/replay/worldState.h"

#include <cstdlib>
#include <map>
#include <string_view>
#include <utility>

#include "engine/core/StateHash.h"
#include "engine/text/KeyValueList.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"

namespace zv {

namespace {

// The objects of a description, by id and then in their order.
using Objects = std::map<long, std::vector<KeyValueList>>;

Objects splitObjects(std::string_view text) {
    Objects objects;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // Moves on before the test for a blank line; with the two swapped, a blank line would be
        // met again forever.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty()) continue;
        KeyValueList items(line);
        // strtol() needs a terminated string, hence the copy of the view. It gives 0 for text that
        // does not start with a number, so such an object is grouped with those of id 0.
        const long id = std::strtol(std::string(items.value("id")).c_str(), nullptr, 10);
        objects[id].push_back(std::move(items));
    }
    return objects;
}

std::string nameOf(long id, const KeyValueList& items) {
    return "object " + std::to_string(id) + " (" + std::string(items.value("type")) + ")";
}

// Lines are kept up to max_lines; the rest are only counted.
class Report {
  public:
    explicit Report(std::size_t new_max_lines) : max_lines(new_max_lines) {}

    void add(std::string line) {
        // Keeps the last place for the count: with max_lines 3 and five differences, two are kept
        // and take() adds "... and 3 more differences".
        if (lines.size() + 1 < max_lines)
            lines.push_back(std::move(line));
        else
            more++;
    }
    // Empties the report by moving its lines out, so nothing is to be added or taken afterwards.
    std::vector<std::string> take() {
        if (more > 0) lines.push_back("... and " + std::to_string(more) + " more differences");
        return std::move(lines);
    }

  private:
    std::size_t max_lines;
    std::vector<std::string> lines;
    std::size_t more = 0;
};

void diffItems(const std::string& name, const KeyValueList& recorded, const KeyValueList& replayed,
               Report& report) {
    for (int i = 0; i < recorded.size(); i++) {
        const std::string_view key = recorded.keyAt(i);
        std::string_view value;
        if (!replayed.find(key, value)) {
            report.add(name + ": " + std::string(key) + " recorded " +
                       std::string(recorded.valueAt(i)) + ", absent in the replay");
        } else if (value != recorded.valueAt(i)) {
            report.add(name + ": " + std::string(key) + " recorded " +
                       std::string(recorded.valueAt(i)) + ", replayed " + std::string(value));
        }
    }
    // Only absence matters in this pass, since changed values were reported in the first; the
    // value found is not used.
    for (int i = 0; i < replayed.size(); i++) {
        std::string_view value;
        if (!recorded.find(replayed.keyAt(i), value))
            report.add(name + ": " + std::string(replayed.keyAt(i)) + " replayed " +
                       std::string(replayed.valueAt(i)) + ", absent in the recording");
    }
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
    for (Object* p_o : WorldManager::getInstance().getAllObjects(true)) {
        // Each description ends in a newline, which splitObjects() cuts at, so one object per line
        // holds only while describe() puts no newline in its text.
        text += p_o->describe();
        text += '\n';
    }
    return text;
}

std::vector<std::string> diffWorlds(const std::string& recorded, const std::string& replayed,
                                    std::size_t max_lines) {
    const Objects before = splitObjects(recorded);
    const Objects after = splitObjects(replayed);
    Report report(max_lines);
    for (const auto& [id, objects] : before) {
        const auto found = after.find(id);
        // 0 when the replay lacks the id, so that found is not used when it is end(). With three
        // recorded and two replayed objects of one id, common is 2 and the third is reported as
        // only in the recording.
        const std::size_t common = found == after.end() ? 0 : found->second.size();
        for (std::size_t k = 0; k < objects.size(); k++) {
            const std::string name = nameOf(id, objects[k]);
            if (k < common)
                diffItems(name, objects[k], found->second[k], report);
            else
                report.add(name + ": only in the recording");
        }
    }
    for (const auto& [id, objects] : after) {
        const auto found = before.find(id);
        const std::size_t common = found == before.end() ? 0 : found->second.size();
        // Starts at the recorded count, as the objects before it were compared in the first pass.
        for (std::size_t k = common; k < objects.size(); k++)
            report.add(nameOf(id, objects[k]) + ": only in the replay");
    }
    return report.take();
}

} // namespace zv
