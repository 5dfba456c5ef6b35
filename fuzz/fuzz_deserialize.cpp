// Arbitrary bytes as serialized attribute text, read into a fresh object and
// a fresh view object, and what they then write read into fresh ones again.
// Never a crash, and every object ends valid: finite numbers, layers and
// solidness in range, no more event types than an object holds, a path index
// within the path.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/animation/ViewObject.h"
#include "engine/core/LogManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/text/match.h"
#include "engine/text/readInt.h"
#include "engine/world/WorldManager.h"

namespace {

std::string sprite_path;

void removeSpriteFile() {
    std::remove(sprite_path.c_str());
}

void check(bool valid) {
    if (!valid) std::abort();
}

void checkFinite(zv::Vector v) {
    check(std::isfinite(v.getX()) && std::isfinite(v.getY()));
}

void checkValid(zv::Object& o) {
    checkFinite(o.getPosition());
    checkFinite(o.getDirection());
    checkFinite(o.getAcceleration());
    checkFinite(o.getBox().getCorner());
    check(std::isfinite(o.getSpeed()) && std::isfinite(o.getBox().getHorizontal()) &&
          std::isfinite(o.getBox().getVertical()) && std::isfinite(o.getShape().getSize()));
    check(o.getAltitude() >= zv::MIN_ALTITUDE && o.getAltitude() <= zv::MAX_ALTITUDE);
    check(o.getSolidness() >= zv::HARD && o.getSolidness() <= zv::SPECTRAL);
    const zv::Path path = o.getPath();
    for (const zv::Vector& node : path.getNodes())
        checkFinite(node);
    check(path.getIndex() >= 0 && path.getIndex() <= path.getNodeCount());
    const std::string events = o.serialize("EVENTS,");
    const int event_count = zv::readInt(zv::match(events, "event_count"));
    check(event_count >= 0 && event_count <= zv::MAX_OBJ_EVENTS);
}

void checkValid(zv::ViewObject& v) {
    checkValid(static_cast<zv::Object&>(v));
    check(v.getLocation() >= zv::UNDEFINED_LOCATION && v.getLocation() <= zv::BOTTOM_RIGHT);
}

// Reads the text into a fresh object of the class, checks it, and returns
// what it writes with "ALL".
template <typename T> std::string readAndCheck(const std::string& text) {
    auto p_o = new T;
    if (p_o->deserialize(text) != 0) std::abort();
    checkValid(*p_o);
    const std::string written = p_o->serialize("ALL");
    zv::WorldManager::getInstance().markForDelete(p_o);
    return written;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The serializers' own levels, so their formats are exercised; match's
    // finer traces have their own fuzzer and would only slow this one down.
    setenv("ZORVANE_LOG", "/dev/null", 1);
    zv::LogManager& log = zv::LogManager::getInstance();
    log.setLogLevel(20);
    log.startUp();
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
    const std::string input(reinterpret_cast<const char*>(data), size);
    readAndCheck<zv::Object>(readAndCheck<zv::Object>(input));
    readAndCheck<zv::ViewObject>(readAndCheck<zv::ViewObject>(input));
    // The deletions: a world update with nothing else in it.
    zv::WorldManager::getInstance().update();
    return 0;
}
