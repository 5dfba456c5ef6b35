#include "engine/text/KeyValueList.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zv {

namespace {

// The C locale's white space, spelled out: isspace() would depend on the
// locale and is undefined for negative chars. Colons separate the pieces of
// an element, and white space counts with them.
constexpr std::array<bool, 256> byteSet(bool with_colon) {
    std::array<bool, 256> set{};
    for (char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        set[static_cast<unsigned char>(c)] = true;
    set[':'] = with_colon;
    return set;
}
constexpr std::array<bool, 256> WHITE_SPACE = byteSet(false);
constexpr std::array<bool, 256> SEPARATORS = byteSet(true);

bool isWhiteSpace(char c) {
    return WHITE_SPACE[static_cast<unsigned char>(c)];
}

bool isSeparator(char c) {
    return SEPARATORS[static_cast<unsigned char>(c)];
}

// The bytes that end a piece.
constexpr std::array<bool, 256> pieceEnds() {
    std::array<bool, 256> set{};
    set[':'] = true;
    set[','] = true;
    return set;
}
constexpr std::array<bool, 256> PIECE_ENDS = pieceEnds();

// The first ':' or ',' from at on, or end. Keys and values are most of a
// state's bytes, so they are looked through eight at a time: a byte of the
// word xor the sought byte is zero where it stands. The zero test may flag
// bytes more significant than a true zero (a borrow runs upward), never
// less: so the word is read with its first byte least significant, and the
// lowest flagged byte is exact.
const char* pieceEnd(const char* at, const char* end) {
    constexpr std::uint64_t ONES = 0x0101010101010101u;
    constexpr std::uint64_t HIGHS = 0x8080808080808080u;
    const auto zeroBytes = [](std::uint64_t word) { return (word - ONES) & ~word & HIGHS; };
    for (; end - at >= 8; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        word = __builtin_bswap64(word);
#endif
        const std::uint64_t found = zeroBytes(word ^ (ONES * ':')) | zeroBytes(word ^ (ONES * ','));
        if (found != 0) return at + __builtin_ctzll(found) / 8;
    }
    while (at != end && !PIECE_ENDS[static_cast<unsigned char>(*at)])
        at++;
    return at;
}

// Keys are short: compared a word at a time, without a call.
bool sameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const std::size_t size = a.size();
    if (size < 8) {
        for (std::size_t i = 0; i < size; i++)
            if (a[i] != b[i]) return false;
        return true;
    }
    for (std::size_t i = 0; i + 8 < size; i += 8)
        if (std::memcmp(a.data() + i, b.data() + i, 8) != 0) return false;
    return std::memcmp(a.data() + size - 8, b.data() + size - 8, 8) == 0;
}

// Eight bytes at a time, every byte mixed in: keys from outside must not
// pile up in a few slots. The last word overlaps the one before it, so every
// load has a fixed size.
std::uint64_t hashOf(std::string_view key) {
    constexpr std::uint64_t MULTIPLIER = 0x9e3779b97f4a7c15u;
    const auto mix = [](std::uint64_t hash, std::uint64_t word) {
        hash = (hash ^ word) * MULTIPLIER;
        return hash ^ (hash >> 29);
    };
    std::uint64_t hash = key.size() * MULTIPLIER;
    const char* bytes = key.data();
    std::size_t left = key.size();
    std::uint64_t word = 0;
    if (left < 8) {
        for (std::size_t i = 0; i < left; i++)
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
        return mix(hash, word);
    }
    for (; left > 8; bytes += 8, left -= 8) {
        std::memcpy(&word, bytes, 8);
        hash = mix(hash, word);
    }
    std::memcpy(&word, bytes + left - 8, 8);
    return mix(hash, word);
}

// Room for the items of a whole object's text (about 35) without growing.
constexpr std::size_t FIRST_INDEX_SIZE = 128;

} // namespace

// The index is made at its first size at once, not from the one empty slot
// of an empty list.
KeyValueList::KeyValueList(std::string_view text) : source(text), index(FIRST_INDEX_SIZE, 0) {
    // White space is rare, and where there is some (a path's nodes) it
    // stands in a short stretch: one quick look at the whole text (every
    // white space byte is at most a blank) finds that stretch, and only
    // pieces that reach into it are looked into.
    const auto isLow = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto first_low = std::find_if(text.begin(), text.end(), isLow);
    if (first_low != text.end()) {
        white_space_begin = &*first_low;
        white_space_end = &*std::find_if(text.rbegin(), text.rend(), isLow) + 1;
    }
    items.reserve(FIRST_INDEX_SIZE / 2);
    const char* at = text.data();
    const char* const end = at + text.size();
    for (;;) {
        const char* element_end = at;
        if (!addElement(at, end, element_end) || element_end == end) break;
        at = element_end + 1;
    }
}

