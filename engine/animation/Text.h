#pragma once
/// \class zv::Text
/// A string drawn at a place, in a colour, starting at, centred on or ending
/// at its position; '\n' starts another line one row down. The position is
/// in the world (cells; the text scrolls with the view), or on the view
/// (cells from the view's corner; it stays put on the screen) after
/// setOnView(). Spectral and in the top drawing layer; its box covers the
/// cells it draws. Lives in the world like any other object:
///
///     auto* p_title = new zv::Text("STAR MINER", zv::Vector(40, 3));
///     p_title->setOnView();
///     p_title->setJustification(zv::CENTER_JUSTIFIED);
///     p_title->setColor(zv::YELLOW);
///
/// Unlike a ViewObject it shows only its text: no value, no border, no
/// events.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/display/Color.h"
#include "engine/display/DisplayManager.h"
#include "engine/world/Object.h"
#include "engine/world/WorldGeometry.h"

namespace zv {

/// Indexes the text's own modified flags.
enum class TextAttribute {
    TEXT,
    COLOR,
    JUSTIFICATION,
    ON_VIEW,
};
constexpr int TEXT_ATTRIBUTE_COUNT = 4;

class Text : public Object {
  public:
    /// White, left-justified, in the world at position.
    explicit Text(std::string text = "", Vector position = Vector());

    void setText(std::string new_text);
    const std::string& getText() const { return text; }
    void setColor(Color new_color);
    Color getColor() const { return color; }
    /// LEFT_JUSTIFIED (the default), CENTER_JUSTIFIED or RIGHT_JUSTIFIED;
    /// -1 with a warning for any other value.
    int setJustification(Justification new_justification);
    Justification getJustification() const { return justification; }
    /// On the view the position is in cells from the view's corner: the
    /// text stays where it is on the screen while the view moves.
    void setOnView(bool new_on_view = true);
    bool isOnView() const override { return on_view; }

    /// Returns the sum of the display's results: 0 when all was drawn.
    int draw() override;
    /// What draw() does, on any pen with the display manager's drawString;
    /// draw() hands it the display manager.
    template <typename Pen> int drawWith(const Pen& pen) const;

    /// Object's groups, then "TEXT,", "COLOR,", "JUSTIFICATION," and
    /// "ON_VIEW," by the same rules.
    std::string serialize(std::string attr = "") override;
    /// Object's items, then the text's. Always 0.
    int deserialize(std::string str) override;
    /// Object's description and the text's items, every flag kept.
    std::string describe() override;
    /// The text: what a game shows (a score, a countdown) is its state.
    void hashFields(StateHash& hash) const override;

    using Object::isModified;
    bool isModified() const override;
    virtual bool isModified(TextAttribute attribute) const;

  protected:
    using Object::setModified;
    void setModified(TextAttribute attribute, bool new_modified = true);

  private:
    void takeText(std::string new_text);
    // The box over every cell the lines cover, relative to the position.
    void coverLines();
    bool& flag(TextAttribute attribute) { return modified[static_cast<std::size_t>(attribute)]; }

    std::string text;
    std::vector<std::string> lines; // text split at '\n'
    Color color = WHITE;
    Justification justification = LEFT_JUSTIFIED;
    bool on_view = false;
    std::array<bool, TEXT_ATTRIBUTE_COUNT> modified;
};

template <typename Pen> int Text::drawWith(const Pen& pen) const {
    int result = 0;
    for (std::size_t row = 0; row < lines.size(); row++) {
        const Vector at = getPosition() + Vector(0, static_cast<float>(row));
        result += pen.drawString(on_view ? viewToWorld(at) : at, lines[row], justification, color);
    }
    return result;
}

} // namespace zv
