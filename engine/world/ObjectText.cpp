// An object's attributes as "key:value," text and back: Object::serialize,
// Object::deserialize and their helpers.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/LogManager.h"
#include "engine/text/ItemReader.h"
#include "engine/text/KeyValueList.h"
#include "engine/text/attributeText.h"
#include "engine/world/Object.h"

namespace zv {

namespace {

// What "ALL" writes for an object with a few events and path nodes.
constexpr std::size_t ALL_TEXT_SIZE = 640;

// "event_name[i]", built without allocating.
class EventNameKey {
  public:
    // For i = 7 the text is "event_name[7]": 11 characters of prefix, the digit and the bracket.
    // The 32 bytes leave 20 for the number, and an int needs at most 11 with its sign, so to_chars
    // cannot run out of room.
    explicit EventNameKey(int i) {
        PREFIX.copy(text, PREFIX.size());
        // The end passed is one short of the buffer, which keeps a byte for the closing bracket.
        char* end = std::to_chars(text + PREFIX.size(), text + sizeof text - 1, i).ptr;
        *end++ = ']';
        size = static_cast<std::size_t>(end - text);
    }
    // Points into the key's own buffer, which has no terminating zero. The view is good only while
    // the key lives; the callers use it within the expression that makes the key.
    std::string_view view() const { return std::string_view(text, size); }

  private:
    static constexpr std::string_view PREFIX = "event_name[";
    char text[32];
    std::size_t size;
};

// Whether the log keeps the level-20 lines that tell what was read. Text
// from outside is cut to size for them only then: a mirror reads hundreds
// of objects a step with those lines left out.
bool logsReading() {
    return LogManager::getInstance().getLogLevel() >= 20;
}

// Whether the event names of the text are the held ones, in their order:
// registering them again after dropping all would end where they stand.
bool namesHeldEvents(const ItemReader& in, int readable, const std::string* held_names,
                     int held_count) {
    int matched = 0;
    std::string name;
    for (int i = 0; i < readable; i++) {
        if (!in.text(EventNameKey(i).view(), name)) continue;
        if (matched == held_count || name != held_names[matched]) return false;
        matched++;
    }
    return matched == held_count;
}

// A float item, logged with its message when taken.
bool readLogged(const ItemReader& in, const char* key, const char* message, float& number) {
    if (!in.number(key, number)) return false;
    // The message is itself the format string, so it must hold exactly one floating-point
    // conversion, such as %.2f or %g.
    LogManager::getInstance().writeLog(20, message, static_cast<double>(number));
    return true;
}

// Where the first byte at or after pos that is no white space stands.
std::size_t skipWhiteSpace(std::string_view text, std::size_t pos) {
    // Blank, or tab to carriage return: the C locale's white space.
    const auto isWhiteSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (pos < text.size() && isWhiteSpace(text[pos]))
        pos++;
    return pos;
}

// One "x y" node: two finite numbers apart by white space, nothing else.
bool readNode(std::string_view text, Vector& node) {
    const char* end = text.data() + text.size();
    float x = 0, y = 0;
    // from_chars does not skip leading white space, so that is done by hand. It takes an end
    // pointer, so the text needs no terminating zero.
    const char* x_begin = text.data() + skipWhiteSpace(text, 0);
    const auto [x_end, x_error] = std::from_chars(x_begin, end, x);
    // from_chars also accepts "inf" and "nan", hence the second test.
    if (x_error != std::errc() || !std::isfinite(x)) return false;
    const std::size_t y_at = skipWhiteSpace(text, static_cast<std::size_t>(x_end - text.data()));
    // Equal positions mean that no white space followed x. Without this test "3-4" would pass as
    // the node (3, -4).
    if (text.data() + y_at == x_end) return false;
    const auto [y_end, y_error] = std::from_chars(text.data() + y_at, end, y);
    if (y_error != std::errc() || !std::isfinite(y)) return false;
    // Anything but white space after y makes the node malformed, so "1 2 3" is refused.
    if (skipWhiteSpace(text, static_cast<std::size_t>(y_end - text.data())) != text.size())
        return false;
    // Set only when both numbers are good; a refused node leaves the caller's vector alone.
    node.setXY(x, y);
    return true;
}

// The nodes of a written path. Reading stops silently at text without a
// '|' and with the two messages at a node that is not two numbers; the
// nodes before it are kept.
std::vector<Vector> readNodes(std::string_view text) {
    std::vector<Vector> nodes;
    // Each written node ends in one bar, so the number of bars is the most nodes there can be.
    nodes.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '|')));
    for (std::size_t begin = 0;;) {
        // The bar closes a node rather than separating two. In "1 2|3 4|" the bars stand at 3 and
        // 7; the third search starts at 8, finds none and returns the two nodes. Text after the
        // last bar is not read.
        const std::size_t bar = text.find('|', begin);
        if (bar == std::string_view::npos) return nodes;
        Vector node;
        if (!readNode(text.substr(begin, bar - begin), node)) {
            const LogManager& log = LogManager::getInstance();
            log.writeLog("Object::deserialize(): malformed node %s.",
                         logExcerpt(text.substr(begin)).c_str());
            log.writeLog("\tNot added.");
            return nodes;
        }
        nodes.push_back(node);
        begin = bar + 1;
    }
}

} // namespace

