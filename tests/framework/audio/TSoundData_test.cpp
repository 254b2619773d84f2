/*
 * Tests decoding of Ogg tones built by OggFixture into TSoundData, and reading through
 * TMemSpooler. Short sounds opened from memory are decoded in advance; longer ones, and ones
 * opened from a file, keep a decoder and decode as they are read. The tests cover damaged input,
 * per-spooler read positions, how Read reports the end and loops, and how SeekTime treats any
 * float. Byte counts assume 16-bit samples, so a stereo frame is 4 bytes and one second at 44100
 * Hz is 176400 bytes.
 */
#include "framework/audio/TMemSpooler.h"
#include "framework/audio/TSoundData.h"
#include "tests/framework/audio/AudioRig.h"
#include "tests/framework/audio/OggFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Returns true when count is zero.
bool allZero(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

// One read of the whole source with room to spare: whether it goes on, and the bytes written.
std::pair<bool, int> readWhole(const std::shared_ptr<TSoundData>& data, int totalBytes) {
    TMemSpooler spooler(data);
    // 4000 spare bytes put the end of the data inside this one non-looping read, so Read has to
    // report the end there.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(totalBytes) + 4000);
    int written = 0;
    const bool goesOn = spooler.Read(out.data(), static_cast<int>(out.size()), &written, false);
    return {goesOn, written};
}

TEST(TSoundDataTest, ShortSoundsInMemoryAreDecodedInAdvance) {
    struct Case {
        double seconds;
        int channels;
        int rate;
        bool decodedInAdvance;
    };
    // Every 2.0 s case is decoded in advance and every 3.0 s case is not, whatever the channels or
    // rate, so the cut-off lies between 2 and 3 seconds.
    const Case cases[] = {
        {0.1, 1, 22050, true}, {1.5, 2, 44100, true}, {2.0, 1, 22050, true}, {2.0, 2, 44100, true},
        {3.0, 1, 22050, false}, {3.0, 2, 44100, false},
    };
    for (const Case& c : cases) {
        auto data = openTone(c.seconds, c.channels, c.rate);
        EXPECT_EQ(data->IsDecodedInAdvance(), c.decodedInAdvance) << c.seconds << " s";
        EXPECT_EQ(data->HasDecoder(), !c.decodedInAdvance) << c.seconds << " s";
        EXPECT_EQ(data->GetChannels(), c.channels);
        EXPECT_EQ(data->GetSamplesPerSecond(), c.rate);
        EXPECT_NEAR(data->GetLength(), c.seconds, 0.001);
        if (c.decodedInAdvance) {
            // For example, 1.5 s of stereo at 44100 Hz is 66150 frames × 2 channels × 2 bytes =
            // 264600 bytes.
            EXPECT_EQ(data->PcmBytes(), static_cast<int>(std::lround(c.seconds * c.rate)) * c.channels * 2);
        }
    }
}

TEST(TSoundDataTest, DamagedDataIsRefusedOrCutShortWithoutHarm) {
    const auto& good = oggfixture::tone(1.5, 2, 44100);
    std::vector<std::vector<std::uint8_t>> damaged;
    // The inputs are: nothing at all, the first 30 bytes, half the stream, and 4000 bytes of
    // pattern behind a capture pattern.
    damaged.push_back({});
    damaged.push_back(std::vector<std::uint8_t>(good.begin(), good.begin() + 30));
    damaged.push_back(std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2));
    std::vector<std::uint8_t> garbage(4000);
    for (std::size_t i = 0; i < garbage.size(); ++i) {
        garbage[i] = static_cast<std::uint8_t>(i * 131 + 7);
    }
    // The capture pattern gets the garbage past the first check of a page header.
    std::memcpy(garbage.data(), "OggS", 4);
    damaged.push_back(garbage);
    // XORs every 97th or every 1009th byte from offset 200 to the end, damaging many pages at
    // once.
    for (std::size_t stride : {97u, 1009u}) {
        auto flipped = good;
        for (std::size_t i = 200; i < flipped.size(); i += stride) {
            flipped[i] ^= 0x5a;
        }
        damaged.push_back(flipped);
    }
    for (const auto& bytes : damaged) {
        auto data = std::make_shared<TSoundData>();
        // Refusing the input is an accepted outcome. Only data that opens is checked further.
        if (data->OpenBytes(bytes)) {
            // 2 × 2 × 44100 × 2 = 352800 bytes is two seconds of stereo audio, above the 264600
            // bytes of the 1.5 s tone.
            EXPECT_LE(data->PcmBytes(), 2 * 2 * 44100 * 2) << "never more than the stated length allows";
            TMemSpooler spooler(data);
            std::vector<std::uint8_t> out(8192);
            int written = 0;
            // A looping read, so it must stop at the buffer size even if decoding keeps going.
            spooler.Read(out.data(), static_cast<int>(out.size()), &written, true);
            EXPECT_LE(written, static_cast<int>(out.size()));
        }
    }
}

