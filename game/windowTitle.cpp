#include "game/windowTitle.h"

#include <string>
#include <string_view>

#include "engine/text/Config.h"
#include "engine/text/KeyValueList.h"

void nameWindow(CoopOptions::Mode mode) {
    zv::Config& config = zv::Config::getInstance();
    // A title set in code wins over the file's: ask the file first.
    std::string_view configured;
    if (zv::KeyValueList(config.readConfig()).find("window_title", configured) &&
        !configured.empty())
        return;
    std::string title = COOP_GAME;
    if (mode == CoopOptions::HOST) title += ": host";
    if (mode == CoopOptions::JOIN) title += ": joined";
    if (mode == CoopOptions::WATCH) title += ": watching";
    config.setWindowTitle(title);
}
