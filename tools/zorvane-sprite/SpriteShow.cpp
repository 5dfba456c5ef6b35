/*
 * Loads every file once to check it and to find the largest width and height, sizes a terminal
 * grid to fit them, then starts the engine and lets one stage object show the sprites. The order
 * matters: the settings have to be in place before start-up, and the sprites have to be loaded
 * under their file names before the stage exists, because its constructor shows the first one by
 * that name. After that the engine drives the stage, with keys arriving in eventHandler and
 * drawing done in draw, and both depend on the index of the current file.
 */
#include "tools/zorvane-sprite/SpriteShow.h"

#include <algorithm>

#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/detail/SpriteFile.h"
#include "engine/text/Config.h"
#include "engine/text/utf8.h"
#include "engine/world/Object.h"
#include "tools/zorvane-sprite/SpriteCheck.h"
#include "tools/zorvane-sprite/SpriteSource.h"
#include "tools/zorvane-sprite/SpriteWriter.h"

namespace zv::tool {

namespace {

// The smallest grid: the engine's default, which every terminal has.
constexpr int MIN_COLUMNS = 80;
constexpr int MIN_ROWS = 24;
// Rows below the sprite for its description and the keys.
constexpr int STATUS_ROWS = 3;

// Follows the same rule as the sectioned header: a custom color has no word, so it is given as
// "#rrggbb".
std::string colorName(const Sprite& sprite) {
    if (sprite.getColor() == CUSTOM) return hexColor(sprite.getCustomColor());
    return colorWord(sprite.getColor());
}

// Shows one of the files' sprites in the middle of the grid.
class SpriteStage : public Object {
  public:
    // Needs at least one file, since showFile(0) takes the first at once.
    explicit SpriteStage(std::vector<std::string> init_files) : files(std::move(init_files)) {
        setType("SpriteStage");
        setSolidness(SPECTRAL);
        registerInterest(KEYBOARD_EVENT);
        showFile(0);
    }

    int eventHandler(const Event* p_e) override {
        if (p_e->getType() != KEYBOARD_EVENT) return 0;
        const auto* p_key = static_cast<const EventKeyboard*>(p_e);
        if (p_key->getKeyboardAction() != KEY_PRESSED) return 0;
        const int count = static_cast<int>(files.size());
        switch (p_key->getKey()) {
        case Keyboard::Q:
            GameManager::getInstance().setGameOver();
            return 1;
        case Keyboard::N:
        case Keyboard::SPACE:
        case Keyboard::RIGHT_ARROW:
            // Wraps after the last file: with 3 files, index 2 goes to (2 + 1) % 3 = 0.
            showFile((current + 1) % count);
            return 1;
        case Keyboard::P:
        case Keyboard::LEFT_ARROW:
            // Adding count first keeps the value from going below zero: from index 0 of 3 it gives
            // (0 + 3 - 1) % 3 = 2, while -1 % 3 is -1 in C++ and would index outside the list.
            showFile((current + count - 1) % count);
            return 1;
        default:
            return 0;
        }
    }

    int draw() override {
        const Sprite* sprite = getAnimation().getSprite();
        // Without a sprite nothing is drawn, not even the status lines, but the keys still work.
        if (!sprite) return 0;
        const DisplayManager& display = DisplayManager::getInstance();
        // Blue dots under the sprite show where it is transparent.
        sprite->getFrame(0).visitCells(getPosition(), 0, [&display](Vector cell, char) {
            // Takes only the cell's place and ignores its character, so frame 0 can serve as the
            // backdrop of whichever frame is drawn.
            return display.drawCh(cell, '.', BLUE);
        });
        // The frame drawn now: drawing moves the animation on.
        const int frame = getAnimation().getIndex();
        // Has to come after the dots, since it draws over them; the status lines then use the
        // index read before it.
        const int result = Object::draw();
        drawStatus(*sprite, frame);
        return result;
    }

