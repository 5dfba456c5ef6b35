#pragma once
/// \class zv::Config
/// The engine's start-up settings, read once from "zv-config.txt" (or the file
/// named by ZORVANE_CONFIG) as a key-value list, or given as text. Every number
/// has a range; a value outside it, or text that is no number, is refused with
/// a warning and the setting keeps its previous value. A number followed by
/// other text (a missing comma joins the next line to it) is taken, and the
/// text named in a warning. The text is split once for all the keys.
///
/// A game sets what it decides itself in code, before the game manager
/// starts (which loads the configuration):
///
///     zv::Config& config = zv::Config::getInstance();
///     config.setWindowTitle("Star Miner");
///     config.setDisplay(zv::Display::TERMINAL);
///
/// Each typed setter checks its value as the file's value is checked (the
/// same warning, the previous value kept) and wins over the file; settings
/// given with setCommandLineSettings() win over both, and so do a replay's
/// recorded ones.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/Color.h"

namespace zv {

/// The ranges of the numeric settings. A window side holds at least one
/// character per pixel and at most what a real screen shows (an 8K screen is
/// 7680 pixels wide).
constexpr int MAX_WINDOW_PIXELS = 8192;
/// Milliseconds; 0 runs the loop flat out.
constexpr int MAX_FRAME_TIME = 10000;
/// The largest glyph, in pixels, drawn: font scale times the smaller cell side.
/// The font renders every glyph ahead at this size, so it bounds the memory.
constexpr int MAX_CHARACTER_SIZE = 512;
/// The largest font scale; a scale whose glyphs would be larger than
/// MAX_CHARACTER_SIZE is lowered to the largest that fits.
constexpr float MAX_FONT_SCALE = 10.0f;
/// The spatial-index settings are stored only; these keep them sensible.
constexpr int MAX_QUADTREE_THRESHOLD = 1000;
constexpr int MAX_QUADTREE_DEPTH = 20;
constexpr int MAX_GRID_CELLS = 1000;
/// Bytes, header included: a message is at least its 4-byte header, and at
/// most what a peer may make the engine hold for one connection.
constexpr int MIN_MESSAGE_SIZE = 4;
constexpr int MAX_MESSAGE_SIZE = 16 * 1024 * 1024;
/// Path searches under way at once; each holds memory for the cells it has
/// reached.
constexpr int MAX_PATH_SEARCHES = 1000000;
/// Milliseconds: the longest network time limit, an hour.
constexpr int MAX_NETWORK_TIMEOUT = 3600000;
/// Watchers of one game: each costs the host a stream of its own.
constexpr int MAX_WATCHERS = 64;
/// Steps between two full states of the world in a recording.
constexpr int MAX_KEYFRAME_STEPS = 1000000;
/// The most pages that may watch a game played in a browser, and the most
/// connections its web server holds at once.
constexpr int MAX_WEB_WATCHERS = 64;
constexpr int MAX_WEB_CONNECTIONS = 256;

/// Where the grid is drawn and input read: a window, the terminal the
/// program runs in, a web browser (the program serves the page), or nowhere
/// (headless: input comes only from a headless reader or a replay).
enum class Display { WINDOW, TERMINAL, HEADLESS, WEB };

class Config {
  public:
    /// The one configuration, made on first use.
    static Config& getInstance();

    /// The configuration file's text with comment and empty lines dropped.
    std::string readConfig() const;
    /// Reads the file when config is empty, else uses config itself. Settings
    /// given with setCommandLineSettings() win over either.
    void loadConfig(std::string config = "");
    /// Settings from a game's command line, in the configuration's own form
    /// ("sound:off,"): every later loadConfig() reads them over the file's.
    void setCommandLineSettings(std::string settings) { command_line = std::move(settings); }
    std::string getCommandLineSettings() const { return command_line; }
    /// The typed settings a game makes in code before start-up. Each answers
    /// 0, or -1 with the file's warning for the value when it is refused; a
    /// loadConfig() afterwards keeps them over the file's.
    int setDisplay(Display display);
    /// Any text, blanks included (the file's titles cannot hold blanks); an
    /// empty title keeps the current one, as an empty value in the file does.
    int setWindowTitle(const std::string& title);
    int setNetworking(bool on);
    /// 0 to MAX_FRAME_TIME milliseconds a step; 0 never sleeps.
    int setFrameTime(int milliseconds);
    /// HEADLESS when headless, else WINDOW, TERMINAL or WEB.
    Display getDisplay() const;

    /// Writes the settings to the log.
    void printConfig() const;
    /// loadConfig runs before the log is open, so its warnings go to standard
    /// error; this copies them into the log once it is open.
    void logStartUpWarnings();