std::string Object::describe() {
    // serialize lowers the flag of every group it writes. If the flags were not put back, the next
    // serialize("") would leave out changes that no one has been sent yet.
    bool kept[ATTRIBUTE_COUNT];
    std::copy(std::begin(modified), std::end(modified), kept);
    // Writing changes nothing in the animation but its flag.
    const Animation kept_animation = animation;
    // A virtual call, so the items a derived class adds in its own serialize are in the text too.
    std::string text = serialize("ALL");
    std::copy(std::begin(kept), std::end(kept), modified);
    animation = kept_animation;
    return text;
}

std::string Object::serialize(std::string attr) {
    const LogManager& log = LogManager::getInstance();
    log.writeLog(20, "Object::serialize(): attr is '%s'", attr.c_str());
    // The group words carry their comma, as in "POSITION,", so a last word without one does not
    // match. This is only logged, and the other groups named are still written.
    if (!attr.empty() && attr != "ALL" && attr.back() != ',')
        log.writeLog("Object::serialize(): Warning! Attribute '%s' missing trailing ','",
                     attr.c_str());

    std::string out;
    // Room for every group of a plain object at once, when all are written.
    if (attr == "ALL") out.reserve(ALL_TEXT_SIZE);
    if (writesGroup(attr, "ID,", ObjectAttribute::ID)) appendInt(out, "id", id);
    if (writesGroup(attr, "ACTIVE,", ObjectAttribute::ACTIVE))
        appendBool(out, "is_active", is_active);
    if (writesGroup(attr, "VISIBLE,", ObjectAttribute::VISIBLE))
        appendBool(out, "is_visible", is_visible);
    if (writesGroup(attr, "EVENTS,", ObjectAttribute::EVENTS)) writeEvents(out);
    // All four numbers go out under one flag, because readBox takes a box only when it is
    // complete.
    if (writesGroup(attr, "BOX,", ObjectAttribute::BOX)) {
        appendFloat(out, "box-corner-x", box.getCorner().getX());
        appendFloat(out, "box-corner-y", box.getCorner().getY());
        appendFloat(out, "box-horizontal", box.getHorizontal());
        appendFloat(out, "box-vertical", box.getVertical());
    }
    // Both parts together, as readPosition ignores one without the other.
    if (writesGroup(attr, "POSITION,", ObjectAttribute::POSITION)) {
        appendFloat(out, "pos-x", position.getX());
        appendFloat(out, "pos-y", position.getY());
    }
    if (writesGroup(attr, "TYPE,", ObjectAttribute::TYPE)) appendText(out, "type", type);
    // The animation applies the same selection to its own flag.
    if (writesGroup(attr, "ANIMATION,", ObjectAttribute::ANIMATION))
        out += animation.serialize(attr);
    if (writesGroup(attr, "ALTITUDE,", ObjectAttribute::ALTITUDE))
        appendInt(out, "altitude", altitude);
    if (writesGroup(attr, "SOLIDNESS,", ObjectAttribute::SOLIDNESS))
        appendInt(out, "solidness", static_cast<int>(solidness));
    if (writesGroup(attr, "NO_SOFT,", ObjectAttribute::NO_SOFT))
        appendBool(out, "no_soft", no_soft);
    // Direction before speed: a reader sets the velocity from the direction,
    // then the speed.
    if (writesGroup(attr, "DIRECTION,", ObjectAttribute::DIRECTION)) {
        appendFloat(out, "x_direction", direction.getX());
        appendFloat(out, "y_direction", direction.getY());
    }
    if (writesGroup(attr, "SPEED,", ObjectAttribute::SPEED)) appendFloat(out, "speed", speed);
    if (writesGroup(attr, "ACCELERATION,", ObjectAttribute::ACCELERATION)) {
        appendFloat(out, "x_acceleration", acceleration.getX());
        appendFloat(out, "y_acceleration", acceleration.getY());
    }
    if (writesGroup(attr, "SHAPE,", ObjectAttribute::SHAPE)) writeShape(out);
    if (writesGroup(attr, "FOLLOW_PATH,", ObjectAttribute::FOLLOW_PATH))
        appendBool(out, "follow_path", follow_path);
    if (writesGroup(attr, "PATH,", ObjectAttribute::PATH)) writePath(out);
    if (writesGroup(attr, "AVOID_COLLISIONS,", ObjectAttribute::AVOID_COLLISIONS))
        appendBool(out, "avoid_collisions", avoid_collisions);
    return out;
}

