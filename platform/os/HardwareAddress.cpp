/*
 * Walks the system's interface list for link-layer entries, skipping loopback, and copies the
 * first non-zero address into a zero-padded 8-byte array.
 */
#include "platform/os/HardwareAddress.h"

#include <algorithm>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

namespace os {

std::optional<std::array<uint8_t, 8>> FirstHardwareAddress() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return std::nullopt;

    std::optional<std::array<uint8_t, 8>> result;
    for (ifaddrs* it = interfaces; it && !result; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET) continue;
        if (it->ifa_flags & IFF_LOOPBACK) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
        // A 6-byte Ethernet address fills bytes 0 to 5 and leaves 6 and 7 zero; longer addresses
        // are cut at 8 bytes.
        size_t length = std::min<size_t>(link->sll_halen, 8);
        std::array<uint8_t, 8> address{};
        std::copy_n(link->sll_addr, length, address.begin());
        if (std::any_of(address.begin(), address.end(), [](uint8_t b) { return b != 0; })) result = address;
    }
    // The list is released before returning, whether an address was found or not.
    freeifaddrs(interfaces);
    return result;
}

}  // namespace os
