#pragma once
/// \file
/// The world's state as a recording keeps it: a 64-bit hash after every
/// step, and now and then a description of every object. Both walk the
/// world's own list, whose order comes from the order objects were made and
/// deleted, never from where they lie in memory.

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

/// Every object's hashState(), in the world's order.
uint64_t hashWorld();

/// One line per object, its describe() text, in the world's order.
std::string describeWorld();

/// What differs between two describeWorld() texts: one line per attribute
/// ("object 12 (Enemy): pos-x recorded 3.5, replayed 4"), or per object
/// found in only one of them. Objects are paired by id, in their order
/// (particles share id 0). At most max_lines lines, the last of them
/// saying how many more there were.
std::vector<std::string> diffWorlds(const std::string& recorded, const std::string& replayed,
                                    std::size_t max_lines = 40);

} // namespace zv
