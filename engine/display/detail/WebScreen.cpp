#include "engine/display/detail/WebScreen.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/LogManager.h"
#include "engine/core/PlatformAddresses.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/InputSink.h"
#include "engine/display/Music.h"
#include "engine/display/detail/PageMessage.h"
#include "engine/display/detail/WebProtocol.h"
#include "engine/text/Config.h"
#include "engine/web/detail/pageFiles.h"

namespace zv {

namespace {

// A sound or music file larger than this plays on this machine only.
constexpr std::streamoff MAX_SOUND_FILE = 32 * 1024 * 1024;
// The font, likewise, or the page has none.
constexpr std::streamoff MAX_FONT_FILE = 16 * 1024 * 1024;

void appendU16(int value, std::string& out) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

// The whole file into bytes, when it is at most limit bytes long.
bool readFile(const std::string& path, std::streamoff limit, std::string& bytes) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    const std::streamoff size = file.tellg();
    if (size < 0 || size > limit) return false;
    bytes.resize(static_cast<std::size_t>(size));
    file.seekg(0);
    return static_cast<bool>(file.read(bytes.data(), size));
}

std::string audioType(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : file.substr(dot + 1);
    if (extension == "wav") return "audio/wav";
    if (extension == "ogg") return "audio/ogg";
    if (extension == "flac") return "audio/flac";
    return "application/octet-stream";
}

int nearestCell(float position) {
    return static_cast<int>(std::floor(position + 0.5f));
}

} // namespace

WebScreen::WebScreen() = default;

WebScreen::~WebScreen() {
    close();
}

int WebScreen::open() {
    const Config& config = Config::getInstance();
    LogManager& log = LogManager::getInstance();
    const int columns = config.getWindowHorizontalChars();
    const int rows = config.getWindowVerticalChars();
    frame.resize(columns, rows, charWidth(), charHeight());
    backlog = config.getWebBacklog();
    max_watchers = config.getWebWatchers();
    if (addFiles() != 0) return -1;

    WebLimits limits;
    limits.connections = config.getWebConnections();
    limits.timeout_ms = config.getWebTimeout();
    limits.backlog = static_cast<std::size_t>(backlog);
    const std::string address = config.getWebAddress();
    if (server.open(address, config.getWebPort(), limits) != 0) return -1;
    opened = true;
    setSoundRelay(this);

    const sf::Color background = colorToSFML(config.getWindowBackgroundColor());
    hello.clear();
    hello += static_cast<char>(web::HELLO);
    hello += static_cast<char>(web::PROTOCOL_VERSION);
    appendU16(columns, hello);
    appendU16(rows, hello);
    appendU16(config.getWindowHorizontalPixels(), hello);
    appendU16(config.getWindowVerticalPixels(), hello);
    appendU16(static_cast<int>(std::lround(config.getFontScale() * 100)), hello);
    hello += static_cast<char>(background.r);
    hello += static_cast<char>(background.g);
    hello += static_cast<char>(background.b);
    hello += static_cast<char>(config.getSound() ? 1 : 0);

    const int port = server.getPort();
    if (address != "0.0.0.0") {
        log.writeLog("DisplayManager::startUp(): Note! Playing in a web browser at "
                     "http://%s:%d/",
                     address.c_str(), port);
        return 0;
    }
    log.writeLog("DisplayManager::startUp(): Note! Playing in a web browser at "
                 "http://127.0.0.1:%d/ on this machine",
                 port);
    for (const std::string& reachable : platform::localAddresses())
        log.writeLog("DisplayManager::startUp(): Note! and at http://%s:%d/", reachable.c_str(),
                     port);
    return 0;
}

// The page's own files, and the font as the window would load it.
int WebScreen::addFiles() {
    for (std::size_t i = 0; i < PAGE_FILE_COUNT; i++) {
        const PageFile& file = PAGE_FILES[i];
        server.addFile(file.path, file.content_type,
                       std::string(reinterpret_cast<const char*>(file.bytes), file.size));
    }
    const std::string font_file = Config::getInstance().getFontFile();
    std::string font;
    if (!readFile(font_file, MAX_FONT_FILE, font)) {
        LogManager::getInstance().writeLog(
            "DisplayManager::startUp(): Unable to load font from file '%s'.", font_file.c_str());
        return -1;
    }
    server.addFile("/font.ttf", "font/ttf", std::move(font));
    return 0;
}

void WebScreen::close() {
    if (!opened) return;
    opened = false;
    if (getSoundRelay() == this) setSoundRelay(nullptr);
    server.close(PageClose::GAME_OVER);
    player = 0;
    watchers.clear();
    behind.clear();
}

