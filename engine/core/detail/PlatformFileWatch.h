#pragma once
/// \class zv::platform::FileWatch
/// Tells which of the files it watches were written or replaced since it was
/// last asked, without ever waiting: for reloading what a game programmer
/// edits while the game runs. Watches each file's folder rather than the
/// file, so a file an editor saves by renaming a new copy over the old one is
/// seen as well as one written in place; a change counts once its writer has
/// closed the file, so a file is never read half written. Linux's inotify.

#include <string>
#include <vector>

namespace zv::platform {

class FileWatch {
  public:
    /// Opens the watch; isOpen() says whether the system allowed it.
    FileWatch();
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    bool isOpen() const { return fd >= 0; }
    /// Watches the file from now on; false when its folder cannot be watched
    /// (missing, or the system's limit of watches reached).
    bool add(const std::string& path);
    /// The paths, as given to add(), of the files written or moved into place
    /// since the last call, each once; empty when nothing changed.
    std::vector<std::string> takeChanged();

  private:
    struct Watched {
        int folder;
        std::string name;
        std::string path;
    };

    void noteChange(int folder, const std::string& name, std::vector<std::string>& changed) const;

    int fd = -1;
    std::vector<Watched> files;
};

} // namespace zv::platform
