// Attribute text: serializing every group ("ALL") and reading it back, for a
// plain object and a view object, and the delta a game would send each step:
// one setter, then serialize(""). DeltaUnchanged is a delta with no group
// modified, so its time divided by the group count (18, or 24 for a view
// object) is what an unchanged group costs.
//
// AgainstJson puts a plain object's "ALL" text beside nlohmann-json with a
// struct of the same items: argument 0 writes (serialize against building
// and dumping the JSON), 1 reads (deserialize against parsing it and taking
// the items out). The two run in alternating rounds in one process; the
// counters are the medians of the rounds: nanoseconds per call of each, and
// how many times longer JSON takes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

// The same items as a plain object's "ALL" text, in a plain struct.
struct PlainObject {
    int id = 7;
    bool is_active = true;
    bool is_visible = true;
    std::vector<std::string> events = {"zv-step", "wave"};
    std::array<float, 4> box = {-0.5f, -0.5f, 0.99f, 0.99f};
    std::array<float, 2> position = {12.25f, 7};
    std::string type = "Saucer";
    std::string sprite_name;
    int sprite_index = 0;
    int sprite_slowdown_count = 0;
    int altitude = 2;
    int solidness = 0;
    bool no_soft = false;
    std::array<float, 2> direction = {0.6f, -0.8f};
    float speed = 0.5f;
    std::array<float, 2> acceleration = {0, 0};
    int shape = 0;
    float size = 6;
    std::string color = "White";
    int opacity = 255;
    bool follow_path = false;
    std::vector<std::array<float, 2>> path = {{1, 2}, {3.5f, 4}, {20, 1}};
    int path_index = 0;
    bool avoid_collisions = false;
};

std::string dump(const PlainObject& o) {
    nlohmann::json j;
    j["id"] = o.id;
    j["is_active"] = o.is_active;
    j["is_visible"] = o.is_visible;
    j["events"] = o.events;
    j["box"] = o.box;
    j["position"] = o.position;
    j["type"] = o.type;
    j["sprite_name"] = o.sprite_name;
    j["sprite_index"] = o.sprite_index;
    j["sprite_slowdown_count"] = o.sprite_slowdown_count;
    j["altitude"] = o.altitude;
    j["solidness"] = o.solidness;
    j["no_soft"] = o.no_soft;
    j["direction"] = o.direction;
    j["speed"] = o.speed;
    j["acceleration"] = o.acceleration;
    j["shape"] = o.shape;
    j["size"] = o.size;
    j["color"] = o.color;
    j["opacity"] = o.opacity;
    j["follow_path"] = o.follow_path;
    j["path"] = o.path;
    j["path_index"] = o.path_index;
    j["avoid_collisions"] = o.avoid_collisions;
    return j.dump();
}

void parse(const std::string& text, PlainObject& o) {
    const nlohmann::json j = nlohmann::json::parse(text);
    j.at("id").get_to(o.id);
    j.at("is_active").get_to(o.is_active);
    j.at("is_visible").get_to(o.is_visible);
    j.at("events").get_to(o.events);
    j.at("box").get_to(o.box);
    j.at("position").get_to(o.position);
    j.at("type").get_to(o.type);
    j.at("sprite_name").get_to(o.sprite_name);
    j.at("sprite_index").get_to(o.sprite_index);
    j.at("sprite_slowdown_count").get_to(o.sprite_slowdown_count);
    j.at("altitude").get_to(o.altitude);
    j.at("solidness").get_to(o.solidness);
    j.at("no_soft").get_to(o.no_soft);
    j.at("direction").get_to(o.direction);
    j.at("speed").get_to(o.speed);
    j.at("acceleration").get_to(o.acceleration);
    j.at("shape").get_to(o.shape);
    j.at("size").get_to(o.size);
    j.at("color").get_to(o.color);
    j.at("opacity").get_to(o.opacity);
    j.at("follow_path").get_to(o.follow_path);
    j.at("path").get_to(o.path);
    j.at("path_index").get_to(o.path_index);
    j.at("avoid_collisions").get_to(o.avoid_collisions);
}

// Nanoseconds per call of f, over enough calls to dwarf the clock.
template <typename F> double nanosecondsPerCall(F&& f) {
    constexpr int CALLS = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < CALLS; i++)
        f();
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    return elapsed.count() / CALLS;
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void AgainstJson(benchmark::State& state) {
    const bool reading = state.range(0) == 1;
    zv::Object* p_o = furnished<zv::Object>();
    const std::string text = p_o->serialize("ALL");
    zv::Object* p_to = furnished<zv::Object>();
    PlainObject plain;
    const std::string json = dump(plain);
    std::vector<double> engine, anchor, ratios;
    for (auto _ : state) {
        const double engine_ns =
            reading ? nanosecondsPerCall([&] { benchmark::DoNotOptimize(p_to->deserialize(text)); })
                    : nanosecondsPerCall([&] {
                          const std::string written = p_o->serialize("ALL");
                          benchmark::DoNotOptimize(written.data());
                      });
        const double json_ns = reading ? nanosecondsPerCall([&] {
            parse(json, plain);
            benchmark::DoNotOptimize(plain.id);
        })
                                       : nanosecondsPerCall([&] {
                                             const std::string written = dump(plain);
                                             benchmark::DoNotOptimize(written.data());
                                         });
        engine.push_back(engine_ns);
        anchor.push_back(json_ns);
        ratios.push_back(json_ns / engine_ns);
    }
    state.counters["engine ns"] = median(engine);
    state.counters["json ns"] = median(anchor);
    state.counters["json/engine"] = median(ratios);
    state.counters["engine bytes"] = static_cast<double>(text.size());
    state.counters["json bytes"] = static_cast<double>(json.size());
    remove(p_o);
    remove(p_to);
}
BENCHMARK(AgainstJson)->Arg(0)->Arg(1)->Iterations(101)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