    int getWindowHorizontalPixels() const { return window_horizontal_pixels; }
    int getWindowVerticalPixels() const { return window_vertical_pixels; }
    int getWindowHorizontalChars() const { return window_horizontal_chars; }
    int getWindowVerticalChars() const { return window_vertical_chars; }
    /// The SFML window style bits: title bar and close button, or fullscreen.
    int getWindowStyle() const { return window_style; }
    Color getWindowBackgroundColor() const { return window_background_color; }
    /// Milliseconds per game-loop step; 0 never sleeps.
    int getFrameTime() const { return frame_time; }
    /// Character size as a multiple of the smaller side of a cell.
    float getFontScale() const { return font_scale; }
    std::string getWindowTitle() const { return window_title; }
    bool getShowMouse() const { return show_mouse; }
    /// Whether the engine runs without a window, drawing or input.
    bool getHeadless() const { return headless; }
    /// The TrueType font, relative to the working directory.
    std::string getFontFile() const { return font_file; }
    /// A bitmap tileset drawn instead of the font, relative to the working
    /// directory; empty: the font.
    std::string getTileset() const { return tileset; }
    std::string getLogFile() const { return logfile; }
    /// 0 seeds the random generator from the time, -1 does not seed it.
    int getRandomSeed() const { return random_seed; }
    bool getNetworking() const { return networking; }
    /// Whether sound plays, where a device allows: "sound:off" silences it.
    bool getSound() const { return sound; }
    /// Whether the grid is drawn in the terminal the program runs in
    /// ("display:terminal").
    bool getTerminal() const { return display_setting == Display::TERMINAL; }
    /// Longest network message accepted from a peer, in bytes, its 4-byte
    /// header included.
    int getMaxMessageSize() const { return max_message_size; }
    /// Most path searches under way at once; the PathManager refuses more.
    int getMaxPathSearches() const { return max_path_searches; }
    /// Milliseconds a peer has to finish a message it has begun.
    int getMessageTimeout() const { return message_timeout; }
    /// Milliseconds a connection may stay silent before it is closed; 0 never.
    int getIdleTimeout() const { return idle_timeout; }
    /// Milliseconds a connect() may take before it is given up.
    int getConnectTimeout() const { return connect_timeout; }
    /// Steps between two full states of the world a recording keeps, for
    /// naming what differs when a replay drifts.
    int getKeyframeSteps() const { return keyframe_steps; }
    /// Milliseconds a replication client has to say hello after connecting.
    int getHelloTimeout() const { return hello_timeout; }
    /// Bytes a replication client may have waiting to go out before it is
    /// sent a fresh whole world instead of more changes.
    int getMaxBacklog() const { return max_backlog; }
    /// Replication clients that may watch a game at once, beside its players.
    int getMaxWatchers() const { return max_watchers; }
    /// Whether sprite files edited while the game runs are read again
    /// between frames; never while recording or replaying.
    bool getReloadSprites() const { return reload_sprites; }
    /// Where the web display serves its page: an IPv4 address of this
    /// machine (0.0.0.0: all of them) and a TCP port (0: any free one).
    std::string getWebAddress() const { return web_address; }
    int getWebPort() const { return web_port; }
    /// Most pages watching beside the one that plays.
    int getWebWatchers() const { return web_watchers; }
    /// Most connections the web server holds at once, pages and file
    /// requests together.
    int getWebConnections() const { return web_connections; }
    /// Bytes a page may have waiting to go out before it is sent the whole
    /// screen afresh, once it has read them, instead of every change.
    int getWebBacklog() const { return web_backlog; }
    /// Milliseconds a connection may take to send its request, or a page to
    /// read what was sent to it, before it is dropped.
    int getWebTimeout() const { return web_timeout; }

    /// Every setting back to its built-in default (for tests and restarts).
    void reset();

    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

  private:
    Config() = default;

    // Calls visit(key, check, field) for every setting, in the order the
    // text is read: loadConfig and the typed setters check values alike.
    template <typename Visit> void forEachSetting(Visit visit);
    // Has check take value into the setting; false, with the warning, when
    // it had something to say.
    template <typename Check, typename Setting>
    bool take(const char* key, Check check, const std::string& value, Setting& setting);
    // A typed setter's value, as the text of the key's setting.
    int setInCode(const char* key, const std::string& value);
    // Writes a warning, and keeps it for the log while the log is not open.
    void warn(const std::string& warning);
    // Settings whose limits depend on other settings, checked once all are read.
    void keepCharactersWithinPixels();
    void keepCharacterSizeRenderable();

    std::string config_string;
    std::string command_line;
    // What the typed setters took, by key, as text.
    std::map<std::string, std::string, std::less<>> in_code;
    int window_horizontal_pixels = 1024;
    int window_vertical_pixels = 768;
    int window_horizontal_chars = 80;
    int window_vertical_chars = 24;
    int window_style = 5;
    Color window_background_color = BLACK;
    int frame_time = 33;
    float font_scale = 2.0f;
    std::string window_title = "Zorvane";
    bool show_mouse = false;
    bool headless = false;
    std::string font_file = "zv-font.ttf";
    std::string tileset;
    std::string logfile = "zorvane.log";
    int random_seed = 0;
    bool networking = false;
    int quadtree_threshold = 1;
    int quadtree_depth = 10;
    int grid_width = 20;
    int grid_height = 8;
    int max_message_size = 65536;
    bool sound = true;
    int max_path_searches = 10000;
    int message_timeout = 5000;
    int idle_timeout = 0;
    int connect_timeout = 5000;
    int hello_timeout = 3000;
    int max_backlog = 65536;
    int max_watchers = 8;
    // WINDOW, TERMINAL or WEB: headless is a setting of its own.
    Display display_setting = Display::WINDOW;
    int keyframe_steps = 300;
    bool reload_sprites = false;
    std::string web_address = "127.0.0.1";
    int web_port = 8080;
    int web_watchers = 8;
    int web_connections = 32;
    int web_backlog = 262144;
    int web_timeout = 10000;
    std::vector<std::string> early_warnings;
};

} // namespace zv