void WebScreen::drawCh(Vector view_pos, char32_t code, sf::Color color) {
    // Halves go to the cell on the right and below, as rounding the pixel would.
    frame.put(nearestCell(view_pos.getX()), nearestCell(view_pos.getY()), code, color);
}

int WebScreen::drawShape(const sf::Shape& figure) {
    frame.putFigure(figure);
    return 0;
}

void WebScreen::setShake(int x, int y) {
    frame.setShake(x, y);
}

int WebScreen::show() {
    if (!opened) return -1;
    changes.clear();
    frame.render(changes);
    std::vector<int> pages = watchers;
    if (player) pages.push_back(player);
    std::shared_ptr<const std::string> message;
    if (!changes.empty()) message = std::make_shared<const std::string>(changes);
    for (int page : pages) {
        const bool is_behind = std::find(behind.begin(), behind.end(), page) != behind.end();
        if (is_behind) {
            // Caught up: from a blank page to what is shown now.
            if (server.queued(page) > 0) continue;
            behind.erase(std::find(behind.begin(), behind.end(), page));
            std::string screen;
            frame.renderShown(screen);
            sendTo(page, std::move(screen));
            continue;
        }
        if (!message) continue;
        if (server.queued(page) > static_cast<std::size_t>(backlog)) {
            behind.push_back(page);
            continue;
        }
        server.send(page, message);
    }
    server.poll();
    return 0;
}

void WebScreen::readInput(InputSink& input) {
    if (!opened) return;
    server.poll();
    PageEvent event;
    while (server.nextEvent(event)) {
        switch (event.kind) {
        case PageEvent::OPENED:
            pageOpened(event.page);
            break;
        case PageEvent::CLOSED:
            pageClosed(event.page);
            break;
        case PageEvent::MESSAGE:
            pageSent(event.page, event.bytes, input);
            break;
        }
    }
    sendHeld(input);
}

void WebScreen::pageOpened(int page) {
    LogManager& log = LogManager::getInstance();
    const std::string address = server.addressOf(page);
    const bool plays = player == 0;
    if (!plays && static_cast<int>(watchers.size()) >= max_watchers) {
        log.writeLog("WebScreen: Note! A page from %s was turned away: %d pages watch already.",
                     address.c_str(), max_watchers);
        server.closePage(page, PageClose::FULL);
        return;
    }
    if (plays)
        player = page;
    else
        watchers.push_back(page);
    log.writeLog("WebScreen: Note! A page from %s %s.", address.c_str(),
                 plays ? "plays" : "watches");
    sendTo(page, hello);
    std::string screen;
    frame.renderShown(screen);
    sendTo(page, std::move(screen));
    sendRoles();
}

void WebScreen::pageClosed(int page) {
    behind.erase(std::remove(behind.begin(), behind.end(), page), behind.end());
    if (page == player) {
        player = 0;
        forgetHeld();
        setPageAudio(false);
        LogManager::getInstance().writeLog(
            "WebScreen: Note! The player's page has gone: the next page to connect plays.");
    } else {
        const auto watcher = std::find(watchers.begin(), watchers.end(), page);
        if (watcher == watchers.end()) return; // turned away
        watchers.erase(watcher);
    }
    sendRoles();
}

void WebScreen::pageSent(int page, const std::string& bytes, InputSink& input) {
    PageMessage message;
    const char* fault = readPageMessage(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size(), frame.getColumns(), frame.getRows(), message);
    if (fault) {
        LogManager::getInstance().writeLog("WebScreen: Warning! A page from %s sent %s: closed.",
                                           server.addressOf(page).c_str(), fault);
        server.closePage(page, PageClose::BAD_MESSAGE);
        return;
    }
    // A watcher's input is checked as the player's, and goes no further.
    if (page == player) play(message, input);
}

void WebScreen::play(const PageMessage& message, InputSink& input) {
    const auto down = std::find(keys.begin(), keys.end(), message.key);
    switch (message.kind) {
    case web::KEY_DOWN:
        if (message.key == Keyboard::UNDEFINED_KEY || down != keys.end()) return;
        keys.push_back(message.key);
        input.deliverKey(message.key, KEY_PRESSED);
        return;
    case web::KEY_UP:
        if (message.key == Keyboard::UNDEFINED_KEY || down == keys.end()) return;
        keys.erase(down);
        input.deliverKey(message.key, KEY_RELEASED);
        return;
    case web::POINTER:
        pointer = message.position;
        input.deliverMouse(MOVED, Mouse::UNDEFINED_MOUSE_BUTTON, pointer);
        return;
    case web::BUTTON_DOWN:
        pointer = message.position;
        buttons_down[message.button] = true;
        input.deliverMouse(CLICKED, message.button, pointer);
        return;
    case web::BUTTON_UP:
        buttons_down[message.button] = false;
        return;
    case web::FOCUS_LOST:
        forgetHeld();
        return;
    case web::AUDIO:
        setPageAudio(message.audio);
        return;
    }
}

