#include "engine/core/detail/PlatformAudio.h"

#include <fcntl.h>
#include <unistd.h>

#include <AL/alc.h>

namespace zv::platform {

namespace {

// Points standard error at /dev/null for its lifetime. The process has no
// other thread writing there while the device is probed at start-up.
class StandardErrorMuted {
  public:
    StandardErrorMuted() : saved(dup(STDERR_FILENO)) {
        const int null_device = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null_device == -1) return;
        dup2(null_device, STDERR_FILENO);
        close(null_device);
    }
    ~StandardErrorMuted() {
        if (saved == -1) return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    StandardErrorMuted(const StandardErrorMuted&) = delete;
    StandardErrorMuted& operator=(const StandardErrorMuted&) = delete;

  private:
    int saved;
};

} // namespace

bool audioDeviceOpens() {
    const StandardErrorMuted muted;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return false;
    // A device that cannot hold a context plays nothing either.
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return context != nullptr;
}

} // namespace zv::platform
