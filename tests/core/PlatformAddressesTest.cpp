// The addresses a host tells its players to join at.

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include "engine/core/PlatformAddresses.h"

TEST(PlatformAddressesTest, LocalAddresses_AreDottedIPv4WithoutLoopback) {
    for (const std::string& address : zv::platform::localAddresses()) {
        in_addr parsed{};
        EXPECT_EQ(1, inet_pton(AF_INET, address.c_str(), &parsed)) << address;
        EXPECT_NE(0u, address.rfind("127.", 0)) << address;
    }
}
