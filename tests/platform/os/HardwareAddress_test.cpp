/*
 * Checks that os::FirstHardwareAddress gives the same result on two calls and, when it finds an
 * address, that the address is not all zero. It also checks that two 19-byte random fills differ.
 */
#include "platform/os/HardwareAddress.h"
#include "platform/os/RandomBytes.h"

#include <gtest/gtest.h>

#include <array>

TEST(HardwareAddress, IsStableAndNeverAllZero) {
    auto first = os::FirstHardwareAddress();
    EXPECT_EQ(first, os::FirstHardwareAddress());
    if (first) {
        EXPECT_NE(*first, (std::array<uint8_t, 8>{}));
    }
}

TEST(RandomBytes, TwoDrawsDifferAndFillOddSizes) {
    std::array<uint8_t, 19> a{}, b{};
    os::FillRandomBytes(a.data(), a.size());
    os::FillRandomBytes(b.data(), b.size());
    EXPECT_NE(a, b);
}