int Object::deserialize(std::string str) {
    if (str.empty()) return 0;
    readItems(KeyValueList(str));
    return 0;
}

void Object::readItems(const KeyValueList& items) {
    const LogManager& log = LogManager::getInstance();
    const ItemReader in(items, "Object::deserialize()");
    readId(in);
    bool flag = false;
    if (in.flag("is_active", flag)) {
        log.writeLog(20, "Object::deserialize(): is_active is %s", flag ? "true" : "false");
        setActive(flag);
    }
    if (in.flag("is_visible", flag)) {
        log.writeLog(20, "Object::deserialize(): is_visible is %s", flag ? "true" : "false");
        setVisible(flag);
    }
    readEvents(in);
    readBox(in);
    readPosition(in);
    std::string text;
    if (in.text("type", text)) {
        if (logsReading())
            log.writeLog(20, "Object::deserialize(): type is %s", logExcerpt(text).c_str());
        setType(text);
    }
    animation.readItems(items);
    int number = 0;
    if (in.integer("altitude", number)) {
        log.writeLog(20, "Object::deserialize(): altitude is %d", number);
        setAltitude(number);
    }
    if (in.integer("solidness", number)) {
        log.writeLog(20, "Object::deserialize(): solidness is %d", number);
        setSolidness(static_cast<Solidness>(number));
    }
    if (in.flag("no_soft", flag)) {
        log.writeLog(20, "Object::deserialize(): no_soft is %s", flag ? "true" : "false");
        no_soft = flag;
        setModified(ObjectAttribute::NO_SOFT);
    }
    readVelocity(in);
    readAcceleration(in);
    readShape(in);
    readPath(in);
    // Taken as it stands: the direction read is the one the object had, and
    // the next step heads for the node anyway.
    if (in.flag("follow_path", flag)) {
        log.writeLog(20, "Object::deserialize(): follow_path is %s", flag ? "true" : "false");
        follow_path = flag;
        setModified(ObjectAttribute::FOLLOW_PATH);
    }
    if (in.flag("avoid_collisions", flag)) {
        log.writeLog(20, "Object::deserialize(): avoid_collisions is %s", flag ? "true" : "false");
        avoid_collisions = flag;
        setModified(ObjectAttribute::AVOID_COLLISIONS);
    }
}

bool Object::writesGroup(std::string_view attr, std::string_view word, ObjectAttribute attribute) {
    // The flag only counts for a delta: no virtual call for the others.
    if (!selectsGroup(attr, word, attr.empty() && isModified(attribute))) return false;
    // Lowered for "ALL" and for named groups as well, so a later serialize("") does not repeat
    // what has been written here.
    setModified(attribute, false);
    return true;
}

void Object::writeEvents(std::string& out) const {
    // The count tells readEvents how many event_name keys to look up, from 0 to one less than the
    // count.
    appendInt(out, "event_count", event_count);
    for (int i = 0; i < event_count; i++)
        appendText(out, EventNameKey(i).view(), event_name[i]);
}

void Object::writeShape(std::string& out) const {
    // The four items go out together, since readShape changes nothing unless it finds them all.
    appendInt(out, "shape", static_cast<int>(shape.getType()));
    appendFloat(out, "size", shape.getSize());
    // A custom colour is written as its red, green and blue parts, the others by appendColor;
    // readShape tries the two forms in the same order.
    if (shape.getColor() == CUSTOM)
        appendItem(out, "color", rgbText(shape.getRed(), shape.getGreen(), shape.getBlue()));
    else
        appendColor(out, "color", shape.getColor());
    appendInt(out, "opacity", static_cast<int>(shape.getOpacity()));
}

