/*
 * Walks the system's interface list once, copying each address that passes the filters out as text
 * before freeing the list.
 */
#include "engine/core/PlatformAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace zv::platform {

std::vector<std::string> localAddresses() {
    std::vector<std::string> addresses;
    ifaddrs* p_list = nullptr;
    if (getifaddrs(&p_list) != 0) return addresses;
    for (const ifaddrs* p_if = p_list; p_if; p_if = p_if->ifa_next) {
        // An entry may carry no address, so the null test must come first.
        if (!p_if->ifa_addr || p_if->ifa_addr->sa_family != AF_INET) continue;
        if ((p_if->ifa_flags & IFF_UP) == 0 || (p_if->ifa_flags & IFF_LOOPBACK) != 0) continue;
        char text[INET_ADDRSTRLEN];
        const auto* p_in = reinterpret_cast<const sockaddr_in*>(p_if->ifa_addr);
        if (inet_ntop(AF_INET, &p_in->sin_addr, text, sizeof text)) addresses.emplace_back(text);
    }
    freeifaddrs(p_list);
    return addresses;
}

} // namespace zv::platform
