#include "engine/animation/Text.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/core/Box.h"
#include "engine/core/LogManager.h"
#include "engine/core/StateHash.h"
#include "engine/text/ItemReader.h"
#include "engine/text/KeyValueList.h"
#include "engine/text/attributeText.h"
#include "engine/text/cellWidth.h"

namespace zv {

namespace {

// The column of a line's first character, from the position, as
// drawString places it.
int firstColumn(int length, Justification justification) {
    if (justification == CENTER_JUSTIFIED) return -(length / 2);
    if (justification == RIGHT_JUSTIFIED) return -length;
    return 0;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

Text::Text(std::string new_text, Vector position) {
    // Never collides, and drawn last, over the world.
    setSolidness(SPECTRAL);
    setAltitude(MAX_ALTITUDE);
    setType("Text");
    setPosition(position);
    takeText(std::move(new_text));
    modified.fill(true);
}

void Text::setText(std::string new_text) {
    if (new_text == text) return;
    takeText(std::move(new_text));
    setModified(TextAttribute::TEXT);
}

void Text::takeText(std::string new_text) {
    text = std::move(new_text);
    lines = splitLines(text);
    coverLines();
}

void Text::setColor(Color new_color) {
    if (new_color == color) return;
    color = new_color;
    setModified(TextAttribute::COLOR);
}

int Text::setJustification(Justification new_justification) {
    if (new_justification < LEFT_JUSTIFIED || new_justification > RIGHT_JUSTIFIED) {
        LogManager::getInstance().writeLog(
            "Text::setJustification(): Warning! Justification %d not one of LEFT_JUSTIFIED, "
            "CENTER_JUSTIFIED or RIGHT_JUSTIFIED. Ignored.",
            static_cast<int>(new_justification));
        return -1;
    }
    if (new_justification == justification) return 0;
    justification = new_justification;
    coverLines();
    setModified(TextAttribute::JUSTIFICATION);
    return 0;
}

void Text::setOnView(bool new_on_view) {
    if (new_on_view == on_view) return;
    on_view = new_on_view;
    setModified(TextAttribute::ON_VIEW);
}

int Text::draw() {
    return drawWith(DisplayManager::getInstance());
}

// A character stands on the cell around its position, as an object's
// default box does: half a cell either way, a little less than a cell wide.
void Text::coverLines() {
    // No text covers the position's cell alone.
    int first = lines.empty() ? 0 : INT_MAX;
    int last = lines.empty() ? 0 : INT_MIN;
    for (const std::string& line : lines) {
        const int length = cellsOf(line);
        const int start = firstColumn(length, justification);
        first = std::min(first, start);
        last = std::max(last, start + std::max(length, 1) - 1);
    }
    const float under_a_cell = 0.99f;
    setBox(Box(Vector(first - 0.5f, -0.5f), static_cast<float>(last - first) + under_a_cell,
               static_cast<float>(std::max<std::size_t>(lines.size(), 1) - 1) + under_a_cell));
}

bool Text::isModified() const {
    return std::find(modified.begin(), modified.end(), true) != modified.end() ||
           Object::isModified();
}

bool Text::isModified(TextAttribute attribute) const {
    return modified[static_cast<std::size_t>(attribute)];
}

void Text::setModified(TextAttribute attribute, bool new_modified) {
    flag(attribute) = new_modified;
}

std::string Text::serialize(std::string attr) {
    std::string out = Object::serialize(attr);
    if (takeGroup(attr, "TEXT,", flag(TextAttribute::TEXT))) appendText(out, "text", text);
    if (takeGroup(attr, "COLOR,", flag(TextAttribute::COLOR)))
        appendColor(out, "text_color", color);
    if (takeGroup(attr, "JUSTIFICATION,", flag(TextAttribute::JUSTIFICATION)))
        appendInt(out, "text_justification", justification);
    if (takeGroup(attr, "ON_VIEW,", flag(TextAttribute::ON_VIEW)))
        appendBool(out, "text_on_view", on_view);
    return out;
}

int Text::deserialize(std::string str) {
    if (str.empty()) return 0;
    // Split once for the object's items and the text's.
    const KeyValueList items(str);
    const ItemReader in(items, "Text::deserialize()");
    std::string value;
    if (in.text("text", value)) setText(value);
    if (in.text("text_color", value) && !value.empty()) setColor(readColor(value));
    int number = 0;
    if (in.integer("text_justification", number))
        setJustification(static_cast<Justification>(number));
    bool on = false;
    if (in.flag("text_on_view", on)) setOnView(on);
    // After the text, which covers its lines with the box: a box written
    // beside it, a game's own, wins.
    readItems(items);
    return 0;
}

std::string Text::describe() {
    // Writing everything lowers the text's flags too: they are put back.
    const std::array<bool, TEXT_ATTRIBUTE_COUNT> kept = modified;
    std::string description = Object::describe();
    modified = kept;
    return description;
}

void Text::hashFields(StateHash& hash) const {
    hash.add(text);
}

} // namespace zv
