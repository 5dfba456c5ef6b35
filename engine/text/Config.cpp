#include "engine/text/Config.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>

#include "engine/core/LogManager.h"
#include "engine/text/KeyValueList.h"
#include "engine/text/attributeText.h"
#include "engine/text/toString.h"

namespace zv {

namespace {

// SFML window style bits.
constexpr int STYLE_DEFAULT = 5; // title bar and close button, no resizing
constexpr int STYLE_FULLSCREEN = 8;

// printf into a string: a warning is kept as text until the log is open.
std::string format(const char* text_format, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char* text_format, ...) {
    va_list args;
    va_start(args, text_format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, text_format, args);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::vsnprintf(text.data(), text.size() + 1, text_format, again);
    va_end(again);
    va_end(args);
    return text;
}

std::string notANumber(const char* key, const std::string& value, const std::string& previous) {
    return format("loadConfig(): Warning! %s '%s' is not a number, keeping %s", key, value.c_str(),
                  previous.c_str());
}

// Each setter below receives a non-empty value. It answers the warning for
// it, or the empty string when there is nothing to say. A setting whose value
// is refused stays as it was.

// The warning for text after a number that was taken, or "".
std::string afterNumber(const char* key, const std::string& value, const char* start,
                        const char* end) {
    if (end == start + value.size()) return "";
    return ignoredTextWarning("loadConfig()", key, value, static_cast<std::size_t>(end - start));
}

// A whole number read as atoi reads it (leading blanks, a sign, the digits up
// to the first other character: '33ms' is 33, with a warning for 'ms'), but
// text that does not start with one is no number at all.
std::string setIntIn(const char* key, const std::string& value, int& setting, long long min,
                     long long max) {
    const char* start = value.c_str();
    char* end = nullptr;
    const long long number = std::strtoll(start, &end, 10);
    if (end == start) return notANumber(key, value, toString(setting));
    if (number < min || number > max)
        return format("loadConfig(): Warning! %s must be %lld to %lld, keeping %d", key, min, max,
                      setting);
    setting = static_cast<int>(number);
    return afterNumber(key, value, start, end);
}

template <int MIN, int MAX>
std::string setInRange(const char* key, const std::string& value, int& setting) {
    return setIntIn(key, value, setting, MIN, MAX);
}

std::string setInt(const char* key, const std::string& value, int& setting) {
    return setInRange<INT_MIN, INT_MAX>(key, value, setting);
}

// The character size is the font scale times the cell size.
std::string setFontScale(const char* key, const std::string& value, float& setting) {
    const char* start = value.c_str();
    char* end = nullptr;
    const double scale = std::strtod(start, &end);
    if (end == start) return notANumber(key, value, toString(setting));
    // Checked before narrowing: a double beyond float's range has no float value.
    if (!(scale > 0 && scale <= MAX_FONT_SCALE))
        return format("loadConfig(): Warning! %s must be above 0 and at most %g, keeping %g", key,
                      static_cast<double>(MAX_FONT_SCALE), static_cast<double>(setting));
    setting = static_cast<float>(scale);
    return afterNumber(key, value, start, end);
}

std::string setString(const char*, const std::string& value, std::string& setting) {
    setting = value;
    return "";
}

std::string setBool(const char*, const std::string& value, bool& setting) {
    setting = value == "true";
    return "";
}

std::string setOnOff(const char* key, const std::string& value, bool& setting) {
    if (value == "on" || value == "true") {
        setting = true;
        return "";
    }
    if (value == "off" || value == "false") {
        setting = false;
        return "";
    }
    return format("loadConfig(): Warning! %s must be on or off, keeping %s", key,
                  setting ? "on" : "off");
}

// The words of the displays a setting can name; headless has its own.
const char* displayWord(Display display) {
    switch (display) {
    case Display::TERMINAL:
        return "terminal";
    case Display::WEB:
        return "web";
    default:
        return "window";
    }
}

std::string setDisplayWord(const char* key, const std::string& value, Display& display) {
    for (Display shown : {Display::WINDOW, Display::TERMINAL, Display::WEB}) {
        if (value != displayWord(shown)) continue;
        display = shown;
        return "";
    }
    return format("loadConfig(): Warning! %s must be window, terminal or web, keeping %s", key,
                  displayWord(display));
}

// Four numbers of 0 to 255 between dots, as an IPv4 address is written.
bool isIpv4Address(const std::string& value) {
    int parts = 0;
    std::size_t at = 0;
    while (at <= value.size()) {
        const std::size_t dot = std::min(value.find('.', at), value.size());
        const std::string part = value.substr(at, dot - at);
        if (part.empty() || part.size() > 3 ||
            part.find_first_not_of("0123456789") != std::string::npos || std::stoi(part) > 255)
            return false;
        parts++;
        at = dot + 1;
    }
    return parts == 4;
}

std::string setAddress(const char* key, const std::string& value, std::string& address) {
    if (isIpv4Address(value)) {
        address = value;
        return "";
    }
    return format("loadConfig(): Warning! %s must be an IPv4 address, keeping %s", key,
                  address.c_str());
}

std::string setColor(const char*, const std::string& value, Color& setting) {
    if (colorFromWord(value, setting)) return "";
    return format("loadConfig(): Unsupported window color '%s'", value.c_str());
}

std::string setStyle(const char*, const std::string& value, int& setting) {
    if (value == "fullscreen") {
        setting = STYLE_FULLSCREEN;
        return "";
    }
    if (value == "default") {
        setting = STYLE_DEFAULT;
        return "";
    }
    return format("loadConfig(): Unsupported window style '%s'", value.c_str());
}

// Cells narrower than a pixel cannot be drawn: at most one character per
// pixel. Answers the warning when it had to bring chars down.
std::string keepWithin(const char* chars_key, int& chars, const char* pixels_key, int pixels) {
    if (chars <= pixels) return "";
    const std::string warning = format("loadConfig(): Warning! %s %d is more than %s %d, using %d",
                                       chars_key, chars, pixels_key, pixels, pixels);
    chars = pixels;
    return warning;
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
    config_string = std::move(config);
    // One pass over each text for every key.
    const KeyValueList given(command_line);
    const KeyValueList file(config_string);
    // The command line wins over what the game set in code, which wins over
    // the text. An absent key or an empty value keeps the setting as it is.
    forEachSetting([&](const char* key, auto check, auto& setting) {
        std::string_view value;
        if (!given.find(key, value)) {
            const auto coded = in_code.find(key);
            value = coded != in_code.end() ? std::string_view(coded->second) : file.value(key);
        }
        if (!value.empty()) take(key, check, std::string(value), setting);
    });
    keepCharactersWithinPixels();
    keepCharacterSizeRenderable();
}

template <typename Visit> void Config::forEachSetting(Visit visit) {
    visit("frame_time", setInRange<0, MAX_FRAME_TIME>, frame_time);
    visit("font_scale", setFontScale, font_scale);
    visit("window_horizontal_pixels", setInRange<1, MAX_WINDOW_PIXELS>, window_horizontal_pixels);
    visit("window_vertical_pixels", setInRange<1, MAX_WINDOW_PIXELS>, window_vertical_pixels);
    visit("window_horizontal_chars", setInRange<1, MAX_WINDOW_PIXELS>, window_horizontal_chars);
    visit("window_vertical_chars", setInRange<1, MAX_WINDOW_PIXELS>, window_vertical_chars);
    visit("window_background_color", setColor, window_background_color);
    visit("window_style", setStyle, window_style);
    visit("window_title", setString, window_title);
    visit("show_mouse", setBool, show_mouse);
    visit("headless", setBool, headless);
    visit("font_file", setString, font_file);
    visit("tileset", setString, tileset);
    visit("logfile", setString, logfile);
    visit("random_seed", setInt, random_seed);
    visit("networking", setBool, networking);
    visit("grid_width", setInRange<1, MAX_GRID_CELLS>, grid_width);
    visit("grid_height", setInRange<1, MAX_GRID_CELLS>, grid_height);
    visit("quadtree_depth", setInRange<1, MAX_QUADTREE_DEPTH>, quadtree_depth);
    visit("quadtree_threshold", setInRange<1, MAX_QUADTREE_THRESHOLD>, quadtree_threshold);
    visit("max_message_size", setInRange<MIN_MESSAGE_SIZE, MAX_MESSAGE_SIZE>, max_message_size);
    visit("sound", setOnOff, sound);
    visit("max_path_searches", setInRange<1, MAX_PATH_SEARCHES>, max_path_searches);
    visit("message_timeout", setInRange<1, MAX_NETWORK_TIMEOUT>, message_timeout);
    visit("idle_timeout", setInRange<0, MAX_NETWORK_TIMEOUT>, idle_timeout);
    visit("connect_timeout", setInRange<1, MAX_NETWORK_TIMEOUT>, connect_timeout);
    visit("hello_timeout", setInRange<1, MAX_NETWORK_TIMEOUT>, hello_timeout);
    visit("max_backlog", setInRange<0, MAX_MESSAGE_SIZE>, max_backlog);
    visit("max_watchers", setInRange<0, MAX_WATCHERS>, max_watchers);
    visit("display", setDisplayWord, display_setting);
    visit("keyframe_steps", setInRange<1, MAX_KEYFRAME_STEPS>, keyframe_steps);
    visit("reload_sprites", setBool, reload_sprites);
    visit("web_address", setAddress, web_address);
    visit("web_port", setInRange<0, 65535>, web_port);
    visit("web_watchers", setInRange<0, MAX_WEB_WATCHERS>, web_watchers);
    visit("web_connections", setInRange<1, MAX_WEB_CONNECTIONS>, web_connections);
    visit("web_backlog", setInRange<1024, MAX_MESSAGE_SIZE>, web_backlog);
    visit("web_timeout", setInRange<1, MAX_NETWORK_TIMEOUT>, web_timeout);
}

template <typename Check, typename Setting>
bool Config::take(const char* key, Check check, const std::string& value, Setting& setting) {
    const std::string warning = check(key, value, setting);
    if (warning.empty()) return true;
    warn(warning);
    return false;
}

int Config::setInCode(const char* key, const std::string& value) {
    // As an empty value in the text, an empty one keeps the setting.
    if (value.empty()) return 0;
    bool taken = false;
    forEachSetting([&](const char* setting_key, auto check, auto& setting) {
        if (std::strcmp(setting_key, key) == 0) taken = take(key, check, value, setting);
    });
    // Values made in code have no text after them: a warning is a refusal.
    if (!taken) return -1;
    in_code[key] = value;
    return 0;
}

int Config::setDisplay(Display display) {
    if (display == Display::HEADLESS) return setInCode("headless", "true");
    const bool shown =
        display == Display::WINDOW || display == Display::TERMINAL || display == Display::WEB;
    const char* word = shown ? displayWord(display) : nullptr;
    // No display the engine knows: refused as the same number in the text is.
    if (!word) return setInCode("display", std::to_string(static_cast<int>(display)));
    if (setInCode("display", word) != 0) return -1;
    return setInCode("headless", "false");
}

int Config::setWindowTitle(const std::string& title) {
    return setInCode("window_title", title);
}

int Config::setNetworking(bool on) {
    return setInCode("networking", toString(on));
}

int Config::setFrameTime(int milliseconds) {
    return setInCode("frame_time", std::to_string(milliseconds));
}

Display Config::getDisplay() const {
    if (headless) return Display::HEADLESS;
    return display_setting;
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
    log.writeLog(1, "  Tileset: %s", tileset.empty() ? "none" : tileset.c_str());
    log.writeLog(1, "  Log file: %s", logfile.c_str());
    log.writeLog(1, "  Random seed: %d", random_seed);
    log.writeLog(1, "  Networking: %s", toString(networking).c_str());
    log.writeLog(1, "  Sound: %s", sound ? "on" : "off");
    log.writeLog(1, "  Max path searches: %d", max_path_searches);
    log.writeLog(1, "  Message timeout: %d", message_timeout);
    log.writeLog(1, "  Idle timeout: %d", idle_timeout);
    log.writeLog(1, "  Connect timeout: %d", connect_timeout);
    log.writeLog(1, "  Hello timeout: %d", hello_timeout);
    log.writeLog(1, "  Max backlog: %d", max_backlog);
    log.writeLog(1, "  Max watchers: %d", max_watchers);
    log.writeLog(1, "  Display: %s", displayWord(display_setting));
    log.writeLog(1, "  Keyframe steps: %d", keyframe_steps);
    log.writeLog(1, "  Web address: %s", web_address.c_str());
    log.writeLog(1, "  Web port: %d", web_port);
    log.writeLog(1, "  Web watchers: %d", web_watchers);
    log.writeLog(1, "  Web connections: %d", web_connections);
    log.writeLog(1, "  Web backlog: %d", web_backlog);
    log.writeLog(1, "  Web timeout: %d", web_timeout);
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

void Config::warn(const std::string& warning) {
    LogManager& log = LogManager::getInstance();
    log.writeLog("%s", warning.c_str());
    if (!log.isStarted()) early_warnings.push_back(warning);
}

void Config::logStartUpWarnings() {
    for (const std::string& warning : early_warnings)
        LogManager::getInstance().writeLog("%s", warning.c_str());
    early_warnings.clear();
}

void Config::keepCharactersWithinPixels() {
    // Checked once every setting is read: a file may change either side.
    for (const std::string& warning :
         {keepWithin("window_horizontal_chars", window_horizontal_chars, "window_horizontal_pixels",
                     window_horizontal_pixels),
          keepWithin("window_vertical_chars", window_vertical_chars, "window_vertical_pixels",
                     window_vertical_pixels)})
        if (!warning.empty()) warn(warning);
}

void Config::keepCharacterSizeRenderable() {
    const float cell_side =
        std::min(static_cast<float>(window_horizontal_pixels) / window_horizontal_chars,
                 static_cast<float>(window_vertical_pixels) / window_vertical_chars);
    if (font_scale * cell_side <= MAX_CHARACTER_SIZE) return;
    const float largest = MAX_CHARACTER_SIZE / cell_side;
    warn(format("loadConfig(): Warning! font_scale %g makes characters of more than %d pixels, "
                "using %g",
                static_cast<double>(font_scale), MAX_CHARACTER_SIZE, static_cast<double>(largest)));
    font_scale = largest;
}

} // namespace zv