TEST(TSoundDataTest, ADamagedPageLeavesAGapAndTheSoundGoesOn) {
    CapturedLog log;
    struct Case {
        double seconds;
        bool decodedInAdvance;
    };
    const Case cases[] = {{1.5, true}, {3.0, false}};
    for (const Case& c : cases) {
        // One packet per page, so a bad checksum loses only one packet's worth of sound.
        auto bytes = oggfixture::encodeTone(c.seconds, 2, 44100, 441.0, 0.5, true);
        const auto pages = oggfixture::pageOffsets(bytes);
        // With more than 20 pages, the middle one lies well clear of the header pages.
        ASSERT_GT(pages.size(), 20u);
        // pages[mid + 1] - 1 is the last byte of the page at index mid = pages.size() / 2.
        bytes[pages[pages.size() / 2 + 1] - 1] ^= 0x55;  // the checksum of the middle page fails
        auto data = std::make_shared<TSoundData>();
        ASSERT_TRUE(data->OpenBytes(bytes)) << c.seconds;
        EXPECT_EQ(data->IsDecodedInAdvance(), c.decodedInAdvance);
        // For example, 1.5 s gives 66150 frames × 4 bytes = 264600 bytes.
        const int total = static_cast<int>(std::lround(c.seconds * 44100)) * 4;
        const auto [goesOn, written] = readWhole(data, total);
        EXPECT_FALSE(goesOn);
        EXPECT_EQ(written % 4, 0) << c.seconds << " s: whole frames only, no error code counted as data";
        EXPECT_LT(written, total) << c.seconds << " s: the damaged page's sound is missing";
        // At most a tenth of the sound may be lost.
        EXPECT_GT(written, total * 9 / 10) << c.seconds << " s: the sound went on after the gap";
    }
    EXPECT_NE(log.Text().find("OGG decode error -3"), std::string::npos) << log.Text();
}

TEST(TSoundDataTest, OpensFromAFileInMemoryOrKeepsTheFileForTheDecoder) {
    struct Case {
        double seconds;
        bool fromFile;
        bool decodedInAdvance;
    };
    // The same 1.5 s tone is decoded in advance from memory but not when the file is kept. Either
    // way, a read must yield every byte.
    const Case cases[] = {{1.5, false, true}, {1.5, true, false}, {3.0, false, false}, {3.0, true, false}};
    for (const Case& c : cases) {
        RegisteredFile file("audio/tone.ogg", oggfixture::tone(c.seconds, 2, 44100));
        auto data = std::make_shared<TSoundData>();
        ASSERT_TRUE(data->Open(FileOpen("audio/tone.ogg", 0), c.fromFile));
        EXPECT_EQ(data->IsDecodedInAdvance(), c.decodedInAdvance);
        const int total = static_cast<int>(std::lround(c.seconds * 44100)) * 4;
        const auto [goesOn, written] = readWhole(data, total);
        EXPECT_FALSE(goesOn);
        EXPECT_EQ(written, total) << c.seconds << " s, from file " << c.fromFile;
    }
}

