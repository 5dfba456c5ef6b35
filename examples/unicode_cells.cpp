// Unicode in the cells: a panel framed with box-drawing lines that join, a
// picture made of block elements, and text with accents, in the window and
// in a terminal alike (display:terminal). Text is UTF-8: each character
// takes one cell whatever its bytes, a wide one (☕) two.
//
// Q quits; the demo ends by itself after 150 steps (5 seconds).

#include <string>
#include <vector>

#include "engine/animation/ViewObject.h"
#include "engine/core/GameManager.h"
#include "engine/display/DisplayManager.h"
#include "engine/world/Object.h"
#include "examples/DemoEnd.h"

// The panel's rows: light lines inside a double border. Box-drawing
// characters fill their cells edge to edge, so the lines join.
const std::vector<std::string> PANEL = {
    "╔════════════╤═══════════╗", "║ Ship       │ Status    ║", "╟────────────┼───────────╢",
    "║ Étoile     │ prête     ║", "║ Größe      │ 3 × 4     ║", "╚════════════╧═══════════╝",
};

// A picture in blocks: each cell is two "pixels", upper and lower half,
// and shades darken the edge. Blocks tile without gaps.
const std::vector<std::string> HEART = {
    "  ▄▄▄    ▄▄▄  ", " ████████████ ", " ██████████▓▓ ",
    " ▀███████▓▓▒▀ ", "  ▀▀████▓▒▀▀  ", "     ▀▀▀▀     ",
};

class Showcase : public zv::Object {
  public:
    Showcase() {
        // Only drawn: it never collides.
        setSolidness(zv::SPECTRAL);
    }

    int draw() override {
        const zv::DisplayManager& display = zv::DisplayManager::getInstance();
        int result = 0;
        for (int row = 0; row < static_cast<int>(PANEL.size()); row++)
            result += display.drawString(zv::Vector(4, 3 + row), PANEL[row], zv::LEFT_JUSTIFIED,
                                         zv::CYAN);
        for (int row = 0; row < static_cast<int>(HEART.size()); row++)
            result += display.drawString(zv::Vector(52, 3 + row), HEART[row], zv::LEFT_JUSTIFIED,
                                         zv::RED);
        // Centred by the cells the text takes, not by its bytes.
        result += display.drawString(zv::Vector(40, 13), "Accents: café, naïve, señor, Ærøskøbing",
                                     zv::CENTER_JUSTIFIED, zv::WHITE);
        result += display.drawString(zv::Vector(40, 15), "Wide: ☕ takes two cells, ♥ one",
                                     zv::CENTER_JUSTIFIED, zv::MAGENTA);
        // One character: a code point, or a char for ASCII.
        result += display.drawCh(zv::Vector(40, 17), U'★', zv::YELLOW);
        return result;
    }
};

int main() {
    zv::GameManager& game = zv::GameManager::getInstance();
    if (game.startUp() != 0) {
        game.shutDown();
        return 1;
    }
    new Showcase;
    // View strings are UTF-8 too; the border fits the cells of the text.
    zv::ViewObject* p_label = new zv::ViewObject;
    p_label->setViewString("Zürich");
    p_label->setValue(42);
    p_label->setColor(zv::GREEN);
    p_label->setLocation(zv::BOTTOM_CENTER);
    new DemoEnd(150);
    game.run();
    game.shutDown();
    return 0;
}
