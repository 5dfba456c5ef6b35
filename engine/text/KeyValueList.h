#pragma once
/// \class zv::KeyValueList
/// The items of one "key:value,key:value," text, split in a single pass and
/// indexed by key, so reading any number of keys costs one walk over the
/// text. White space is dropped everywhere; runs of colons count as one;
/// an element of colons only ends the list; the first item of a key wins.
/// Keys and values point into the text where they hold no white space, else
/// into a copy without it; the list adds a few words per distinct key.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class KeyValueList {
  public:
    KeyValueList() = default;
    /// Splits text, which must outlive the list: keys and values point into it.
    explicit KeyValueList(std::string_view text);
    KeyValueList(const KeyValueList&) = delete;
    KeyValueList& operator=(const KeyValueList&) = delete;
    KeyValueList(KeyValueList&&) = default;
    KeyValueList& operator=(KeyValueList&&) = default;

    /// Whether some item has this key; value is then its value, white space
    /// removed, possibly empty.
    bool find(std::string_view key, std::string_view& value) const;
    /// The value of the key, or the empty string when there is no such item.
    std::string_view value(std::string_view key) const;
    /// As find, but the value as it stands in the text, white space inside
    /// it kept: from its first byte that is no blank or colon to the next
    /// colon.
    bool findRaw(std::string_view key, std::string_view& raw_value) const;

    /// The distinct keys, in their order in the text.
    int size() const { return static_cast<int>(items.size()); }
    std::string_view keyAt(int i) const;
    std::string_view valueAt(int i) const;

  private:
    struct Item {
        const char* key;
        const char* value;
        const char* raw_value; // in the text; runs to the next ':' or ','
        std::uint32_t key_size;
        std::uint32_t value_size;
    };

    // Splits the element that starts at at; element_end becomes its comma,
    // or end. False when it is made of colons only.
    bool addElement(const char* at, const char* end, const char*& element_end);
    // An index entry: the hash's high half, and item number + 1 below it.
    static std::uint64_t slotEntry(std::size_t item_count, std::uint64_t hash);
    // The piece without its white space: itself when it has none, else its
    // visible bytes copied to the end of visible_copy.
    std::string_view visible(std::string_view piece) {
        // Most pieces lie outside the stretch with white space: no call.
        const bool outside =
            piece.data() >= white_space_end || piece.data() + piece.size() <= white_space_begin;
        return outside ? piece : withoutWhiteSpace(piece);
    }
    std::string_view withoutWhiteSpace(std::string_view piece);
    // The slot of the key in the index: its item's, or the empty one where
    // it would go.
    std::size_t slotOf(std::string_view key, std::uint64_t hash) const;
    // The item number of the key, or -1.
    int itemOf(std::string_view key) const;
    void grow();

    std::string_view source; // the text split
    // From the first to past the last byte up to a blank, white space among them.
    const char* white_space_begin = nullptr;
    const char* white_space_end = nullptr;
    // Pieces that held white space, without it. Room for the whole text is
    // taken at once, so what points into it stays valid.
    std::vector<char> visible_copy;
    std::vector<Item> items; // one per distinct key, first occurrence
    // Open addressing, a power of two slots of slotEntry, or 0 for none.
    std::vector<std::uint64_t> index = std::vector<std::uint64_t>(1, 0);
    // The item after the last one found: lookups change no content.
    mutable std::size_t next_item = 0;
};

} // namespace zv
