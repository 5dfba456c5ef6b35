#pragma once
/// \class zv::WebScreen
/// The character grid in web browsers: the program serves its own page (the
/// files of web/, built into the engine, and the configured font) and sends
/// each frame's changed cells to every page over a WebSocket (WebFrame).
/// The first page to connect plays: its keys (real presses and releases)
/// and mouse reach the game as a window's do, with KEY_HELD and PRESSED
/// every frame while down. Further pages watch, up to web_watchers; their
/// input is ignored. When the player's page goes, the game plays on as
/// with a window that lost the focus, and the next page to connect plays.
/// Sound and music play in the player's page once its browser lets them
/// (SoundRelay), else on this machine as before. A page that sends what no
/// page of ours sends is closed; one that falls behind is sent the whole
/// screen afresh once it has read what it had; one that reads nothing for
/// web_timeout is dropped. The game never waits for a page.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/display/InputSink.h"
#include "engine/display/detail/Screen.h"
#include "engine/display/detail/SoundRelay.h"
#include "engine/display/detail/WebFrame.h"
#include "engine/web/detail/WebServer.h"

namespace zv {
struct PageMessage;

class WebScreen : public Screen, public SoundRelay {
  public:
    WebScreen();
    ~WebScreen() override;

    int open() override;
    void close() override;
    /// Into the nearest cell; the shake moves the glyphs on the page.
    void drawCh(Vector view_pos, char32_t code, sf::Color color) override;
    /// As a window draws it, where the page's canvas can: above the cells.
    int drawShape(const sf::Shape& figure) override;
    /// Sends the changes to every page that keeps up.
    int show() override;
    void setShake(int x, int y) override;
    /// The player's page's input since the last frame, then what it holds.
    void readInput(InputSink& input) override;

    bool playSound(const std::string& file, bool loop) override;
    void stopSound(const std::string& file) override;
    void musicChanged(Music& music) override;
    void setHeld(bool held) override;

    /// The port the page is served on.
    int getPort() const { return server.getPort(); }

    WebScreen(const WebScreen&) = delete;
    WebScreen& operator=(const WebScreen&) = delete;

  private:
    int addFiles();
    void pageOpened(int page);
    void pageClosed(int page);
    void pageSent(int page, const std::string& bytes, InputSink& input);
    void play(const PageMessage& message, InputSink& input);
    void forgetHeld();
    void sendHeld(InputSink& input) const;
    void sendRoles();
    void sendTo(int page, std::string message);
    void setPageAudio(bool on);
    void sendSound(std::uint8_t call, std::uint8_t kind, bool loop, int file_number);
    int soundNumber(const std::string& file);
    bool pageHearsSound() const;

    bool opened = false;
    WebServer server;
    WebFrame frame;
    std::string hello;
    std::string changes;
    int backlog = 0;
    int max_watchers = 0;
    // 0: no page plays.
    int player = 0;
    std::vector<int> watchers;
    // Pages that fell behind: they get the whole screen once they catch up.
    std::vector<int> behind;
    // What the player's page holds down, in the order it went down.
    std::vector<Keyboard::Key> keys;
    bool buttons_down[3] = {};
    Vector pointer;
    bool page_audio = false;
    // A pause of the game holds the page's sound.
    bool sound_held = false;
    // Sound files served to pages, by their number in /sound/<number>; -1:
    // the file could not be served.
    std::map<std::string, int> sound_numbers;
    std::vector<Music*> musics;
};

} // namespace zv
