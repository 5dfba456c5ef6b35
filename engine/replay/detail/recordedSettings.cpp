/*
 * Writes the settings a replay depends on as text, and checks such a text before a replay uses it.
 * Both directions run on one table, SETTINGS: recordedSettings() writes its rows in order, while
 * checkRecordedSettings() looks each item up there, checks the value by the row's kind, and then
 * asks for the rows the format version requires. The check stops at the first fault, so applied is
 * complete only when the answer is empty.
 */
#include "engine/replay/detail/recordedSettings.h"

#include <charconv>
#include <climits>
#include <limits>

#include "engine/core/LogManager.h"
#include "engine/replay/detail/ReplayFormat.h"
#include "engine/text/Config.h"

namespace zv {

namespace {

enum class Kind {
    NUMBER,  // a whole number from the configuration, within its range
    SEED,    // the seed actually used: any whole number but 0, which asks the clock
    // Written from getNetworking() whatever the key, so a second flag would need a source of its
    // own in recordedSettings().
    FLAG,    // "true" or "false"
    DISPLAY, // "window" or "terminal": held by older recordings, never applied
};

struct RecordedSetting {
    const char* key;
    Kind kind;
    // Null in rows of another kind than NUMBER, so the kind must be tested before calling through
    // it.
    int (Config::*number)() const;
    // Both ends are allowed values. FLAG and DISPLAY rows leave them at 0, unread.
    long long min;
    long long max;
    // The first format version whose recordings must hold it, and the last
    // whose may.
    uint32_t required_from;
    uint32_t allowed_until;
};

constexpr uint32_t ALWAYS = 1;
// As required_from it keeps a setting from being written or missed; as allowed_until it sets no
// upper limit.
constexpr uint32_t NEVER = std::numeric_limits<uint32_t>::max();
constexpr uint32_t LAST_WITH_DISPLAY = replay_format::SESSION_VERSION - 1;

// In the order they are written; the ranges are the configuration's.
constexpr RecordedSetting SETTINGS[] = {
    {"frame_time", Kind::NUMBER, &Config::getFrameTime, 0, MAX_FRAME_TIME, ALWAYS, NEVER},
    {"window_horizontal_pixels", Kind::NUMBER, &Config::getWindowHorizontalPixels, 1,
     MAX_WINDOW_PIXELS, ALWAYS, NEVER},
    {"window_vertical_pixels", Kind::NUMBER, &Config::getWindowVerticalPixels, 1, MAX_WINDOW_PIXELS,
     ALWAYS, NEVER},
    {"window_horizontal_chars", Kind::NUMBER, &Config::getWindowHorizontalChars, 1,
     MAX_WINDOW_PIXELS, ALWAYS, NEVER},
    {"window_vertical_chars", Kind::NUMBER, &Config::getWindowVerticalChars, 1, MAX_WINDOW_PIXELS,
     ALWAYS, NEVER},
    {"random_seed", Kind::SEED, nullptr, INT_MIN, INT_MAX, ALWAYS, NEVER},
    {"networking", Kind::FLAG, nullptr, 0, 0, ALWAYS, NEVER},
    {"max_path_searches", Kind::NUMBER, &Config::getMaxPathSearches, 1, MAX_PATH_SEARCHES, ALWAYS,
     NEVER},
    {"max_message_size", Kind::NUMBER, &Config::getMaxMessageSize, MIN_MESSAGE_SIZE,
     MAX_MESSAGE_SIZE, ALWAYS, NEVER},
    // Recorded since the replication layer came, not yet in every older file.
    {"hello_timeout", Kind::NUMBER, &Config::getHelloTimeout, 1, MAX_NETWORK_TIMEOUT,
     replay_format::SESSION_VERSION, NEVER},
    {"max_backlog", Kind::NUMBER, &Config::getMaxBacklog, 0, MAX_MESSAGE_SIZE,
     replay_format::SESSION_VERSION, NEVER},
    // A host turns watchers away past it, which its clients' events show.
    {"max_watchers", Kind::NUMBER, &Config::getMaxWatchers, 0, MAX_WATCHERS,
     replay_format::WATCHERS_VERSION, NEVER},
    {"display", Kind::DISPLAY, nullptr, 0, 0, NEVER, LAST_WITH_DISPLAY},
};
constexpr std::size_t SETTING_COUNT = sizeof SETTINGS / sizeof SETTINGS[0];

// Null for an unknown key and also for a known one the version no longer allows, such as "display"
// from SESSION_VERSION on. The pointer leads into SETTINGS, from which the caller works out the
// row's index.
const RecordedSetting* find(std::string_view key, uint32_t version) {
    for (const RecordedSetting& setting : SETTINGS)
        if (key == setting.key && version <= setting.allowed_until) return &setting;
    return nullptr;
}

// Digits with an optional minus, as the writer writes a number.
bool readWholeNumber(std::string_view text, long long& number) {
    if (text.empty() || text[0] == '+') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must fill the whole text: "12x" stops at the x and is refused, as is a number too
    // large for long long.
    return error == std::errc() && end == text.data() + text.size();
}

bool isValid(const RecordedSetting& setting, std::string_view value) {
    long long number = 0;
    switch (setting.kind) {
    case Kind::NUMBER:
        return readWholeNumber(value, number) && number >= setting.min && number <= setting.max;
    case Kind::SEED:
        // Reading into a long long lets the range test see what an int could not hold: 2147483648
        // is read whole and then refused as above INT_MAX.
        return readWholeNumber(value, number) && number >= setting.min && number <= setting.max &&
               number != 0;
    case Kind::FLAG:
        return value == "true" || value == "false";
    case Kind::DISPLAY:
        return value == "window" || value == "terminal";
    }
    return false;
}

std::string quoted(std::string_view text) {
    return "\"" + logExcerpt(text) + "\"";
}

} // namespace

std::string recordedSettings(int seed) {
    const Config& config = Config::getInstance();
    std::string settings;
    for (const RecordedSetting& setting : SETTINGS) {
        if (setting.required_from == NEVER) continue;
        settings += setting.key;
        settings += ':';
        if (setting.kind == Kind::NUMBER)
            settings += std::to_string((config.*setting.number)());
        else if (setting.kind == Kind::SEED)
            settings += std::to_string(seed);
        else
            settings += config.getNetworking() ? "true" : "false";
        settings += ',';
    }
    return settings;
}

std::string checkRecordedSettings(std::string_view text, uint32_t version, std::string& applied,
                                  std::size_t& at) {
    applied.clear();
    bool seen[SETTING_COUNT] = {};
    for (std::size_t begin = 0; begin < text.size();) {
        at = begin;
        const std::size_t comma = text.find(',', begin);
        const std::size_t colon = text.find(':', begin);
        if (comma == std::string_view::npos)
            return "a setting without its comma (" + quoted(text.substr(begin)) + ")";
        // Without any colon left, colon is npos and larger than the comma, so this catches that
        // case too. Past this point begin <= colon < comma, which keeps the lengths below from
        // wrapping around.
        if (colon > comma)
            return "a setting without a value (" + quoted(text.substr(begin, comma - begin)) + ")";
        const std::string_view key = text.substr(begin, colon - begin);
        const std::string_view value = text.substr(colon + 1, comma - colon - 1);
        const RecordedSetting* p_setting = find(key, version);
        if (!p_setting) return "a setting a recording does not hold (" + quoted(key) + ")";
        bool& was_seen = seen[p_setting - SETTINGS];
        if (was_seen) return "the setting " + quoted(key) + " given twice";
        if (!isValid(*p_setting, value))
            return "a bad value for " + quoted(key) + " (" + quoted(value) + ")";
        was_seen = true;
        // The item is copied with its comma: for "frame_time:33," at 0 the colon is at 10 and the
        // comma at 13, so 14 characters go over. A display is checked like the rest but not passed
        // on.
        if (p_setting->kind != Kind::DISPLAY) applied.append(text.substr(begin, comma + 1 - begin));
        begin = comma + 1;
    }
    // A missing setting has no place in the text, so the offset goes back to the start.
    at = 0;
    // An empty text skips the loop above and fails here on the first required row, "frame_time".
    for (std::size_t i = 0; i < SETTING_COUNT; i++)
        if (!seen[i] && version >= SETTINGS[i].required_from)
            return std::string("no \"") + SETTINGS[i].key + "\" among the settings";
    return "";
}

} // namespace zv
