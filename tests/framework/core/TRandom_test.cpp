/*
 * Tests TRandom against a Mersenne Twister written again from its recurrence and against
 * std::mt19937, for both array seeding and single-value seeding. They also check that default
 * construction is deterministic and that RangeFromWord maps a 32-bit word into an inclusive range.
 * ReferenceTwister is seeded first and then stepped by next(), which updates one state word per
 * call. RandomRange is checked by drawing from it.
 */
#include "framework/core/TRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <vector>

namespace {

// MT19937 written again from its definition, one output at a time over a circular state:
// x[k+n] = x[k+m] xor ((upper bit of x[k] | lower bits of x[k+1]) * A), then the tempering.
class ReferenceTwister {
public:
    static constexpr int n = 624, m = 397;

    void seed(uint32_t s) {
        x[0] = s;
        for (uint32_t i = 1; i < n; ++i) x[i] = 1812433253u * (x[i - 1] ^ (x[i - 1] >> 30)) + i;
        k = 0;
    }

    // Starts from a fixed single-value seed, then mixes the key over max(key size, n) rounds,
    // reusing key words modulo its size. The 700-word key in the tests takes the longer branch. A
    // second pass of n-1 rounds follows.
    void seedByArray(const std::vector<uint32_t>& key) {
        seed(19650218u);
        uint32_t i = 1;
        // Wraps i from n back to 1, copying the last word into x[0] so the next round's x[i-1] is
        // the word just written.
        auto step = [&] {
            if (++i == n) {
                x[0] = x[n - 1];
                i = 1;
            }
        };
        size_t rounds = key.size() > size_t(n) ? key.size() : size_t(n);
        for (size_t r = 0; r < rounds; ++r) {
            size_t j = r % key.size();
            x[i] = (x[i] ^ ((x[i - 1] ^ (x[i - 1] >> 30)) * 1664525u)) + key[j] + uint32_t(j);
            step();
        }
        for (int r = 0; r < n - 1; ++r) {
            x[i] = (x[i] ^ ((x[i - 1] ^ (x[i - 1] >> 30)) * 1566083941u)) - i;
            step();
        }
        // Setting the top bit keeps the state from being all zero, whatever the key mixed in.
        x[0] = 0x80000000u;
        k = 0;
    }

    uint32_t next() {
        // With k + m and k + 1 taken modulo n, words at k >= n - m read already-replaced values,
        // as the recurrence over the circular state requires.
        uint32_t y = (x[k] & 0x80000000u) | (x[(k + 1) % n] & 0x7FFFFFFFu);
        x[k] = x[(k + m) % n] ^ (y >> 1) ^ ((y & 1) ? 0x9908B0DFu : 0u);
        uint32_t out = x[k];
        k = (k + 1) % n;
        out ^= out >> 11;
        out ^= (out << 7) & 0x9D2C5680u;
        out ^= (out << 15) & 0xEFC60000u;
        return out ^ (out >> 18);
    }

private:
    uint32_t x[n];
    int k = 0;
};

}  // namespace

TEST(TRandom, InitByArrayGivesThePublishedSequence) {
    const uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
    TRandom random;
    random.InitByArray(key, 4);
    for (uint32_t expected : {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u})
        EXPECT_EQ(random.GenRandInt32(), expected);

    // Covers a one-word key, wrap-around values and a key longer than the state.
    const std::vector<std::vector<uint32_t>> keys = {
        {0x123, 0x234, 0x345, 0x456}, {0}, {0xFFFFFFFFu, 1}, std::vector<uint32_t>(700, 0xABCDEF01u)};
    for (const auto& k : keys) {
        ReferenceTwister reference;
        reference.seedByArray(k);
        TRandom mine;
        mine.InitByArray(k.data(), int(k.size()));
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(mine.GenRandInt32(), reference.next()) << "key of " << k.size() << ", output " << i;
    }
}

TEST(TRandom, InitGenRandMatchesTheStandardLibrarysTwister) {
    for (uint32_t seed : {5489u, 1u, 0u, 0xFFFFFFFFu}) {
        TRandom mine;
        mine.InitGenRand(seed);
        std::mt19937 standard(seed);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(mine.GenRandInt32(), standard()) << "seed " << seed << ", output " << i;
    }
    TRandom tenThousand;
    tenThousand.InitGenRand(5489);
    for (int i = 0; i < 9999; ++i) tenThousand.GenRandInt32();
    EXPECT_EQ(tenThousand.GenRandInt32(), 4123659995u) << "the standard's check value";
}

TEST(TRandom, SameSeedSameSequenceAndTheFixedKeyByDefault) {
    TRandom a, b;
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.GenRandInt32(), b.GenRandInt32());
    TRandom reseeded;
    const uint32_t key[] = {1, 2, 3, 4};
    reseeded.InitByArray(key, 4);
    TRandom fresh;
    // Seeding with a different key must change the very first output, not only later ones.
    EXPECT_NE(reseeded.GenRandInt32(), fresh.GenRandInt32());
}

TEST(TRandom, RangeReachesBothEndsAndNeverPassesHi) {
    // Each case fixes the word and expects an exact result, covering both ends, lo equal to hi,
    // negative bounds and the whole int span.
    const struct {
        uint32_t word;
        int lo;
        int hi;
        int expected;
    } cases[] = {
        {0, 0, 9, 0},
        {0xFFFFFFFFu, 0, 9, 9},
        {0xFFFFFFFFu, 3, 3, 3},
        {0, 3, 3, 3},
        {0, -5, 5, -5},
        {0xFFFFFFFFu, -5, 5, 5},
        {0xFFFFFFFFu, 0, 1000000, 1000000},
        {0, INT_MIN, INT_MAX, INT_MIN},
        {0xFFFFFFFFu, INT_MIN, INT_MAX, 2147483392},
        {0x3FFFFF00u, 0, 99, 24},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRandom::RangeFromWord(c.word, c.lo, c.hi), c.expected) << std::hex << c.word << std::dec << " in " << c.lo << ".." << c.hi;

    TRandom random;
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        EXPECT_EQ(random.RandomRange(3, 3), 3);
        int r = random.RandomRange(0, 9);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 9);
        seen.insert(r);
    }
    // Confirms that every value in 0..9 comes up, so neither end is dropped.
    EXPECT_EQ(seen.size(), 10u);
}
