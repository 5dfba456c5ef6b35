#pragma once
/// \class zv::ItemReader
/// Typed values from the items of one deserialize call. A value that cannot
/// be taken is reported with a warning in the name of its reader
/// ("Object::deserialize()") and leaves its attribute alone; a value with
/// text after its number is taken and the text reported. Does not own the
/// items.

#include <string>
#include <string_view>

#include "engine/text/KeyValueList.h"

namespace zv {

class ItemReader {
  public:
    /// reader names the operation in warnings; items must outlive this.
    ItemReader(const KeyValueList& items, const char* reader) : items(items), reader(reader) {}

    /// Text, escapes undone. Present even when empty: "type:," is the
    /// empty type.
    bool text(std::string_view key, std::string& value) const;
    /// A whole number as atoi reads it ("12", "-3", "+4"; a word reads as
    /// 0). False, with a warning, when the number does not fit an int.
    bool integer(std::string_view key, int& number) const;
    /// A float as atof reads it. False, with a warning, when it is not
    /// finite ("nan", "inf", "1e39").
    bool number(std::string_view key, float& number) const;
    /// True exactly for "true".
    bool flag(std::string_view key, bool& value) const;
    /// The value with its white space kept, as it stands in the text.
    bool raw(std::string_view key, std::string_view& value) const {
        return items.findRaw(key, value);
    }

  private:
    // The value when present and not empty.
    bool value(std::string_view key, std::string_view& found) const;
    void warn(const std::string& warning) const;
    void warnIgnored(std::string_view key, std::string_view value, std::size_t used) const;

    const KeyValueList& items;
    const char* reader;
};

} // namespace zv
