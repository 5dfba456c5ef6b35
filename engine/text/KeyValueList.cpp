#include "engine/text/KeyValueList.h"

#include <algorithm>
#include <cstring>

namespace zv {

namespace {

// The C locale's white space, spelled out: isspace() would depend on the
// locale and is undefined for negative chars.
bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isSeparator(char c) {
    return c == ':' || isWhiteSpace(c);
}

// Appends the bytes of piece that are not white space.
void appendVisible(std::string& out, std::string_view piece) {
    const auto blank = std::find_if(piece.begin(), piece.end(), isWhiteSpace);
    out.append(piece.begin(), blank);
    std::copy_if(blank, piece.end(), std::back_inserter(out),
                 [](char c) { return !isWhiteSpace(c); });
}

// FNV-1a: keys are short, and this spreads them well enough.
std::uint32_t hashOf(std::string_view key) {
    std::uint32_t hash = 2166136261u;
    for (char c : key)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

constexpr std::size_t FIRST_INDEX_SIZE = 64;

} // namespace

KeyValueList::KeyValueList(std::string_view source) : source_text(source) {
    text.reserve(source.size());
    items.reserve(FIRST_INDEX_SIZE / 2);
    index.assign(FIRST_INDEX_SIZE, 0);
    for (std::size_t begin = 0;;) {
        const void* comma = std::memchr(source.data() + begin, ',', source.size() - begin);
        const std::size_t end =
            comma ? static_cast<std::size_t>(static_cast<const char*>(comma) - source.data())
                  : source.size();
        if (!addElement(source, begin, end) || !comma) break;
        begin = end + 1;
    }
}

bool KeyValueList::addElement(std::string_view source, std::size_t begin, std::size_t end) {
    const std::string_view element = source.substr(begin, end - begin);
    // A piece starts at its first byte that is no separator and runs to the
    // next colon, so pieces of white space count with the colons around them.
    const auto nextPiece = [&element](std::size_t& pos) {
        while (pos < element.size() && isSeparator(element[pos]))
            pos++;
        const std::size_t piece_begin = pos;
        pos = std::min(element.find(':', pos), element.size());
        return element.substr(piece_begin, pos - piece_begin);
    };
    std::size_t pos = 0;
    const std::string_view key_piece = nextPiece(pos);
    if (key_piece.empty()) return element.find(':') == std::string_view::npos;

    const std::size_t key = text.size();
    appendVisible(text, key_piece);
    const std::string_view key_text(text.data() + key, text.size() - key);
    const std::size_t slot = slotOf(key_text);
    if (index[slot] != 0) {
        text.resize(key); // the first item of a key wins
        return true;
    }
    const std::string_view raw_value = nextPiece(pos);
    appendVisible(text, raw_value);
    items.push_back({static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key_text.size()),
                     static_cast<std::uint32_t>(text.size() - key - key_text.size()),
                     static_cast<std::uint32_t>(raw_value.data() - source.data()),
                     static_cast<std::uint32_t>(raw_value.size())});
    index[slot] = static_cast<std::uint32_t>(items.size());
    if (items.size() * 2 > index.size()) grow();
    return true;
}

std::size_t KeyValueList::slotOf(std::string_view key) const {
    const std::size_t mask = index.size() - 1;
    for (std::size_t slot = hashOf(key) & mask;; slot = (slot + 1) & mask)
        if (index[slot] == 0 || keyAt(static_cast<int>(index[slot] - 1)) == key) return slot;
}

void KeyValueList::grow() {
    index.assign(index.size() * 2, 0);
    for (std::size_t i = 0; i < items.size(); i++)
        index[slotOf(keyAt(static_cast<int>(i)))] = static_cast<std::uint32_t>(i + 1);
}

int KeyValueList::itemOf(std::string_view key) const {
    return static_cast<int>(index[slotOf(key)]) - 1;
}

bool KeyValueList::find(std::string_view key, std::string_view& value) const {
    const int item = itemOf(key);
    if (item < 0) return false;
    value = valueAt(item);
    return true;
}

std::string_view KeyValueList::value(std::string_view key) const {
    std::string_view found;
    return find(key, found) ? found : std::string_view();
}

bool KeyValueList::findRaw(std::string_view key, std::string_view& raw_value) const {
    const int item = itemOf(key);
    if (item < 0) return false;
    const Item& found = items[static_cast<std::size_t>(item)];
    raw_value = source_text.substr(found.raw_value, found.raw_value_size);
    return true;
}

std::string_view KeyValueList::keyAt(int i) const {
    const Item& item = items[static_cast<std::size_t>(i)];
    return std::string_view(text.data() + item.key, item.key_size);
}

std::string_view KeyValueList::valueAt(int i) const {
    const Item& item = items[static_cast<std::size_t>(i)];
    return std::string_view(text.data() + item.key + item.key_size, item.value_size);
}

} // namespace zv
