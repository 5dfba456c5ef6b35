#include "game/windowTitle.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include "engine/display/DisplayManager.h"
#include "engine/text/Config.h"
#include "engine/text/KeyValueList.h"

std::string windowTitleSetting() {
    const std::string configured = zv::Config::getInstance().readConfig();
    std::string_view title;
    if (zv::KeyValueList(configured).find("window_title", title) && !title.empty()) return "";
    return std::string("window_title:") + COOP_GAME + ",";
}

void titleWindowWithSide(CoopOptions::Mode mode) {
    sf::RenderWindow* p_window = zv::DisplayManager::getInstance().getWindow();
    if (mode == CoopOptions::ALONE || !p_window) return;
    // Set on the window itself: the configuration's text cannot carry the
    // ": " (a colon ends its value, and blanks are dropped).
    const std::string title = zv::Config::getInstance().getWindowTitle() +
                              (mode == CoopOptions::HOST ? ": host" : ": joined");
    p_window->setTitle(sf::String::fromUtf8(title.begin(), title.end()));
}