void Object::writePath(std::string& out) const {
    // The nodes as "x y|" each; the blank keeps the two numbers apart.
    out += "path:";
    // A path without nodes leaves "path:,", an empty value, which readNodes turns back into no
    // nodes.
    for (const Vector& node : path.getNodes()) {
        appendNumber(out, node.getX());
        out += ' ';
        appendNumber(out, node.getY());
        out += '|';
    }
    out += ',';
    // On a path walked to its end the index equals the number of nodes, a case readPath treats on
    // its own.
    appendInt(out, "path_index", path.getIndex());
}

void Object::readId(const ItemReader& in) {
    int new_id = 0;
    if (!in.integer("id", new_id)) return;
    LogManager::getInstance().writeLog(20, "Object::deserialize(): id is %d", new_id);
    // The upper limit matters because setId moves the counter past the id it takes: the largest
    // one accepted leaves next_id no higher than MAX_READ_ID + 1, unless it stood higher already.
    if (new_id < 0 || new_id > MAX_READ_ID) {
        LogManager::getInstance().writeLog(
            "Object::deserialize(): Warning! id %d not in range [0,%d]. Ignored.", new_id,
            MAX_READ_ID);
        return;
    }
    setId(new_id);
}

void Object::readEvents(const ItemReader& in) {
    int count = 0;
    if (!in.integer("event_count", count)) return;
    // No object holds more types, whatever count the text claims.
    const int readable = std::min(count, MAX_OBJ_EVENTS);
    // Most states name the events the object holds: they stay registered
    // where they are, and the managers' lists keep their order.
    const bool held = namesHeldEvents(in, readable, event_name, event_count);
    if (held && event_count > 0) setModified(ObjectAttribute::EVENTS);
    for (int i = event_count - 1; i >= 0 && !held; i--)
        unregisterInterest(event_name[i]);
    LogManager::getInstance().writeLog(20, "Object::deserialize(): event_count is %d", count);
    std::string name;
    for (int i = 0; i < readable; i++) {
        if (!in.text(EventNameKey(i).view(), name)) continue;
        if (logsReading())
            LogManager::getInstance().writeLog(20, "Object::deserialize(): event_name[%d] is '%s'",
                                               i, logExcerpt(name).c_str());
        if (!held) registerInterest(name);
    }
}

void Object::readBox(const ItemReader& in) {
    float x = 0, y = 0, horizontal = 0, vertical = 0;
    // Each part is read into its own variable before any is judged, so the log shows every part
    // found even when the box is then ignored.
    const bool has_x =
        readLogged(in, "box-corner-x", "Object::deserialize(): box-corner-x is %.2f", x);
    const bool has_y =
        readLogged(in, "box-corner-y", "Object::deserialize(): box-corner-y is %.2f", y);
    const bool has_horizontal = readLogged(
        in, "box-horizontal", "Object::deserialize(): box-horizontal is %.2f", horizontal);
    const bool has_vertical =
        readLogged(in, "box-vertical", "Object::deserialize(): box-vertical is %.2f", vertical);
    // A missing part would otherwise enter the box as the 0 it was initialised with.
    if (!has_x || !has_y || !has_horizontal || !has_vertical) {
        LogManager::getInstance().writeLog(20,
                                           "Object::deserialize(): box not complete, so ignoring.");
        return;
    }
    setBox(Box(Vector(x, y), horizontal, vertical));
}

void Object::readPosition(const ItemReader& in) {
    float x = 0, y = 0;
    const bool has_x = readLogged(in, "pos-x", "Object::deserialize(): pos-x is %.2f", x);
    const bool has_y = readLogged(in, "pos-y", "Object::deserialize(): pos-y is %.2f", y);
    if (!has_x || !has_y) {
        LogManager::getInstance().writeLog(
            20, "Object::deserialize(): position not complete, so ignoring.");
        return;
    }
    // A virtual call, so a derived class that overrides setPosition sees positions read from text
    // too. The base version raises no flag when the position is unchanged.
    setPosition(Vector(x, y));
}

