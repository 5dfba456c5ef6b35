#pragma once
/// \file
/// The world's state as a recording keeps it: a 64-bit hash after every
/// step, and now and then a description of every object. Both walk the
/// world's own list, whose order comes from the order objects were made and
/// deleted, never from where they lie in memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

/// Every object's hashState(), in the world's order.
uint64_t hashWorld();

/// One line per object, its describe() text, in the world's order.
std::string describeWorld();

/// The longest description of one object that diffWorlds() compares
/// attribute by attribute; a longer one is compared whole. Splitting a
/// description takes several times its size, and no object of a game is
/// described at such length.
constexpr std::size_t MAX_COMPARED_DESCRIPTION = 1024 * 1024;

/// What differs between a recorded describeWorld() text and the replayed
/// one: one line per attribute ("object 12 (Enemy): pos-x recorded 3.5,
/// replayed 4"), or per object found in only one of them. Objects are
/// paired by the id their description starts with, in their order
/// (particles share id 0). Texts from the recording are shown as
/// logExcerpt() shows them. At most max_lines lines, the last of them
/// saying how many more there were. The recorded text is read one object
/// at a time: beyond the replayed world's index, what it holds costs no
/// memory.
std::vector<std::string> diffWorlds(std::string_view recorded, const std::string& replayed,
                                    std::size_t max_lines = 40);

} // namespace zv