// As a window that loses the focus: what was down is no longer reported,
// and nothing is released.
void WebScreen::forgetHeld() {
    keys.clear();
    std::fill(std::begin(buttons_down), std::end(buttons_down), false);
}

// What is down during this frame: buttons first, as from a window.
void WebScreen::sendHeld(InputSink& input) const {
    for (MouseButton button : {Mouse::LEFT, Mouse::RIGHT, Mouse::MIDDLE})
        if (buttons_down[button]) input.deliverMouse(PRESSED, button, pointer);
    for (Keyboard::Key key : keys)
        if (Keyboard::isReportedHeld(key)) input.deliverKey(key, KEY_HELD);
}

void WebScreen::sendRoles() {
    const auto role = [this](web::Role part) {
        std::string message;
        message += static_cast<char>(web::ROLE);
        message += static_cast<char>(part);
        message += static_cast<char>(std::min<std::size_t>(watchers.size(), 255));
        return message;
    };
    if (player) sendTo(player, role(web::PLAYER));
    for (int watcher : watchers)
        sendTo(watcher, role(web::WATCHER));
}

void WebScreen::sendTo(int page, std::string message) {
    server.send(page, std::make_shared<const std::string>(std::move(message)));
}

bool WebScreen::playSound(const std::string& file, bool loop) {
    if (!pageHearsSound()) return false;
    const int number = soundNumber(file);
    if (number < 0) return false;
    sendSound(web::PLAY, web::EFFECT, loop, number);
    return true;
}

void WebScreen::stopSound(const std::string& file) {
    if (!pageHearsSound()) return;
    const int number = soundNumber(file);
    if (number >= 0) sendSound(web::STOP, web::EFFECT, false, number);
}

void WebScreen::musicChanged(Music& music) {
    if (std::find(musics.begin(), musics.end(), &music) == musics.end()) musics.push_back(&music);
    const int number = pageHearsSound() ? soundNumber(music.getFile()) : -1;
    music.setRelayed(number >= 0);
    if (number < 0) return;
    const Music::State state = music.getState();
    sendSound(state == Music::PLAYING  ? web::PLAY
              : state == Music::PAUSED ? web::PAUSE
                                       : web::STOP,
              web::MUSIC, music.isLooping(), number);
}

void WebScreen::setHeld(bool held) {
    if (held == sound_held) return;
    sound_held = held;
    if (pageHearsSound()) sendSound(held ? web::HOLD : web::RELEASE, web::EFFECT, false, 0);
}

// The player's page plays sound from now on, or no longer: the music goes
// there, or comes back to this machine.
void WebScreen::setPageAudio(bool on) {
    if (on == page_audio) return;
    page_audio = on;
    if (pageHearsSound() && sound_held) sendSound(web::HOLD, web::EFFECT, false, 0);
    for (Music* music : musics) {
        const int number = pageHearsSound() ? soundNumber(music->getFile()) : -1;
        music->setRelayed(number >= 0);
        if (number >= 0 && music->getState() == Music::PLAYING)
            sendSound(web::PLAY, web::MUSIC, music->isLooping(), number);
    }
}

// With sound:off, the page is as silent as this machine.
bool WebScreen::pageHearsSound() const {
    return player != 0 && page_audio && Config::getInstance().getSound();
}

void WebScreen::sendSound(std::uint8_t call, std::uint8_t kind, bool loop, int file_number) {
    std::string message;
    message += static_cast<char>(web::SOUND);
    message += static_cast<char>(call);
    message += static_cast<char>(kind);
    message += static_cast<char>(loop ? 1 : 0);
    appendU16(file_number, message);
    sendTo(player, std::move(message));
}

// The number the page fetches the file by, served from the first time it
// is asked for; -1 when it cannot be served.
int WebScreen::soundNumber(const std::string& file) {
    const auto known = sound_numbers.find(file);
    if (known != sound_numbers.end()) return known->second;
    std::string bytes;
    int number = -1;
    if (file.empty() || !readFile(file, MAX_SOUND_FILE, bytes)) {
        LogManager::getInstance().writeLog(
            "WebScreen: Warning! The sound file '%s' cannot be sent to the page: it plays here.",
            file.c_str());
    } else {
        number =
            static_cast<int>(std::count_if(sound_numbers.begin(), sound_numbers.end(),
                                           [](const auto& sound) { return sound.second >= 0; }));
        server.addFile("/sound/" + std::to_string(number), audioType(file), std::move(bytes));
    }
    sound_numbers[file] = number;
    return number;
}

} // namespace zv
