/*
 * Takes eight address bytes from the first hardware address, or from a fresh GUID's first two
 * words when there is none, and reduces them to eight printable characters.
 */
#include "framework/core/MachineIdentity.h"

#include "framework/core/Guid.h"
#include "platform/os/HardwareAddress.h"

#include <array>
#include <cstring>

TString GetMachineIdentity() {
    std::array<uint8_t, 8> address{};
    if (auto hardware = os::FirstHardwareAddress()) {
        address = *hardware;
    } else {
        uint32_t guid[4];
        CreateGuid(guid);
        for (int i = 0; i < 8; ++i) address[i] = uint8_t(guid[i / 4] >> (8 * (i % 4)));
    }
    return MachineIdentityFromAddress(address.data());
}

TString MachineIdentityFromAddress(const uint8_t address[8]) {
    uint8_t a[8];
    std::memcpy(a, address, 8);
    // A 6-byte hardware address is stretched to 8 bytes by repeating two of its bytes.
    a[6] = a[3];
    a[7] = a[4];
    char identity[9] = {};
    // Each character is "@" plus the low five bits of a byte XORed with its neighbour, with the
    // last byte wrapping to the first, so it stays within "@".."_".
    for (int i = 0; i < 8; ++i) identity[i] = static_cast<char>('@' + ((a[(i + 1) % 8] ^ a[i]) & 31));
    return TString(identity);
}
