#pragma once
/// \class zv::KeyValueList
/// The items of one "key:value,key:value," text, split in a single pass and
/// indexed by key, so reading any number of keys costs one walk over the
/// text. White space is dropped everywhere; runs of colons count as one;
/// an element of colons only ends the list; the first item of a key wins.
/// Holds a copy of the keys and values (never more than the text) and an
/// index of a few words per distinct key.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class KeyValueList {
  public:
    KeyValueList() = default;
    /// Splits text. The raw values (findRaw) point into it, so they are
    /// valid only as long as text is.
    explicit KeyValueList(std::string_view text);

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
        std::uint32_t key;      // offset into text, then key_size bytes
        std::uint32_t key_size; // the value follows the key in text
        std::uint32_t value_size;
        std::uint32_t raw_value; // offset into the original text
        std::uint32_t raw_value_size;
    };

    // Splits one element; false when it is made of colons only.
    bool addElement(std::string_view source, std::size_t begin, std::size_t end);
    // The slot of the key in the index: its item's, or the empty one where
    // it would go.
    std::size_t slotOf(std::string_view key) const;
    // The item number of the key, or -1.
    int itemOf(std::string_view key) const;
    void grow();

    std::string text;        // keys and values, white space removed
    std::vector<Item> items; // one per distinct key, first occurrence
    // Open addressing, a power of two slots: item number + 1, or 0 for none.
    std::vector<std::uint32_t> index = std::vector<std::uint32_t>(1, 0);
    std::string_view source_text; // the original, for raw values
};

} // namespace zv
