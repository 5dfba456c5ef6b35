#include "engine/text/match.h"

#include <new>
#include <utility>

#include "engine/core/LogManager.h"
#include "engine/text/KeyValueList.h"

namespace zv {

namespace {

// The text of the last parse and its items. Shared by every caller on
// purpose: a reader parses its string once, then asks for key after key
// with "".
struct Table {
    std::string text;
    KeyValueList items;
};

Table& table() {
    static Table instance;
    return instance;
}

// Replaces the table with the items of str; false, with an empty table, when
// there is no memory for them.
bool parse(std::string str) {
    const LogManager& log = LogManager::getInstance();
    Table& t = table();
    t.items = KeyValueList(); // nothing may point into the text it replaces
    try {
        t.text = std::move(str);
        t.items = KeyValueList(t.text);
    } catch (const std::bad_alloc&) {
        log.writeLog("match(): unable to allocate key array!");
        t.items = KeyValueList();
        return false;
    }
    const KeyValueList& items = t.items;
    for (int i = 0; i < items.size(); i++) {
        log.writeLog(25, "\titem number %d", i);
        log.writeLog(25, "\tkey %s", std::string(items.keyAt(i)).c_str());
        log.writeLog(25, "\tval %s", std::string(items.valueAt(i)).c_str());
    }
    log.writeLog(25, "match(): parsed.");
    for (int i = 0; i < items.size(); i++)
        log.writeLog(28, "\t%d  %s : %s", i, std::string(items.keyAt(i)).c_str(),
                     std::string(items.valueAt(i)).c_str());
    return true;
}

} // namespace

std::string match(std::string str, std::string find) {
    const LogManager& log = LogManager::getInstance();
    log.writeLog(25, "match(\"%s\", \"%s\")", str.c_str(), find.c_str());
    if (!str.empty() && !parse(std::move(str))) return "";
    const KeyValueList& items = table().items;
    log.writeLog(25, "match(): Looking for match '%s' among %d items.", find.c_str(), items.size());
    std::string_view value;
    if (!items.find(find, value)) return "";
    log.writeLog(28, "match(): found %s", find.c_str());
    return std::string(value);
}

} // namespace zv