TEST(TSoundDataTest, DamagedFileIsClosedOnceInEitherMode) {
    const auto& good = oggfixture::tone(1.5, 2, 44100);
    // The inputs are: the first 40 bytes of a tone, 5000 equal bytes, and a single byte. The
    // handle goes to Open, and the test never closes it itself.
    const std::vector<std::vector<std::uint8_t>> files{
        std::vector<std::uint8_t>(good.begin(), good.begin() + 40), std::vector<std::uint8_t>(5000, 0x4f), {0x4f}};
    for (const auto& bytes : files) {
        for (bool fromFile : {false, true}) {
            RegisteredFile file("audio/broken.ogg", bytes);
            TFile* handle = FileOpen("audio/broken.ogg", 0);
            ASSERT_NE(handle, nullptr);
            auto data = std::make_shared<TSoundData>();
            EXPECT_FALSE(data->Open(handle, fromFile)) << bytes.size() << " bytes, from file " << fromFile;
            EXPECT_FALSE(data->HasDecoder());
        }
    }
}

TEST(TSoundDataTest, LongSoundsDecodeOnDemandWithOnePositionPerSpooler) {
    // At 3 s this tone is decoded on demand, so both spoolers share one decoder-backed TSoundData.
    auto data = openTone(3.0, 2, 44100);
    ASSERT_TRUE(data->HasDecoder());
    TMemSpooler first(data);
    TMemSpooler second(data);
    // 40000 bytes is 10000 stereo frames.
    std::vector<std::uint8_t> a(40000);
    std::vector<std::uint8_t> b(40000);
    std::vector<std::uint8_t> again(40000);
    int written = 0;
    EXPECT_TRUE(first.Read(a.data(), 40000, &written, false));
    EXPECT_EQ(written, 40000);
    EXPECT_TRUE(first.Read(b.data(), 40000, &written, false));
    EXPECT_TRUE(second.Read(again.data(), 40000, &written, false));
    // Equal first reads show that the read position belongs to each spooler, not to the shared
    // data.
    EXPECT_EQ(again, a) << "the second spooler starts at the beginning, not where the first one is";
    // Confirms the first spooler moved on rather than rereading the start.
    EXPECT_NE(a, b);
}

TEST(TSoundDataTest, SpoolerReportsTheEndInsideTheReadAndLeavesSilenceAfterIt) {
    for (double seconds : {0.1, 3.0}) {
        auto data = openTone(seconds, 2, 44100);
        TMemSpooler spooler(data);
        const int total = static_cast<int>(std::lround(seconds * 44100)) * 4;
        // Prefilled with 0xee, so zeros after the data prove that Read wrote silence there. For
        // example, 0.1 s gives total = 4410 × 4 = 17640 bytes.
        std::vector<std::uint8_t> out(static_cast<std::size_t>(total) + 10000, 0xee);
        int written = 0;
        EXPECT_FALSE(spooler.Read(out.data(), static_cast<int>(out.size()), &written, false)) << seconds;
        EXPECT_EQ(written, total);
        EXPECT_TRUE(allZero(out.data() + total, 10000));
    }
}

TEST(TSoundDataTest, LoopingSourceWrapsWithinOneRead) {
    for (double seconds : {0.1, 3.0}) {
        auto data = openTone(seconds, 2, 44100);
        TMemSpooler spooler(data);
        const int total = static_cast<int>(std::lround(seconds * 44100)) * 4;
        // The request is at least two and a half passes, and never under 200000 bytes. For 0.1 s,
        // total is 17640, so 2.5 passes is 44100 and the request is 200000 bytes, about 11 passes.
        // For 3 s it is 1323000.
        const int request = std::max(total * 2 + total / 2, 200000);
        std::vector<std::uint8_t> out(static_cast<std::size_t>(request));
        int written = 0;
        EXPECT_TRUE(spooler.Read(out.data(), request, &written, true)) << seconds;
        EXPECT_EQ(written, request);
        // The bytes right after one full pass must equal the first bytes, so the wrap resumes at
        // frame 0.
        EXPECT_EQ(std::memcmp(out.data(), out.data() + total, 4000), 0) << "the read went on from the start";
    }
}