  private:
    void showFile(int index) {
        current = index;
        // The file name doubles as the sprite's label, because showSprites loads each sprite under
        // its own path.
        setSprite(files[static_cast<std::size_t>(current)]);
        // Whole cells for any size: a frame is centred on its position.
        const Sprite* sprite = getAnimation().getSprite();
        if (!sprite) return;
        const DisplayManager& display = DisplayManager::getInstance();
        // An odd width has a middle cell, an even one has its middle between two cells. On 80
        // columns, width 5 gives x = 40 and covers cells 38 to 42; width 6 gives 40.5 and covers
        // 38 to 43.
        const float x = static_cast<float>(display.getHorizontal() / 2) +
                        (sprite->getWidth() % 2 == 0 ? 0.5f : 0.0f);
        // The status rows are taken off first, so the sprite is centred in the space above them:
        // on 24 rows, (24 - 3) / 2 = 10, plus a half for an even height.
        const float y = static_cast<float>((display.getVertical() - STATUS_ROWS) / 2) +
                        (sprite->getHeight() % 2 == 0 ? 0.5f : 0.0f);
        setPosition(Vector(x, y));
    }

    // Three lines at the bottom: the file, what the sprite is, the keys.
    void drawStatus(const Sprite& sprite, int frame) const {
        const DisplayManager& display = DisplayManager::getInstance();
        // Rows count from 0: on 24 rows the three lines take rows 21, 22 and 23.
        const float bottom = static_cast<float>(display.getVertical() - 1);
        std::string file = files[static_cast<std::size_t>(current)];
        if (files.size() > 1)
            file +=
                " (" + std::to_string(current + 1) + " of " + std::to_string(files.size()) + ")";
        std::string facts =
            "frame " + std::to_string(frame + 1) + "/" + std::to_string(sprite.getFrameCount()) +
            "  " + std::to_string(sprite.getWidth()) + " x " + std::to_string(sprite.getHeight()) +
            "  slowdown " + std::to_string(sprite.getSlowdown()) + "  " + colorName(sprite);
        if (sprite.getTransparency() != 0)
            facts += "  transparent '" + toUtf8(sprite.getTransparency()) + "'";
        display.drawString(Vector(0, bottom - 2), file, LEFT_JUSTIFIED, WHITE);
        display.drawString(Vector(0, bottom - 1), facts, LEFT_JUSTIFIED, WHITE);
        display.drawString(Vector(0, bottom), "n: next   p: previous   q: quit", LEFT_JUSTIFIED,
                           CYAN);
    }

    std::vector<std::string> files;
    int current = 0;
};

// Each file read as the engine reads it; false after printing the problems.
bool allLoad(const std::vector<std::string>& files, int& widest, int& tallest, std::ostream& err) {
    // A file that fails does not end the loop, so one run prints the problems of all of them.
    bool loads = true;
    for (const std::string& file : files) {
        if (isXpFile(file)) {
            err << file
                << ": a REXPaint picture: make it a sprite file with zorvane-sprite "
                   "convert first\n";
            loads = false;
            continue;
        }
        SpriteReport report;
        const std::unique_ptr<Sprite> sprite = readSpriteFile(file, report);
        if (!sprite) {
            checkSprites({file}, err);
            loads = false;
            continue;
        }
        // Only raises the caller's values, so both have to come in with a starting value;
        // showSprites passes 0.
        widest = std::max(widest, sprite->getWidth());
        tallest = std::max(tallest, sprite->getHeight());
    }
    return loads;
}

} // namespace

int showSprites(const std::vector<std::string>& files, std::ostream& err) {
    int widest = 0;
    int tallest = 0;
    if (!allLoad(files, widest, tallest, err)) return 1;
    // A sprite 100 wide gets 102 columns, one 60 wide stays at 80.
    const int columns = std::max(MIN_COLUMNS, widest + 2);
    // A sprite 30 high gets 30 + 3 + 2 = 35 rows; up to a height of 19 the grid stays at 24.
    const int rows = std::max(MIN_ROWS, tallest + STATUS_ROWS + 2);
    // What the program is: its own settings win over a configuration file's.
    Config::getInstance().setCommandLineSettings(
        "display:terminal,reload_sprites:true,sound:off,logfile:/dev/null,"
        "window_horizontal_chars:" +
        std::to_string(columns) + ",window_vertical_chars:" + std::to_string(rows) + ",");

    // The game manager opens the log anew, with the settings above.
    LogManager::getInstance().shutDown();
    GameManager& game = GameManager::getInstance();
    if (game.startUp() != 0) {
        game.shutDown();
        return 1;
    }
    ResourceManager& resources = ResourceManager::getInstance();
    for (const std::string& file : files)
        resources.loadSprite(file, file);
    new SpriteStage(files);
    // Blocks here until eventHandler sets the game over on q.
    game.run();
    game.shutDown();
    return 0;
}

} // namespace zv::tool