void Object::readVelocity(const ItemReader& in) {
    float x = 0;
    if (readLogged(in, "x_direction", "Object::deserialize(): x_direction is %.2f", x))
        direction.setX(x);
    float y = 0;
    const bool has_y =
        readLogged(in, "y_direction", "Object::deserialize(): y_direction is %.2f", y);
    float new_speed = 0;
    const bool has_speed =
        readLogged(in, "speed", "Object::deserialize(): speed is %.2f", new_speed);
    // A y part with no speed is read as a velocity: (3, 4) becomes speed 5 and direction (0.6,
    // 0.8). If a speed of 2 comes along, the direction is stored as (3, 4), just as written, and
    // the speed as 2.
    if (has_y) {
        // The x part is the one read above or, when the text has none, the one the object already
        // had.
        const Vector written(direction.getX(), y);
        if (has_speed) {
            // The writer's own direction, to its last bit: normalising it
            // again could change that.
            direction = written;
            setModified(ObjectAttribute::DIRECTION);
        } else if (std::isfinite(written.getMagnitude())) {
            // A direction alone is a velocity. Two huge finite parts can
            // still make an infinite length.
            setVelocity(written);
        }
    }
    // A speed without a direction changes only how fast the object moves, not where it heads.
    if (has_speed) {
        speed = new_speed;
        setModified(ObjectAttribute::SPEED);
    }
}

// The two parts are taken independently, unlike those of a position: if only one is in the text,
// the other keeps its present value.
void Object::readAcceleration(const ItemReader& in) {
    float x = 0;
    if (readLogged(in, "x_acceleration", "Object::deserialize(): x_acceleration is %.2f", x)) {
        acceleration.setX(x);
        setModified(ObjectAttribute::ACCELERATION);
    }
    float y = 0;
    if (readLogged(in, "y_acceleration", "Object::deserialize(): y_acceleration is %.2f", y)) {
        acceleration.setY(y);
        setModified(ObjectAttribute::ACCELERATION);
    }
}

void Object::readShape(const ItemReader& in) {
    const LogManager& log = LogManager::getInstance();
    Shape new_shape = shape;
    int type_number = 0;
    const bool has_type = in.integer("shape", type_number);
    if (has_type) {
        log.writeLog(20, "Object::deserialize(): shape is '%d'", type_number);
        new_shape.setType(type_number);
    }
    float size = 0;
    const bool has_size = readLogged(in, "size", "Object::deserialize(): size is '%g'", size);
    if (has_size) new_shape.setSize(size);
    std::string color_text;
    const bool has_color = in.text("color", color_text) && !color_text.empty();
    if (has_color) {
        if (logsReading())
            log.writeLog(20, "Object::deserialize(): color is '%s'",
                         logExcerpt(color_text).c_str());
        unsigned char r = 0, g = 0, b = 0;
        if (readRgb(color_text, r, g, b))
            new_shape.setColor(r, g, b);
        else
            new_shape.setColor(readColor(color_text));
    }
    int opacity = 0;
    const bool has_opacity = in.integer("opacity", opacity);
    if (has_opacity) {
        log.writeLog(20, "Object::deserialize(): opacity is '%d'", opacity);
        // Taken as a byte: the low eight bits.
        new_shape.setOpacity(static_cast<unsigned char>(opacity));
    }
    if (has_type && has_size && has_color && has_opacity) setShape(new_shape);
}

void Object::readPath(const ItemReader& in) {
    // Raw: the blank between a node's x and y is white space, which the
    // other values lose.
    std::string_view nodes_text;
    // Without nodes in the text the present path stays, and a path_index standing alone is not
    // looked at.
    if (!in.raw("path", nodes_text)) return;
    // A malformed node shortens the path rather than voiding it, so the index below is compared
    // with the nodes actually read.
    Path new_path(readNodes(nodes_text));
    int index = 0;
    // The result is not checked: index starts at 0, so a path written without one begins at its
    // first node.
    in.integer("path_index", index);
    // The index may also stand just past the last node, on a walked path.
    if (index == new_path.getNodeCount() && index > 0) {
        // Goes to the last node and steps off it: with three nodes and an index of 3, setIndex(2)
        // and then next().
        new_path.setIndex(index - 1);
        new_path.next();
    } else {
        new_path.setIndex(index);
    }
    // setPath leaves the direction alone, so the one readVelocity has taken stands.
    setPath(std::move(new_path));
}

} // namespace zv
