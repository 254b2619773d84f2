/*
 * Tests the GUID generator and the eight-character machine identity. GUID strings must be 32
 * lowercase hex digits that never repeat, identities derived from a given address must match a
 * fixed table, and this machine's identity must stay within '@' to '_'. When a hardware address
 * exists, that identity must also be the same on every call.
 */
#include "framework/core/Guid.h"
#include "framework/core/MachineIdentity.h"

#include "platform/os/HardwareAddress.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(Guid, StringIsThirtyTwoLowerCaseHexDigitsOfTheFourWords) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string text = CreateGuidString().CStr();
        ASSERT_EQ(text.size(), 32u);
        EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos) << text;
        seen.insert(text);
    }
    // Fifty calls must give fifty distinct strings, because any repeat would shrink the set.
    EXPECT_EQ(seen.size(), 50u);
    uint32_t a[4], b[4];
    CreateGuid(a);
    CreateGuid(b);
    EXPECT_FALSE(a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3]);
}

TEST(MachineIdentity, DerivesEightCharactersFromTheAddress) {
    const struct {
        uint8_t address[8];
        const char* identity;
    } cases[] = {
        {{7, 7, 7, 7, 7, 7, 0, 0}, "@@@@@@@@"},
        {{0, 1, 2, 3, 4, 5, 0, 0}, "ACAGAFGD"},
        {{0, 1, 2, 3, 4, 5, 0xAA, 0xBB}, "ACAGAFGD"},  // bytes 6 and 7 are replaced by 3 and 4
        {{0xFF, 0, 0, 0, 0, 0, 0, 0}, "_@@@@@@_"},
    };
    for (const auto& c : cases) EXPECT_EQ(MachineIdentityFromAddress(c.address), TString(c.identity)) << c.identity;
}

TEST(MachineIdentity, ThisMachinesIdentityIsWellFormedAndStable) {
    std::string identity = GetMachineIdentity().CStr();
    ASSERT_EQ(identity.size(), 8u);
    for (char c : identity) {
        EXPECT_GE(c, '@');
        EXPECT_LE(c, '_');
    }
    // Without a hardware address, only the identity's form is checked.
    if (os::FirstHardwareAddress()) {
        EXPECT_EQ(GetMachineIdentity(), TString(identity.c_str()));
    }
}
