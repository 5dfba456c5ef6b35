#include "engine/text/Config.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <new>

#include "engine/core/LogManager.h"
#include "engine/text/match.h"
#include "engine/text/readInt.h"
#include "engine/text/toString.h"

namespace zv {

namespace {

// SFML window style bits.
constexpr int STYLE_DEFAULT = 5; // title bar and close button, no resizing
constexpr int STYLE_FULLSCREEN = 8;

// Each setter below receives a non-empty value; a value it rejects leaves
// the setting as it was.

void setInt(const char*, const std::string& value, int& setting) {
    setting = readInt(value);
}

// Window sizes and character counts are divided by when drawing.
void setPositive(const char* key, const std::string& value, int& setting) {
    const int number = readInt(value);
    if (number <= 0) {
        LogManager::getInstance().writeLog("loadConfig(): Warning! %s must be positive, keeping %d",
                                           key, setting);
        return;
    }
    setting = number;
}

// The loop sleeps for what is left of the frame time; 0 means never sleep.
void setNotNegative(const char* key, const std::string& value, int& setting) {
    const int number = readInt(value);
    if (number < 0) {
        LogManager::getInstance().writeLog(
            "loadConfig(): Warning! %s must not be negative, keeping %d", key, setting);
        return;
    }
    setting = number;
}

// The character size is the font scale times the cell size.
void setFontScale(const char* key, const std::string& value, float& setting) {
    // atof narrowed to float; strtod is the same without atof's undefined overflow.
    const float scale = static_cast<float>(std::strtod(value.c_str(), nullptr));
    if (!std::isfinite(scale) || scale <= 0) {
        LogManager::getInstance().writeLog("loadConfig(): Warning! %s must be positive, keeping %g",
                                           key, static_cast<double>(setting));
        return;
    }
    setting = scale;
}

void setString(const char*, const std::string& value, std::string& setting) {
    setting = value;
}

void setBool(const char*, const std::string& value, bool& setting) {
    setting = value == "true";
}

void setColor(const char*, const std::string& value, Color& setting) {
    if (!colorFromWord(value, setting))
        LogManager::getInstance().writeLog("loadConfig(): Unsupported window color '%s'",
                                           value.c_str());
}

void setStyle(const char*, const std::string& value, int& setting) {
    if (value == "fullscreen")
        setting = STYLE_FULLSCREEN;
    else if (value == "default")
        setting = STYLE_DEFAULT;
    else
        LogManager::getInstance().writeLog("loadConfig(): Unsupported window style '%s'",
                                           value.c_str());
}

} // namespace

Config& Config::getInstance() {
    static Config instance;
    return instance;
}

std::string Config::readConfig() const {
    const char* env_name = std::getenv("ZORVANE_CONFIG");
    const std::string file_name = env_name ? env_name : "zv-config.txt";
    // Binary mode: line ends are handled here, the same on every platform.
    std::ifstream file(file_name, std::ios::binary);
    if (!file.is_open()) {
        LogManager::getInstance().writeLog(
            1, "Config::readConfig(): Cannot open Zorvane configuration file '%s'.",
            file_name.c_str());
        return "";
    }
    std::string config;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        config += line;
    }
    return config;
}

void Config::loadConfig(std::string config) {
    if (config.empty()) config = readConfig();
    config_string = config;
    // With no text there is nothing to read: looking up keys now would read
    // whatever table an earlier, unrelated match() call left behind.
    if (config_string.empty()) return;
    match(config, "");

    // An absent key or an empty value keeps the setting as it is.
    const auto read = [this](const char* key, auto set, auto& setting) {
        const std::string value = lookUp(key);
        if (!value.empty()) set(key, value, setting);
    };
    read("frame_time", setNotNegative, frame_time);
    read("font_scale", setFontScale, font_scale);
    read("window_horizontal_pixels", setPositive, window_horizontal_pixels);
    read("window_vertical_pixels", setPositive, window_vertical_pixels);
    read("window_horizontal_chars", setPositive, window_horizontal_chars);
    read("window_vertical_chars", setPositive, window_vertical_chars);
    read("window_background_color", setColor, window_background_color);
    read("window_style", setStyle, window_style);
    read("window_title", setString, window_title);
    read("show_mouse", setBool, show_mouse);
    read("headless", setBool, headless);
    read("font_file", setString, font_file);
    read("logfile", setString, logfile);
    read("random_seed", setInt, random_seed);
    read("networking", setBool, networking);
    read("grid_width", setInt, grid_width);
    read("grid_height", setInt, grid_height);
    read("quadtree_depth", setInt, quadtree_depth);
    read("quadtree_threshold", setInt, quadtree_threshold);
    read("max_message_size", setPositive, max_message_size);
}

void Config::printConfig() const {
    const LogManager& log = LogManager::getInstance();
    log.writeLog(1, "-----------------------------------");
    log.writeLog(1, "Zorvane configuration:");
    log.writeLog(1, "  Window horizontal pixels: %d", window_horizontal_pixels);
    log.writeLog(1, "  Window vertical pixels: %d", window_vertical_pixels);
    log.writeLog(1, "  Window horizontal characters: %d", window_horizontal_chars);
    log.writeLog(1, "  Window vertical characters: %d", window_vertical_chars);
    log.writeLog(1, "  Window background color: %d", static_cast<int>(window_background_color));
    log.writeLog(1, "  Frame time: %d", frame_time);
    log.writeLog(1, "  Window style: %s", window_style == STYLE_DEFAULT ? "default" : "fullscreen");
    log.writeLog(1, "  Window title: %s", window_title.c_str());
    log.writeLog(1, "  Show mouse: %s", toString(show_mouse).c_str());
    log.writeLog(1, "  Headless: %s", toString(headless).c_str());
    log.writeLog(1, "  Font file: %s", font_file.c_str());
    log.writeLog(1, "  Log file: %s", logfile.c_str());
    log.writeLog(1, "  Random seed: %d", random_seed);
    log.writeLog(1, "  Networking: %s", toString(networking).c_str());
    log.writeLog(1, "  Scene graph: simple");
    log.writeLog(1, "-----------------------------------");
}

void Config::reset() {
    // Rebuild in place, so the defaults stay in one place: the member
    // initialisers. Config has no const or reference members, so references
    // to the instance stay valid.
    this->~Config();
    new (this) Config();
}

std::string Config::lookUp(std::string key) const {
    return match(config_string, key);
}

} // namespace zv
