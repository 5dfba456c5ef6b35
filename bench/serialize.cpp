// Attribute text: serializing every group ("ALL") and reading it back, for a
// plain object and a view object, and the delta a game would send each step:
// one setter, then serialize(""). DeltaUnchanged is a delta with no group
// modified, so its time divided by the group count (18, or 24 for a view
// object) is what an unchanged group costs.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/animation/ViewObject.h"
#include "engine/core/LogManager.h"
#include "engine/world/WorldManager.h"

namespace {

// The log (to nowhere) and the world, once for every benchmark.
void startEngine() {
    static const bool started = [] {
        setenv("ZORVANE_LOG", "/dev/null", 1);
        zv::LogManager::getInstance().setLogLevel(0);
        zv::LogManager::getInstance().startUp();
        return zv::WorldManager::getInstance().startUp() == 0;
    }();
    if (!started) std::abort();
}

// An object with something in every group: events, a path, a shape.
void furnish(zv::Object& o) {
    o.setPosition(zv::Vector(12.25f, 7));
    o.setVelocity(zv::Vector(0.3f, -0.4f));
    o.setType("Saucer");
    o.registerInterest("zv-step");
    o.registerInterest("wave");
    zv::Shape shape;
    shape.setType(zv::CIRCLE);
    shape.setSize(6);
    o.setShape(shape);
    o.setPath(zv::Path({zv::Vector(1, 2), zv::Vector(3.5f, 4), zv::Vector(20, 1)}));
}

template <typename T> T* furnished() {
    startEngine();
    auto p_o = new T;
    furnish(*p_o);
    return p_o;
}

void remove(zv::Object* p_o) {
    zv::WorldManager::getInstance().markForDelete(p_o);
    zv::WorldManager::getInstance().update();
}

template <typename T> void SerializeAll(benchmark::State& state) {
    T* p_o = furnished<T>();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = p_o->serialize("ALL");
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    remove(p_o);
}
BENCHMARK_TEMPLATE(SerializeAll, zv::Object);
BENCHMARK_TEMPLATE(SerializeAll, zv::ViewObject);

template <typename T> void DeserializeAll(benchmark::State& state) {
    T* p_from = furnished<T>();
    const std::string text = p_from->serialize("ALL");
    T* p_to = furnished<T>();
    for (auto _ : state)
        benchmark::DoNotOptimize(p_to->deserialize(text));
    remove(p_from);
    remove(p_to);
}
BENCHMARK_TEMPLATE(DeserializeAll, zv::Object);
BENCHMARK_TEMPLATE(DeserializeAll, zv::ViewObject);

// A position that changes every step, and the delta that carries it.
template <typename T> void DeltaAfterSetter(benchmark::State& state) {
    T* p_o = furnished<T>();
    p_o->serialize();
    float x = 0;
    for (auto _ : state) {
        p_o->setPosition(zv::Vector(x, 3));
        x += 1;
        const std::string text = p_o->serialize();
        benchmark::DoNotOptimize(text.data());
    }
    remove(p_o);
}
BENCHMARK_TEMPLATE(DeltaAfterSetter, zv::Object);
BENCHMARK_TEMPLATE(DeltaAfterSetter, zv::ViewObject);

template <typename T> void DeltaUnchanged(benchmark::State& state) {
    T* p_o = furnished<T>();
    p_o->serialize();
    for (auto _ : state) {
        const std::string text = p_o->serialize();
        benchmark::DoNotOptimize(text.data());
    }
    remove(p_o);
}
BENCHMARK_TEMPLATE(DeltaUnchanged, zv::Object);
BENCHMARK_TEMPLATE(DeltaUnchanged, zv::ViewObject);

} // namespace

BENCHMARK_MAIN();
