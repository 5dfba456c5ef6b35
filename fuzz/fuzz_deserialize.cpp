// Attribute text, on a world set up once for every input. The first byte
// of an input picks the class (Object, ViewObject or Text) and the way the
// rest is taken.
//
// The rest as text: read into a fresh object, and what it then writes read
// into a fresh one again. Never a crash, and every
// object ends valid: finite numbers, layers and solidness in range, no more
// event types than an object holds, a path index within the path.
//
// The rest as a game's setter calls (arbitrary strings, finite floats): the
// state they reach, written with "ALL", read into a fresh object of the same
// class and written again, gives the same text.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/animation/Text.h"
#include "engine/animation/ViewObject.h"
#include "engine/core/LogManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/text/KeyValueList.h"
#include "engine/text/detail/readInt.h"
#include "engine/world/WorldManager.h"

namespace {

std::string sprite_path;

void removeSpriteFile() {
    std::remove(sprite_path.c_str());
}

void check(bool valid) {
    if (!valid) std::abort();
}

bool isFinite(zv::Vector v) {
    return std::isfinite(v.getX()) && std::isfinite(v.getY());
}

// Whether every float of the object is finite.
bool isFinite(zv::Object& o) {
    const zv::Box box = o.getBox();
    bool finite = isFinite(o.getPosition()) && isFinite(o.getDirection()) &&
                  isFinite(o.getAcceleration()) && isFinite(box.getCorner()) &&
                  std::isfinite(o.getSpeed()) && std::isfinite(box.getHorizontal()) &&
                  std::isfinite(box.getVertical()) && std::isfinite(o.getShape().getSize());
    const zv::Path path = o.getPath();
    for (const zv::Vector& node : path.getNodes())
        finite = finite && isFinite(node);
    return finite;
}

void checkValid(zv::Object& o) {
    check(isFinite(o));
    check(o.getAltitude() >= zv::MIN_ALTITUDE && o.getAltitude() <= zv::MAX_ALTITUDE);
    check(o.getSolidness() >= zv::HARD && o.getSolidness() <= zv::SPECTRAL);
    const zv::Path path = o.getPath();
    check(path.getIndex() >= 0 && path.getIndex() <= path.getNodeCount());
    const std::string events = o.serialize("EVENTS,");
    const int event_count = zv::readInt(std::string(zv::KeyValueList(events).value("event_count")));
    check(event_count >= 0 && event_count <= zv::MAX_OBJ_EVENTS);
}

void checkValid(zv::ViewObject& v) {
    checkValid(static_cast<zv::Object&>(v));
    check(v.getLocation() >= zv::UNDEFINED_LOCATION && v.getLocation() <= zv::BOTTOM_RIGHT);
}

void checkValid(zv::Text& t) {
    checkValid(static_cast<zv::Object&>(t));
    check(t.getJustification() >= zv::LEFT_JUSTIFIED &&
          t.getJustification() <= zv::RIGHT_JUSTIFIED);
}

void remove(zv::Object* p_o) {
    zv::WorldManager::getInstance().markForDelete(p_o);
}

// Reads the text into a fresh object of the class, checks it, and returns
// what it writes with "ALL".
template <typename T> std::string readAndCheck(const std::string& text) {
    auto p_o = new T;
    check(p_o->deserialize(text) == 0);
    checkValid(*p_o);
    const std::string written = p_o->serialize("ALL");
    remove(p_o);
    return written;
}

zv::Vector anyVector(FuzzedDataProvider& data) {
    const float x = data.ConsumeFloatingPoint<float>();
    return zv::Vector(x, data.ConsumeFloatingPoint<float>());
}

std::string anyText(FuzzedDataProvider& data) {
    return data.ConsumeRandomLengthString(40);
}

zv::Color anyColor(FuzzedDataProvider& data) {
    return static_cast<zv::Color>(data.ConsumeIntegralInRange(-2, 10));
}

zv::Shape anyShape(FuzzedDataProvider& data) {
    zv::Shape shape;
    shape.setType(data.ConsumeIntegralInRange(-1, 2));
    shape.setSize(data.ConsumeFloatingPoint<float>());
    if (data.ConsumeBool()) {
        shape.setColor(anyColor(data));
    } else {
        const auto r = data.ConsumeIntegral<unsigned char>();
        const auto g = data.ConsumeIntegral<unsigned char>();
        shape.setColor(r, g, data.ConsumeIntegral<unsigned char>());
    }
    shape.setOpacity(data.ConsumeIntegral<unsigned char>());
    return shape;
}

zv::Path anyPath(FuzzedDataProvider& data) {
    std::vector<zv::Vector> nodes(data.ConsumeIntegralInRange(0, 4));
    for (zv::Vector& node : nodes)
        node = anyVector(data);
    zv::Path path(nodes);
    for (int steps = data.ConsumeIntegralInRange(0, 5); steps > 0; steps--)
        path.next();
    return path;
}

zv::Animation anyAnimation(FuzzedDataProvider& data) {
    zv::Animation animation;
    if (data.ConsumeBool())
        animation.setSprite(zv::ResourceManager::getInstance().getSprite("ship"));
    animation.setName(data.ConsumeBool() ? "ship" : anyText(data));
    animation.setIndex(data.ConsumeIntegral<int>());
    animation.setSlowdownCount(data.ConsumeIntegral<int>());
    return animation;
}

// One setter of Object, chosen and fed by the data.
void setSomething(FuzzedDataProvider& data, zv::Object& o) {
    switch (data.ConsumeIntegralInRange(0, 17)) {
    case 0:
        o.setType(anyText(data));
        break;
    case 1:
        o.setPosition(anyVector(data));
        break;
    case 2:
        o.setVelocity(anyVector(data));
        break;
    case 3:
        o.setAcceleration(anyVector(data));
        break;
    case 4:
        o.setAltitude(data.ConsumeIntegralInRange(-1, 5));
        break;
    case 5:
        o.setSolidness(static_cast<zv::Solidness>(data.ConsumeIntegralInRange(-1, 3)));
        break;
    case 6: {
        const zv::Vector corner = anyVector(data);
        const zv::Vector extent = anyVector(data);
        o.setBox(zv::Box(corner, extent.getX(), extent.getY()));
        break;
    }
    case 7:
        o.setNoSoft(data.ConsumeBool());
        break;
    case 8:
        o.setAvoidCollisions(data.ConsumeBool());
        break;
    case 9:
        o.registerInterest(anyText(data));
        break;
    case 10:
        o.unregisterInterest(anyText(data));
        break;
    case 11:
        o.setShape(anyShape(data));
        break;
    case 12:
        o.setPath(anyPath(data));
        break;
    case 13:
        o.setFollowPath(data.ConsumeBool());
        break;
    case 14:
        o.setAnimation(anyAnimation(data), data.ConsumeBool());
        break;
    case 15:
        o.setActive(data.ConsumeBool());
        break;
    case 16:
        o.setVisible(data.ConsumeBool());
        break;
    case 17:
        o.setSprite("ship");
        break;
    }
}

// One setter of ViewObject's own, or one of Object's.
void setSomething(FuzzedDataProvider& data, zv::ViewObject& v) {
    switch (data.ConsumeIntegralInRange(0, 6)) {
    case 0:
        v.setViewString(anyText(data));
        break;
    case 1:
        v.setValue(data.ConsumeIntegral<int>());
        break;
    case 2:
        v.setBorder(data.ConsumeBool());
        break;
    case 3:
        v.setColor(anyColor(data));
        break;
    case 4:
        v.setLocation(static_cast<zv::ViewObjectLocation>(data.ConsumeIntegralInRange(-2, 9)));
        break;
    case 5:
        v.setDrawValue(data.ConsumeBool());
        break;
    default:
        setSomething(data, static_cast<zv::Object&>(v));
        break;
    }
}

// One setter of Text's own, or one of Object's.
void setSomething(FuzzedDataProvider& data, zv::Text& t) {
    switch (data.ConsumeIntegralInRange(0, 4)) {
    case 0:
        t.setText(anyText(data));
        break;
    case 1:
        t.setColor(anyColor(data));
        break;
    case 2:
        t.setJustification(static_cast<zv::Justification>(data.ConsumeIntegralInRange(-1, 3)));
        break;
    case 3:
        t.setOnView(data.ConsumeBool());
        break;
    default:
        setSomething(data, static_cast<zv::Object&>(t));
        break;
    }
}

// The oracle: a state reached through setters reads back to the same text.
template <typename T> void checkRoundTrip(FuzzedDataProvider& data) {
    auto p_from = new T;
    for (int calls = data.ConsumeIntegralInRange(0, 24); calls > 0; calls--)
        setSomething(data, *p_from);
    // Setters take any finite floats, but a velocity or heading made of huge
    // ones can still come out infinite; no text holds that.
    if (isFinite(*p_from)) {
        const std::string written = p_from->serialize("ALL");
        auto p_to = new T;
        p_to->deserialize(written);
        if (p_to->serialize("ALL") != written) {
            std::fprintf(stderr, "written: %s\nread back: %s\n", written.c_str(),
                         p_to->serialize("ALL").c_str());
            std::abort();
        }
        remove(p_to);
    }
    remove(p_from);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Warnings are formatted and written, so their texts are exercised too.
    setenv("ZORVANE_LOG", "/dev/null", 1);
    zv::LogManager::getInstance().startUp();
    zv::WorldManager::getInstance().startUp();

    // One sprite, "ship", for sprite names that are found.
    char path[] = "/tmp/zv-fuzz-deserialize-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) std::abort();
    close(fd);
    sprite_path = path;
    std::atexit(removeSpriteFile);
    std::ofstream(sprite_path) << "2\n3\n1\n2\nred\nabc\ndef\n";
    zv::ResourceManager& resources = zv::ResourceManager::getInstance();
    resources.startUp();
    if (resources.loadSprite(sprite_path, "ship") != 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks one of six checks, so each input runs only one:
    // more inputs a second, and each says plainly what it tests.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    FuzzedDataProvider calls(data + 1, size - 1);
    switch (data[0] % 6) {
    case 0:
        readAndCheck<zv::Object>(readAndCheck<zv::Object>(text));
        break;
    case 1:
        readAndCheck<zv::ViewObject>(readAndCheck<zv::ViewObject>(text));
        break;
    case 2:
        checkRoundTrip<zv::Object>(calls);
        break;
    case 3:
        checkRoundTrip<zv::ViewObject>(calls);
        break;
    case 4:
        readAndCheck<zv::Text>(readAndCheck<zv::Text>(text));
        break;
    case 5:
        checkRoundTrip<zv::Text>(calls);
        break;
    }
    // The deletions: a world update with nothing else in it.
    zv::WorldManager::getInstance().update();
    return 0;
}