TEST(TSoundDataTest, EmptyLoopingSourceEndsInsteadOfSpinning) {
    auto data = std::make_shared<TSoundData>();
    // A zero-second tone is still a valid stream, with headers and no samples.
    ASSERT_TRUE(data->OpenBytes(oggfixture::tone(0.0, 1, 22050)));
    EXPECT_EQ(data->PcmBytes(), 0);
    TMemSpooler spooler(data);
    std::vector<std::uint8_t> out(1000, 0xee);
    int written = -1;
    // Looping over nothing must end at once with nothing written, rather than wrapping without
    // progress, and it must leave silence in the buffer.
    EXPECT_FALSE(spooler.Read(out.data(), 1000, &written, true));
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(allZero(out.data(), out.size()));
}

TEST(TSoundDataTest, SpoolerOfReleasedDataReportsTheEnd) {
    auto data = openTone(0.1, 1, 22050);
    TMemSpooler spooler(data);
    EXPECT_NEAR(spooler.GetLength(), 0.1, 0.001);
    // After the last outside owner lets go, the spooler must read nothing and report a length of
    // 0.
    data.reset();
    std::vector<std::uint8_t> out(100);
    int written = -1;
    EXPECT_FALSE(spooler.Read(out.data(), 100, &written, true));
    EXPECT_EQ(written, 0);
    EXPECT_EQ(spooler.GetLength(), 0.0f);
}

// Times that are no finite number or lie before the start land at the start, times beyond the
// sound at its end; nothing reads outside the data. (Only sounds decoded in advance are checked at
// the end: the decoder refuses such a seek.)
TEST(TSoundDataTest, SeekTimeTakesAnyFloat) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // atStart marks times that must act like a seek to 0. 1e30 and 3e9 seconds lie beyond either
    // sound, so reads after them must find the end.
    const struct {
        float seconds;
        bool atStart;
    } cases[] = {{nan, true}, {-nan, true}, {inf, true}, {-inf, true}, {-1e30f, true}, {1e30f, false}, {3e9f, false}};
    // The 0.1 s tone is decoded in advance. The 3.0 s tone is decoded on demand, so it runs only
    // the atStart cases.
    for (const double length : {0.1, 3.0}) {
        auto data = openTone(length, 2, 22050);
        std::vector<std::uint8_t> first(400);
        int written = 0;
        TMemSpooler reference(data);
        // The first 400 bytes (100 frames) read from the start are the reference for every atStart
        // case.
        reference.Read(first.data(), 400, &written, false);
        for (const auto& c : cases) {
            if (!c.atStart && !data->IsDecodedInAdvance()) continue;
            SCOPED_TRACE(std::to_string(length) + " s, seek to " + std::to_string(c.seconds));
            TMemSpooler spooler(data);
            spooler.SeekTime(c.seconds);
            std::vector<std::uint8_t> out(400);
            written = -1;
            const bool goesOn = spooler.Read(out.data(), 400, &written, false);
            if (c.atStart) {
                EXPECT_EQ(out, first);
            } else {
                EXPECT_FALSE(goesOn);
                EXPECT_EQ(written, 0);
            }
        }
    }
}

TEST(TSoundDataTest, SeekTimeLandsOnWholeFrames) {
    auto data = openTone(1.5, 2, 44100);
    TMemSpooler fromStart(data);
    TMemSpooler seeked(data);
    // 44100 × 4 / 2 = 88200 bytes is 22050 stereo frames, exactly 0.5 s.
    std::vector<std::uint8_t> skipped(44100 * 4 / 2);
    int written = 0;
    fromStart.Read(skipped.data(), static_cast<int>(skipped.size()), &written, false);
    seeked.SeekTime(0.5f);
    std::vector<std::uint8_t> a(4000);
    std::vector<std::uint8_t> b(4000);
    fromStart.Read(a.data(), 4000, &written, false);
    seeked.Read(b.data(), 4000, &written, false);
    // Equal bytes show that a seek to 0.5 s lands on the same frame that reading reaches. Landing
    // part-way into a frame would shift every sample after it.
    EXPECT_EQ(a, b);
}

}  // namespace
