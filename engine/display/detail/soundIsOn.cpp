#include "engine/display/detail/soundIsOn.h"

#include "engine/core/LogManager.h"
#include "engine/core/detail/PlatformAudio.h"
#include "engine/text/Config.h"

namespace zv {

namespace {

bool findDevice() {
    if (platform::audioDeviceOpens()) return true;
    // The player hears nothing and may never open the log: say why on the
    // terminal too, after the game if the game draws there.
    LogManager::getInstance().writeNotice("soundIsOn(): Warning! no audio device: sound is off");
    return false;
}

} // namespace

bool soundIsOn() {
    if (!Config::getInstance().getSound()) return false;
    static const bool device_found = findDevice();
    return device_found;
}

} // namespace zv
