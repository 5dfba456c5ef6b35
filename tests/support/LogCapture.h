#pragma once
// Points the log at a temporary file and starts the LogManager, so a test
// can read back the exact lines the engine wrote. Stops it again on
// destruction and restores the log level.

#include <string>
#include <vector>

#include "support/TempFile.h"

namespace zv::test {

class LogCapture {
  public:
    explicit LogCapture(int log_level = 0);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The whole file as written so far.
    std::string text() const;
    // Every line with its time and step-count prefix removed.
    std::vector<std::string> messages() const;
    // Whether some line's message is exactly this text.
    bool contains(const std::string& message) const;
    // How many lines carry exactly this message.
    int count(const std::string& message) const;
    // Whether some line's message contains this text.
    bool mentions(const std::string& fragment) const;
    // Empties the file, for tests that check what a later action writes.
    void clear();

    const std::string& path() const { return file.path(); }

  private:
    TempFile file;
};

// Lets a second pass at every look at the log's clock, so no line is held
// back as a repeat: for tests that count a line written each time. Undone
// by LogManager::setClock(nullptr), which a LogCapture does when it ends.
void writeEveryRepeat();

// The message part of a log line ("hh:mm:ss nnnn message").
std::string messageOf(const std::string& line);

} // namespace zv::test
