/*
 * Keeps the one host pointer that shared effects go through; while it is null, sharing does
 * nothing.
 */
#include "game/shareEffect.h"

#include "engine/replication/ReplicationHost.h"

namespace {

zv::ReplicationHost* p_host = nullptr;

} // namespace

zv::ReplicationHost* coopHost() {
    return p_host;
}

void setCoopHost(zv::ReplicationHost* p_new_host) {
    p_host = p_new_host;
}

void shareEffect(const std::string& name, zv::Vector position) {
    if (p_host) p_host->sendEffect(name, position);
}