bool KeyValueList::addElement(const char* at, const char* end, const char*& element_end) {
    // A piece starts at its first byte that is no separator and runs to the
    // next colon, so pieces of white space count with the colons around them.
    bool colon = false;
    const auto nextPiece = [&at, end, &colon]() {
        for (; at != end && isSeparator(*at); at++)
            colon = colon || *at == ':';
        const char* piece_begin = at;
        at = pieceEnd(at, end);
        return std::string_view(piece_begin, static_cast<std::size_t>(at - piece_begin));
    };
    const std::string_view key_piece = nextPiece();
    if (key_piece.empty()) {
        element_end = at;
        return !colon;
    }
    const std::size_t copied = visible_copy.size();
    const std::string_view key = visible(key_piece);
    const std::uint64_t hash = hashOf(key);
    const std::size_t slot = slotOf(key, hash);
    const std::string_view raw_value = nextPiece();
    // Further pieces of the element are ignored; mostly there are none.
    const void* comma =
        at == end || *at == ',' ? at : std::memchr(at, ',', static_cast<std::size_t>(end - at));
    element_end = comma ? static_cast<const char*>(comma) : end;
    if (index[slot] != 0) {
        visible_copy.resize(copied); // the first item of a key wins
        return true;
    }
    const std::string_view value = visible(raw_value);
    items.push_back({key.data(), value.data(), raw_value.data(),
                     static_cast<std::uint32_t>(key.size()),
                     static_cast<std::uint32_t>(value.size())});
    index[slot] = slotEntry(items.size(), hash);
    if (items.size() * 2 > index.size()) grow();
    return true;
}

std::string_view KeyValueList::withoutWhiteSpace(std::string_view piece) {
    const auto blank = std::find_if(piece.begin(), piece.end(), isWhiteSpace);
    if (blank == piece.end()) return piece;
    // The visible bytes of every piece together are never more than the
    // text: one reservation, and what points into the copy stays valid.
    if (visible_copy.capacity() == 0) visible_copy.reserve(source.size());
    const std::size_t begin = visible_copy.size();
    visible_copy.insert(visible_copy.end(), piece.begin(), blank);
    std::copy_if(blank, piece.end(), std::back_inserter(visible_copy),
                 [](char c) { return !isWhiteSpace(c); });
    return std::string_view(visible_copy.data() + begin, visible_copy.size() - begin);
}

std::uint64_t KeyValueList::slotEntry(std::size_t item_count, std::uint64_t hash) {
    return (hash & ~std::uint64_t(0xffffffffu)) | item_count;
}

std::size_t KeyValueList::slotOf(std::string_view key, std::uint64_t hash) const {
    const std::size_t mask = index.size() - 1;
    // The hash's high half tells most other keys apart without a compare.
    const std::uint64_t tag = slotEntry(0, hash);
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = index[slot];
        if (entry == 0) return slot;
        if ((entry & ~std::uint64_t(0xffffffffu)) == tag &&
            sameKey(keyAt(static_cast<int>((entry & 0xffffffffu) - 1)), key))
            return slot;
    }
}

int KeyValueList::itemOf(std::string_view key) const {
    // Readers mostly ask for the keys in the order they were written: the
    // item after the last one found is tried first, without hashing. Keys
    // are distinct, so a match there is the item of the key.
    if (next_item < items.size() && sameKey(keyAt(static_cast<int>(next_item)), key))
        return static_cast<int>(next_item++);
    const int item = static_cast<int>(index[slotOf(key, hashOf(key))] & 0xffffffffu) - 1;
    if (item >= 0) next_item = static_cast<std::size_t>(item) + 1;
    return item;
}

void KeyValueList::grow() {
    index.assign(index.size() * 2, 0);
    for (std::size_t i = 0; i < items.size(); i++) {
        const std::string_view key = keyAt(static_cast<int>(i));
        const std::uint64_t hash = hashOf(key);
        index[slotOf(key, hash)] = slotEntry(i + 1, hash);
    }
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
    const char* begin = items[static_cast<std::size_t>(item)].raw_value;
    const char* end = source.data() + source.size();
    raw_value = std::string_view(
        begin, static_cast<std::size_t>(
                   std::find_if(begin, end, [](char c) { return c == ':' || c == ','; }) - begin));
    return true;
}

std::string_view KeyValueList::keyAt(int i) const {
    const Item& item = items[static_cast<std::size_t>(i)];
    return std::string_view(item.key, item.key_size);
}

std::string_view KeyValueList::valueAt(int i) const {
    const Item& item = items[static_cast<std::size_t>(i)];
    return std::string_view(item.value, item.value_size);
}

} // namespace zv
