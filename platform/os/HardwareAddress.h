// The network hardware address that identifies this machine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace os {

// The hardware (MAC) address of the first network interface that is not a loopback and has a
// non-zero address, in the 8-byte field that adapter records use (unused bytes zero); empty when
// there is none.
std::optional<std::array<uint8_t, 8>> FirstHardwareAddress();

}  // namespace os
