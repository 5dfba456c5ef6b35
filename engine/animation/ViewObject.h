#pragma once
/// \class zv::ViewObject
/// A heads-up display item: a label with an optional value, drawn centred on
/// a fixed place of the screen and framed by an optional border. Its position
/// is in view coordinates (cells from the view's corner), so it stays put
/// while the view moves. The value changes through "zv-view" events whose tag
/// equals the label. Lives in the world like any other object.

#include <string>
#include <string_view>

#include "engine/core/Vector.h"
#include "engine/display/Color.h"
#include "engine/display/DisplayManager.h"
#include "engine/text/cellWidth.h"
#include "engine/world/Object.h"
#include "engine/world/WorldGeometry.h"

namespace zv {

/// Nine places on the view, or an explicit position. A fixed underlying type:
/// any int is a location, and setLocation refuses the ones outside 0..8.
enum ViewObjectLocation : int {
    UNDEFINED_LOCATION = -1,
    TOP_LEFT,
    TOP_CENTER,
    TOP_RIGHT,
    CENTER_LEFT,
    CENTER_CENTER,
    CENTER_RIGHT,
    BOTTOM_LEFT,
    BOTTOM_CENTER,
    BOTTOM_RIGHT,
};

/// Indexes the view object's own modified flags.
enum class ViewObjectAttribute {
    VIEW_STRING,
    VALUE,
    BORDER,
    COLOR,
    LOCATION,
    DRAW_VALUE,
};
constexpr int VIEW_ATTRIBUTE_COUNT = 6;

class ViewObject : public Object {
  public:
    /// Spectral, in the top drawing layer, at TOP_CENTER with a border.
    ViewObject();

    /// Any position but the current one makes the location UNDEFINED_LOCATION.
    void setPosition(Vector new_position) override;
    /// Takes "zv-view" events tagged with the view string; passes others on
    /// to Object.
    int eventHandler(const Event* p_e) override;
    /// Returns the sum of the display's results: 0 when all was drawn.
    int draw() override;
    /// Always: a view object's position is in view coordinates.
    bool isOnView() const override { return true; }

    /// Object's groups, then the view groups "VIEW_STRING,", "VALUE,",
    /// "BORDER,", "COLOR,", "LOCATION," and "DRAW_VALUE," by the same rules.
    std::string serialize(std::string attr = "") override;
    /// Object's items, then the view items. Always 0.
    int deserialize(std::string str) override;
    /// Object's description and the view items, every flag kept.
    std::string describe() override;
    /// The label and the value: a score is part of the game's state.
    void hashFields(StateHash& hash) const override;

    using Object::isModified;
    /// Whether any attribute changed, the view object's own ones included.
    bool isModified() const override;
    /// Whether the view attribute changed since its flag was last cleared.
    virtual bool isModified(ViewObjectAttribute attribute) const;

    /// The label, and the tag of the "zv-view" events the object takes. Each
    /// setter raises its flag only when the value changes.
    void setViewString(std::string new_view_string);
    std::string getViewString() const { return view_string; }
    void setValue(int new_value);
    int getValue() const { return value; }
    void setColor(Color new_color);
    Color getColor() const { return color; }
    /// Moves a named location by the border's row.
    void setBorder(bool new_border);
    bool getBorder() const { return border; }
    /// Whether the value is drawn after the label.
    void setDrawValue(bool new_draw_value = true);
    bool getDrawValue() const { return draw_value; }
    /// Places the object at a named location; -1 with a warning outside 0..8.
    int setLocation(ViewObjectLocation new_location);
    ViewObjectLocation getLocation() const { return location; }

    /// The text draw() shows: the view string, then the value if drawn, with
    /// a blank at each end inside a border.
    std::string getDisplayText() const;

    /// What draw() does, on any pen with the display manager's drawString and
    /// drawCh; draw() hands it the display manager.
    template <typename Pen> int drawWith(const Pen& pen) const;

  protected:
    using Object::setModified;
    /// Raises or clears a view attribute's modified flag.
    void setModified(ViewObjectAttribute attribute, bool new_modified = true);

  private:
    // Whether serialize(attr) writes a view group, lowering its flag if so.
    bool writesGroup(std::string_view attr, std::string_view word, ViewObjectAttribute attribute);
    void readLocation(int number);

    std::string view_string;
    int value = 0;
    bool draw_value = true;
    bool border = true;
    Color color = WHITE;
    ViewObjectLocation location = UNDEFINED_LOCATION;
    bool modified[VIEW_ATTRIBUTE_COUNT];
};

template <typename Pen> int ViewObject::drawWith(const Pen& pen) const {
    const std::string text = getDisplayText();
    const Vector at = viewToWorld(getPosition());
    int result = pen.drawString(at, text, CENTER_JUSTIFIED, color);
    if (!border) return result;

    // One row above and below, one column beyond each end of the text,
    // which takes as many cells as its characters do.
    const int length = cellsOf(text);
    const std::string rule(length, '-');
    const float x = at.getX();
    const float y = at.getY();
    const float left = x - length / 2 - 1;
    result += pen.drawString(Vector(x, y - 1), rule, CENTER_JUSTIFIED, color);
    result += pen.drawString(Vector(x, y + 1), rule, CENTER_JUSTIFIED, color);
    result += pen.drawCh(Vector(left, y), '|', color);
    result += pen.drawCh(Vector(left + length + 1, y), '|', color);
    return result;
}

} // namespace zv
