#include "tools/zorvane-sprite/SpriteSource.h"

#include <fstream>

#include "engine/core/detail/Platform.h"
#include "engine/resources/detail/XpFile.h"

namespace zv::tool {

namespace {

// At most the first line's bytes that tell the kinds apart; none of a file
// that is no regular file (opening a pipe would wait for its writer).
std::string firstBytes(const std::string& file) {
    if (platform::isIrregularFile(file)) return "";
    std::ifstream in(file, std::ios::binary);
    std::string start(10, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(in.gcount()));
    return start;
}

} // namespace

bool isXpFile(const std::string& file) {
    return looksLikeXp(firstBytes(file));
}

bool isSectionedFile(const std::string& file) {
    const std::string start = firstBytes(file);
    return start.compare(0, 9, "<HEADER>\n") == 0 || start.compare(0, 10, "<HEADER>\r\n") == 0;
}

} // namespace zv::tool
