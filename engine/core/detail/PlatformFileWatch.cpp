/*
 * Turns inotify events on folders into the list of watched paths that changed. add() stores a
 * folder's watch descriptor with the bare file name and the path as given. takeChanged() empties
 * the event queue without waiting, and noteChange() matches each event's descriptor and name
 * against those records, so events for other files in the same folder drop out.
 */
#include "engine/core/detail/PlatformFileWatch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace zv::platform {

namespace {

// What counts as a new version of a file: its writer closed it, or another
// file was renamed onto its name.
constexpr uint32_t CHANGES = IN_CLOSE_WRITE | IN_MOVED_TO;

void addOnce(std::vector<std::string>& paths, const std::string& path) {
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
}

} // namespace

FileWatch::FileWatch() : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
}

FileWatch::~FileWatch() {
    if (fd >= 0) close(fd);
}

bool FileWatch::add(const std::string& path) {
    if (fd < 0) return false;
    const std::size_t slash = path.rfind('/');
    // The slash stays with the folder: "maps/a.txt" gives "maps/" and "a.txt", and "/a.txt" gives
    // "/" rather than an empty folder.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The same folder asked again gives the same descriptor.
    const int watch = inotify_add_watch(fd, folder.c_str(), CHANGES);
    if (watch < 0) return false;
    files.push_back({watch, name, path});
    return true;
}

std::vector<std::string> FileWatch::takeChanged() {
    std::vector<std::string> changed;
    if (fd < 0) return changed;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t size = read(fd, buffer, sizeof buffer);
        // An empty queue makes the non-blocking read fail, which is the normal way out.
        if (size <= 0) break;
        for (ssize_t at = 0; at < size;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof event;
            // event.len includes the zero bytes that pad the name, so this lands on the next
            // event's header.
            at += static_cast<ssize_t>(sizeof event + event.len);
            // Events were lost: any file may have changed.
            if (event.mask & IN_Q_OVERFLOW) {
                for (const Watched& file : files)
                    addOnce(changed, file.path);
                continue;
            }
            if (event.len > 0) noteChange(event.wd, name, changed);
        }
    }
    return changed;
}

void FileWatch::noteChange(int folder, const std::string& name,
                           std::vector<std::string>& changed) const {
    // Runs through the whole list, since "a.txt" and "./a.txt" share a descriptor and name and
    // both paths must be reported.
    for (const Watched& file : files)
        if (file.folder == folder && file.name == name) addOnce(changed, file.path);
}

} // namespace zv::platform
