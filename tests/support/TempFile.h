#pragma once
// A uniquely named file under /tmp, removed when the object goes.

#include <string>

namespace zv::test {

class TempFile {
  public:
    // Creates the file with the given contents.
    explicit TempFile(const std::string& contents = "", const std::string& suffix = ".txt");
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return file_path; }
    std::string read() const;

  private:
    std::string file_path;
};

} // namespace zv::test
