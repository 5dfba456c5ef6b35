#include "engine/text/match.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>

#include "engine/core/LogManager.h"

namespace zv {

namespace {

// The keys and values of the last parse. Shared by every caller on purpose:
// a reader parses its string once, then asks for key after key with "".
struct Table {
    std::unique_ptr<std::string[]> keys;
    std::unique_ptr<std::string[]> vals;
    int item_count = 0;

    void forget() {
        keys.reset();
        vals.reset();
        item_count = 0;
    }
};

Table& table() {
    static Table instance;
    return instance;
}

// The C locale's white space, spelled out: isspace() would depend on the
// locale and is undefined for negative chars.
bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string withoutWhiteSpace(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), isWhiteSpace), text.end());
    return text;
}

// Returns the next piece of text between separators at or after pos and moves
// pos past it. Runs of separators count as one and leading ones are skipped,
// so a piece is never empty: the empty view means nothing is left. Each caller
// keeps its own pos, so splitting an element never disturbs the walk over
// the elements.
std::string_view nextPiece(std::string_view text, char separator, std::size_t& pos) {
    const std::size_t begin = text.find_first_not_of(separator, pos);
    if (begin == std::string_view::npos) {
        pos = text.size();
        return {};
    }
    pos = std::min(text.find(separator, begin), text.size());
    return text.substr(begin, pos - begin);
}

// Fresh tables with one empty slot per comma-separated element; false (with
// the tables forgotten) when there is no memory for them.
bool allocate(Table& t, std::size_t slots) {
    const LogManager& log = LogManager::getInstance();
    t.forget();
    t.keys.reset(new (std::nothrow) std::string[slots]);
    if (!t.keys) {
        log.writeLog("match(): unable to allocate key array!");
        return false;
    }
    t.vals.reset(new (std::nothrow) std::string[slots]);
    if (!t.vals) {
        log.writeLog("match(): unable to allocate val array!");
        t.forget();
        return false;
    }
    return true;
}

// Stores one comma-separated element as the next item; false when the
// element is made of colons only, which ends the parse.
bool addItem(Table& t, std::string_view element) {
    const LogManager& log = LogManager::getInstance();
    log.writeLog(25, "\titem number %d", t.item_count);
    log.writeLog(28, "\tp_element is '%s' (%p)", std::string(element).c_str(),
                 static_cast<const void*>(element.data()));
    std::size_t pos = 0;
    const std::string_view key = nextPiece(element, ':', pos);
    if (key.empty()) {
        log.writeLog(28, "\ttoken is '%s' (%p)", "(null)", nullptr);
        return false;
    }
    log.writeLog(28, "\ttoken is '%s' (%p)", std::string(key).c_str(),
                 static_cast<const void*>(key.data()));
    t.keys[t.item_count] = key;
    log.writeLog(25, "\tkey %s", t.keys[t.item_count].c_str());
    t.vals[t.item_count] = nextPiece(element, ':', pos);
    log.writeLog(25, "\tval %s", t.vals[t.item_count].c_str());
    t.item_count++;
    return true;
}

// Replaces the tables with the items of str (white space already removed).
bool parse(const std::string& str) {
    const LogManager& log = LogManager::getInstance();
    Table& t = table();
    const int slots = static_cast<int>(std::count(str.begin(), str.end(), ',')) + 1;
    log.writeLog(25, "match(): number of elements allocated is %d", slots);
    if (!allocate(t, slots)) return false;

    const std::string_view text(str);
    std::size_t pos = 0;
    for (auto element = nextPiece(text, ',', pos); !element.empty();
         element = nextPiece(text, ',', pos))
        if (!addItem(t, element)) break;

    log.writeLog(25, "match(): parsed.");
    for (int i = 0; i < t.item_count; i++)
        log.writeLog(28, "\t%d  %s : %s", i, t.keys[i].c_str(), t.vals[i].c_str());
    return true;
}

std::string lookUp(const std::string& find) {
    const LogManager& log = LogManager::getInstance();
    const Table& t = table();
    log.writeLog(25, "match(): Looking for match '%s' among %d items.", find.c_str(), t.item_count);
    for (int i = 0; i < t.item_count; i++) {
        log.writeLog(28, "match(): %d: %s == %s?", i, t.keys[i].c_str(), find.c_str());
        if (t.keys[i] == find) return t.vals[i];
    }
    return "";
}

} // namespace

std::string match(std::string str, std::string find) {
    LogManager::getInstance().writeLog(25, "match(\"%s\", \"%s\")", str.c_str(), find.c_str());
    if (!str.empty() && !parse(withoutWhiteSpace(std::move(str)))) return "";
    return lookUp(find);
}

} // namespace zv
