/*
 * Shows a text and value at a place on the view and keeps the value current from events.
 * eventHandler() passes matching events to setValue(), and the setters raise one flag per
 * attribute. serialize() writes the groups picked by flag or by name and lowers their flags;
 * deserialize() feeds items back, mostly through the same setters. Position and named location are
 * tied together: setLocation() works out a position from the view's size and the border, while
 * moving to a different position directly drops the name.
 */
#include "engine/animation/ViewObject.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/Box.h"
#include "engine/core/EventView.h"
#include "engine/core/LogManager.h"
#include "engine/core/StateHash.h"
#include "engine/text/ItemReader.h"
#include "engine/text/KeyValueList.h"
#include "engine/text/attributeText.h"
#include "engine/text/toString.h"
#include "engine/world/WorldManager.h"

namespace zv {

namespace {

// Where a named location lies on a view of h x v cells. With a border the
// text keeps one row off the top and bottom edges for the frame.
Vector locationPosition(ViewObjectLocation location, bool border, float h, float v) {
    // On a view of 80 x 24 the columns are about 13.3, 40 and 66.7. The rows are 0, 11 and 23
    // without a border, and 1, 12 and 22 with one.
    const float left = h / 6;
    const float middle = h * 3 / 6;
    const float right = h * 5 / 6;
    const float top = border ? 1 : 0;
    const float centre = border ? v * 0.5f : v * 0.5f - 1;
    const float bottom = border ? v - 2 : v - 1;
    switch (location) {
    case TOP_LEFT:
        return Vector(left, top);
    case TOP_CENTER:
        return Vector(middle, top);
    case TOP_RIGHT:
        return Vector(right, top);
    case CENTER_LEFT:
        return Vector(left, centre);
    case CENTER_CENTER:
        return Vector(h * 0.5f, centre);
    case CENTER_RIGHT:
        return Vector(right, centre);
    case BOTTOM_LEFT:
        return Vector(left, bottom);
    case BOTTOM_CENTER:
        return Vector(middle, bottom);
    case BOTTOM_RIGHT:
        return Vector(right, bottom);
    case UNDEFINED_LOCATION:
        break;
    }
    return Vector();
}

} // namespace

ViewObject::ViewObject() {
    // Never collides, and drawn last, over the world.
    setSolidness(SPECTRAL);
    setAltitude(MAX_ALTITUDE);
    setType("ViewObject");
    setLocation(TOP_CENTER);
    // All flags start raised, so the first delta carries the complete state, defaults included.
    for (bool& flag : modified)
        flag = true;
    registerInterest(VIEW_EVENT);
}

// A position given directly replaces any named location, so a later border change no longer moves
// the object. Setting the position it already has returns early and keeps the name.
void ViewObject::setPosition(Vector new_position) {
    if (new_position == getPosition()) return;
    location = UNDEFINED_LOCATION;
    Object::setPosition(new_position);
    setModified(ViewObjectAttribute::LOCATION);
}

int ViewObject::eventHandler(const Event* p_e) {
    if (p_e->getType() != VIEW_EVENT) return Object::eventHandler(p_e);
    // Anyone may stamp an event "zv-view": read only a real EventView.
    const auto* p_view = dynamic_cast<const EventView*>(p_e);
    // An event with another tag leaves the value alone and returns 0, so view objects with
    // different view strings can each pick out their own events.
    if (!p_view || p_view->getTag() != view_string) return 0;
    // With value 10 and an event carrying 5, a delta event gives 15 and a plain one gives 5.
    setValue(p_view->getDelta() ? value + p_view->getValue() : p_view->getValue());
    return 1;
}

int ViewObject::draw() {
    return drawWith(DisplayManager::getInstance());
}

// Stops at the first raised flag, so the log lists the attributes only up to that one. Object's
// own state is asked last.
bool ViewObject::isModified() const {
    for (int i = 0; i < VIEW_ATTRIBUTE_COUNT; i++) {
        LogManager::getInstance().writeLog(10, "ViewObject::isModified(): %d is %s", i,
                                           modified[i] ? "true" : "false");
        if (modified[i]) return true;
    }
    return Object::isModified();
}

bool ViewObject::isModified(ViewObjectAttribute attribute) const {
    return modified[static_cast<int>(attribute)];
}

// Like the setters below, returns before raising the flag when nothing changes, so setting the
// same thing again adds nothing to the next delta.
void ViewObject::setViewString(std::string new_view_string) {
    if (new_view_string == view_string) return;
    view_string = std::move(new_view_string);
    setModified(ViewObjectAttribute::VIEW_STRING);
}

void ViewObject::setValue(int new_value) {
    if (new_value == value) return;
    value = new_value;
    setModified(ViewObjectAttribute::VALUE);
}

void ViewObject::setColor(Color new_color) {
    if (new_color == color) return;
    color = new_color;
    setModified(ViewObjectAttribute::COLOR);
}

void ViewObject::setBorder(bool new_border) {
    if (new_border == border) return;
    border = new_border;
    setModified(ViewObjectAttribute::BORDER);
    // The border moves every named location by one row.
    if (location != UNDEFINED_LOCATION) setLocation(location);
}

void ViewObject::setDrawValue(bool new_draw_value) {
    if (new_draw_value == draw_value) return;
    draw_value = new_draw_value;
    // Raised like every other setter's, so a delta serialization carries it.
    setModified(ViewObjectAttribute::DRAW_VALUE);
}

int ViewObject::setLocation(ViewObjectLocation new_location) {
    // A refused location leaves the position, the name and the flags as they were.
    if (new_location < TOP_LEFT || new_location > BOTTOM_RIGHT) {
        LogManager::getInstance().writeLog(
            "ViewObject::setLocation(): Warning! Location out of range (%d). Ignored.",
            static_cast<int>(new_location));
        return -1;
    }
    // The view's size is read at this moment and only the resulting position is kept. If the view
    // changes size later, the location has to be set again to fit it.
    const Box view = WorldManager::getInstance().getView();
    // Through the override, which forgets the location; it is set after.
    setPosition(locationPosition(new_location, border, view.getHorizontal(), view.getVertical()));
    location = new_location;
    // Raised here as well because setPosition() returns early when the object already stands on
    // that spot, although its name may have changed.
    setModified(ViewObjectAttribute::LOCATION);
    return 0;
}

// With view string "Score", value 10, the value drawn and a border, the result is " Score 10 ";
// without the border the outer blanks go, and without the value it is just "Score".
std::string ViewObject::getDisplayText() const {
    std::string text = view_string;
    if (draw_value) text += ' ' + toString(value);
    // Inside a border a blank at each end keeps the '|' off the text.
    return border ? ' ' + text + ' ' : text;
}

void ViewObject::setModified(ViewObjectAttribute attribute, bool new_modified) {
    modified[static_cast<int>(attribute)] = new_modified;
}

std::string ViewObject::serialize(std::string attr) {
    LogManager::getInstance().writeLog(25, "ViewObject::serialize(): attr is '%s'", attr.c_str());
    // Object's items come first, then one group per attribute. writesGroup() lowers a flag as it
    // selects the group, so each call here also changes state.
    std::string out = Object::serialize(attr);
    if (writesGroup(attr, "VIEW_STRING,", ViewObjectAttribute::VIEW_STRING))
        appendText(out, "view_string", view_string);
    if (writesGroup(attr, "VALUE,", ViewObjectAttribute::VALUE))
        appendInt(out, "view_value", value);
    if (writesGroup(attr, "BORDER,", ViewObjectAttribute::BORDER))
        appendBool(out, "view_border", border);
    if (writesGroup(attr, "COLOR,", ViewObjectAttribute::COLOR))
        appendColor(out, "view_color", color);
    if (writesGroup(attr, "LOCATION,", ViewObjectAttribute::LOCATION))
        appendInt(out, "view_location", static_cast<int>(location));
    if (writesGroup(attr, "DRAW_VALUE,", ViewObjectAttribute::DRAW_VALUE))
        appendBool(out, "view_draw_value", draw_value);
    return out;
}

std::string ViewObject::describe() {
    // Object::describe() can reach the overridden serialize(), which lowers these flags. They are
    // saved and put back so that describing an object does not remove changes from its next delta.
    bool kept[VIEW_ATTRIBUTE_COUNT];
    std::copy(std::begin(modified), std::end(modified), kept);
    std::string text = Object::describe();
    std::copy(std::begin(kept), std::end(kept), modified);
    return text;
}

// Only the text and the number count: objects that differ just in colour, border or location add
// the same values here.
void ViewObject::hashFields(StateHash& hash) const {
    hash.add(view_string);
    hash.add(value);
}

int ViewObject::deserialize(std::string str) {
    if (str.empty()) return 0;
    // Split once for the object's items and the view's.
    const KeyValueList items(str);
    // Object's items go first because a named location read further down must have the last word
    // on the position.
    readItems(items);
    const LogManager& log = LogManager::getInstance();
    const ItemReader in(items, "ViewObject::deserialize()");

    std::string text;
    if (in.text("view_string", text)) {
        log.writeLog(10, "ViewObject::deserialize(): view_string is %s", logExcerpt(text).c_str());
        setViewString(text);
    }
    int number = 0;
    if (in.integer("view_value", number)) {
        log.writeLog(10, "ViewObject::deserialize(): value is %d", number);
        setValue(number);
    }
    // The border is taken as it stands; the location read below, or the
    // named one there is, then places the object.
    bool flag = false;
    // The new border is compared with the old before it is stored, since the result is needed
    // again below. setBorder() is not used because it would place a named object at once, before
    // the new location has been read.
    const bool border_changed = in.flag("view_border", flag) && flag != border;
    if (border_changed) {
        log.writeLog(10, "ViewObject::deserialize(): border is %s", flag ? "true" : "false");
        border = flag;
        setModified(ViewObjectAttribute::BORDER);
    }
    if (in.text("view_color", text) && !text.empty()) {
        log.writeLog(10, "ViewObject::deserialize(): color is %d",
                     static_cast<int>(readColor(text)));
        setColor(readColor(text));
    }
    // A location in the text decides the place. Without one, a changed border still requires the
    // current name to be worked out again: on a 24-row view, gaining a border moves a bottom
    // location from row 23 to 22.
    if (in.integer("view_location", number))
        readLocation(number);
    else if (border_changed && location != UNDEFINED_LOCATION)
        setLocation(location);
    if (in.flag("view_draw_value", flag)) {
        log.writeLog(10, "ViewObject::deserialize(): draw_value is %s", flag ? "true" : "false");
        setDrawValue(flag);
    }
    return 0;
}

bool ViewObject::writesGroup(std::string_view attr, std::string_view word,
                             ViewObjectAttribute attribute) {
    // The flag only counts for a delta: no virtual call for the others.
    if (!selectsGroup(attr, word, attr.empty() && isModified(attribute))) return false;
    // Lowered for a group asked for by name too, so the next delta leaves it out unless it changes
    // again.
    setModified(attribute, false);
    return true;
}

void ViewObject::readLocation(int number) {
    LogManager::getInstance().writeLog(10, "ViewObject::deserialize(): location is %d", number);
    // An explicit position is written as UNDEFINED_LOCATION: the position
    // read before stands, and only the named location is forgotten.
    if (number != UNDEFINED_LOCATION) {
        // The number is cast unchecked; setLocation() does the range test and ignores a bad one
        // with a warning.
        setLocation(static_cast<ViewObjectLocation>(number));
        return;
    }
    // With no name to forget, nothing changes and the flag must not be raised.
    if (location == UNDEFINED_LOCATION) return;
    location = UNDEFINED_LOCATION;
    setModified(ViewObjectAttribute::LOCATION);
}

} // namespace zv
