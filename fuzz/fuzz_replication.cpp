// Message bodies as a host would send them, taken by a joined client on a
// world set up once. Never a crash; every mirror stays still and never
// collides, the client keeps exactly the mirrors it counts, and an empty
// whole world ends them all.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/animation/ViewObject.h"
#include "engine/core/LogManager.h"
#include "engine/replication/ReplicationClient.h"
#include "engine/world/WorldManager.h"

namespace {

zv::ReplicationClient* p_client = nullptr;

// Objects in the world that are neither the client nor deleted already.
int liveMirrors() {
    int count = 0;
    for (zv::Object* p_o : zv::WorldManager::getInstance().getAllObjects(true)) {
        if (p_o == p_client) continue;
        if (p_o->isSolid() || p_o->getSpeed() != 0) std::abort();
        count++;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ZORVANE_LOG", "/dev/null", 1);
    zv::LogManager::getInstance().startUp();
    zv::WorldManager::getInstance().startUp();
    p_client = new zv::ReplicationClient("Fuzz");
    p_client->registerType("ViewObject", [] { return new zv::ViewObject; });
    p_client->applyMessage("kind:welcome,client:1,\n");
    if (p_client->getState() != zv::ReplicationClient::JOINED) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    p_client->applyMessage(std::string_view(reinterpret_cast<const char*>(data), size));
    // The deletions a message asks for happen in the world's next update.
    zv::WorldManager::getInstance().update();
    if (liveMirrors() != p_client->getMirrorCount()) std::abort();
    // An empty whole world ends every mirror: inputs do not pile up objects.
    // The first ends a world the input left unfinished, of whatever step.
    p_client->applyMessage("kind:world,step:-1,\n");
    p_client->applyMessage("kind:world,step:-2,\n");
    zv::WorldManager::getInstance().update();
    if (liveMirrors() != 0) std::abort();
    return 0;
}
