#pragma once
// What a hosting program shares with its partner: the effects both sides
// play. The sounds and the game for two both share through it, so it comes
// below either.

#include <string>

#include "engine/core/Vector.h"

namespace zv {
class ReplicationHost;
}

// The host while this program hosts, else null.
zv::ReplicationHost* coopHost();
// Effects reach the partner through the host from now on; null: this
// program hosts no more.
void setCoopHost(zv::ReplicationHost* p_new_host);

// Has the partner play the effect too, when this program hosts.
void shareEffect(const std::string& name, zv::Vector position = zv::Vector());
