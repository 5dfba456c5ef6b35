#pragma once
/// \file
/// The files of the web display's page (web/ in the source tree), built
/// into the engine: a game serves its page without any file beside it.

#include <cstddef>

namespace zv {

struct PageFile {
    const char* path; ///< as requested: "/index.html"
    const char* content_type;
    const unsigned char* bytes;
    std::size_t size;
};

extern const PageFile PAGE_FILES[];
extern const std::size_t PAGE_FILE_COUNT;

} // namespace zv
