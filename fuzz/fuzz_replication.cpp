// Message bodies as a host would send them, taken by a joined client on a
// world set up once, one step of the client for each. The first byte says
// how the rest comes: as a plain body; as bytes of the host's deflate
// stream, which may be no such stream at all (what inflates is taken, a
// broken stream is replaced); or deflated here and inflated again, which
// must give the body back byte for byte. Its effect handler
// makes sparks, as a game does. Never a crash; every mirror stays still and
// never collides, the client keeps exactly the mirrors it counts and never
// more than MAX_MIRRORS, a step hands on no more effects than the client
// allows, and an empty whole world ends every mirror.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/ViewObject.h"
#include "engine/core/EventStep.h"
#include "engine/core/LogManager.h"
#include "engine/effects/Particle.h"
#include "engine/effects/addParticles.h"
#include "engine/replication/ReplicationClient.h"
#include "engine/replication/detail/Deflater.h"
#include "engine/replication/detail/Inflater.h"
#include "engine/world/WorldManager.h"

namespace {

zv::ReplicationClient* p_client = nullptr;
int effects = 0;
// The host's stream as bytes from anywhere, and one whose bytes are right.
std::unique_ptr<zv::detail::Inflater> hostile;
zv::detail::Deflater deflater;
zv::detail::Inflater inflater;
// As the client bounds what a message inflates to, by default.
constexpr std::size_t MOST_INFLATED = 65536;

// The body the input carries, or false when it carries none.
bool bodyOf(std::string_view input, std::string& body) {
    if (input.empty()) return false;
    const char how = input[0];
    input.remove_prefix(1);
    std::string error;
    switch (how % 3) {
    case 0:
        body.assign(input);
        return true;
    case 1:
        if (hostile->inflate(input, body, MOST_INFLATED, error)) return true;
        if (body.size() > MOST_INFLATED) std::abort();
        hostile = std::make_unique<zv::detail::Inflater>();
        return false;
    default: {
        std::string bytes;
        deflater.deflate(input, bytes);
        if (!inflater.inflate(bytes, body, input.size() + 1, error) || body != input) std::abort();
        return true;
    }
    }
}

// Mirrors in the world: neither the client, nor deleted already, nor the
// sparks of effects.
int liveMirrors() {
    int count = 0;
    for (zv::Object* p_o : zv::WorldManager::getInstance().getAllObjects(true)) {
        if (p_o == p_client || dynamic_cast<zv::Particle*>(p_o)) continue;
        if (p_o->isSolid() || p_o->getSpeed() != 0) std::abort();
        count++;
    }
    return count;
}

void endSparks() {
    zv::WorldManager& world = zv::WorldManager::getInstance();
    for (zv::Object* p_o : world.getAllObjects(true))
        if (dynamic_cast<zv::Particle*>(p_o)) world.markForDelete(p_o);
}

void welcome() {
    p_client->applyMessage("kind:welcome,client:1,\n");
    if (p_client->getState() != zv::ReplicationClient::JOINED) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ZORVANE_LOG", "/dev/null", 1);
    zv::LogManager::getInstance().startUp();
    zv::WorldManager::getInstance().startUp();
    p_client = new zv::ReplicationClient("Fuzz");
    p_client->registerType("ViewObject", [] { return new zv::ViewObject; });
    p_client->setEffectHandler([](const std::string&, zv::Vector position) {
        effects++;
        zv::addParticles(zv::SPARK_BURST, position, 1, zv::YELLOW);
    });
    welcome();
    hostile = std::make_unique<zv::detail::Inflater>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A farewell or a refusal left the game: the next input joins again.
    if (p_client->getState() != zv::ReplicationClient::JOINED) welcome();
    const zv::EventStep step;
    p_client->eventHandler(&step);
    effects = 0;
    std::string body;
    if (bodyOf(std::string_view(reinterpret_cast<const char*>(data), size), body))
        p_client->applyMessage(body);
    if (effects > zv::EFFECT_BURST) std::abort();
    endSparks();
    // The deletions a message asks for happen in the world's next update.
    zv::WorldManager::getInstance().update();
    if (liveMirrors() != p_client->getMirrorCount()) std::abort();
    if (p_client->getMirrorCount() > zv::MAX_MIRRORS) std::abort();
    // An empty whole world ends every mirror: inputs do not pile up objects.
    // The first ends a world the input left unfinished, of whatever step.
    if (p_client->getState() == zv::ReplicationClient::JOINED) {
        p_client->applyMessage("kind:world,step:-1,\n");
        p_client->applyMessage("kind:world,step:-2,\n");
    }
    zv::WorldManager::getInstance().update();
    if (liveMirrors() != 0) std::abort();
    return 0;
}
