/*
 * Creates a uniquely named file, fills it, reads it back on request and deletes it at the end.
 */
#include "support/TempFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace zv::test {

TempFile::TempFile(const std::string& contents, const std::string& suffix) {
    std::string pattern = "/tmp/zorvane-test-XXXXXX" + suffix;
    // Rewrites the X's in place; the suffix length, 4 for ".log", tells it where they end.
    int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd >= 0)
        close(fd);
    file_path = pattern;
    std::ofstream(file_path, std::ios::binary) << contents;
}

TempFile::~TempFile() { std::remove(file_path.c_str()); }

std::string TempFile::read() const {
    std::ifstream in(file_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace zv::test
