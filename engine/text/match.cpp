#include "engine/text/match.h"

#include <new>
#include <utility>

#include "engine/core/LogManager.h"
#include "engine/text/KeyValueList.h"

namespace zv {

namespace {

// The items of the last parse. Shared by every caller on purpose: a reader
// parses its string once, then asks for key after key with "".
KeyValueList& table() {
    static KeyValueList instance;
    return instance;
}

// Replaces the table with the items of str; false, with an empty table, when
// there is no memory for them.
bool parse(const std::string& str) {
    const LogManager& log = LogManager::getInstance();
    KeyValueList& t = table();
    t = KeyValueList();
    try {
        t = KeyValueList(str);
    } catch (const std::bad_alloc&) {
        log.writeLog("match(): unable to allocate key array!");
        return false;
    }
    for (int i = 0; i < t.size(); i++) {
        log.writeLog(25, "\titem number %d", i);
        log.writeLog(25, "\tkey %s", std::string(t.keyAt(i)).c_str());
        log.writeLog(25, "\tval %s", std::string(t.valueAt(i)).c_str());
    }
    log.writeLog(25, "match(): parsed.");
    for (int i = 0; i < t.size(); i++)
        log.writeLog(28, "\t%d  %s : %s", i, std::string(t.keyAt(i)).c_str(),
                     std::string(t.valueAt(i)).c_str());
    return true;
}

} // namespace

std::string match(std::string str, std::string find) {
    const LogManager& log = LogManager::getInstance();
    log.writeLog(25, "match(\"%s\", \"%s\")", str.c_str(), find.c_str());
    if (!str.empty() && !parse(str)) return "";
    const KeyValueList& t = table();
    log.writeLog(25, "match(): Looking for match '%s' among %d items.", find.c_str(), t.size());
    std::string_view value;
    if (!t.find(find, value)) return "";
    log.writeLog(28, "match(): found %s", find.c_str());
    return std::string(value);
}

} // namespace zv
