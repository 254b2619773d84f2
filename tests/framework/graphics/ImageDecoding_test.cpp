// PNG and JPEG decoding into square blue-green-red-alpha buffers, on files the tests make.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <zlib.h>

#include "framework/graphics/ImageDecoding.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/framework/graphics/ImageFixtures.h"

namespace {

// The row stride is squareSize, not the image width, because decoded rows are padded out to the
// square.
uint32_t At(const DecodedImage& image, int x, int y) { return image.pixels[size_t(y) * image.squareSize + x]; }

// Alpha goes in the top byte and blue in the bottom byte, matching the decoder's word layout.
uint32_t Word(int r, int g, int b, int a) { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// Every channel of the pixel within tolerance of the expected word's.
void ExpectNear(uint32_t actual, uint32_t expected, int tolerance) {
    // Each of the four bytes is compared on its own. A tolerance of 0 makes the comparison exact.
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(int((actual >> shift) & 0xFF), int((expected >> shift) & 0xFF), tolerance)
            << std::hex << "actual " << actual << " expected " << expected;
}

// indices needs width × height entries, one byte each, so this suits only the default 8-bit depth.
// Row y takes entries y × width up to (y + 1) × width.
PngFixture Paletted(int width, int height, std::vector<png_color> palette, std::vector<uint8_t> indices) {
    PngFixture f;
    f.width = width;
    f.height = height;
    f.colourType = PNG_COLOR_TYPE_PALETTE;
    f.palette = std::move(palette);
    for (int y = 0; y < height; ++y)
        f.rows.emplace_back(indices.begin() + y * width, indices.begin() + (y + 1) * width);
    return f;
}

// Rows are given already packed as libpng takes them, so at bit depth 1 one byte holds eight
// pixels.
PngFixture Grey(int width, int height, int bitDepth, std::vector<std::vector<uint8_t>> rows) {
    PngFixture f;
    f.width = width;
    f.height = height;
    f.colourType = PNG_COLOR_TYPE_GRAY;
    f.bitDepth = bitDepth;
    f.rows = std::move(rows);
    return f;
}

struct Expected {
    int x, y;
    uint32_t word;
};

TEST(PngDecodingTest, EveryKindOfImageBecomesASquareOfBlueGreenRedAlpha) {
    struct Case {
        const char* name;
        PngFixture png;
        int side;
        bool hasAlpha;
        std::vector<Expected> pixels;
        int tolerance = 0;
    };
    // The uint8_t casts wrap. At (299, 199), red is 299 − 256 = 43 and alpha is 498 − 256 = 242,
    // as the first case expects.
    PngFixture wide = RgbaPng(300, 200, [](int x, int y) {
        return std::array<uint8_t, 4>{uint8_t(x), uint8_t(y), 7, uint8_t(x + y)};
    });
    // Three pixels give a square of side 4. The fourth column is padding and reads 0.
    PngFixture paletted = Paletted(3, 1, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {0, 1, 2});
    // Entry 0 gets alpha 0 and entry 1 gets alpha 128. Entry 2 has no tRNS value and decodes
    // opaque (255).
    paletted.transparency = {0, 128};
    // Height keeps its default of 1. Each 16-bit sample is two big-endian bytes, so the first
    // pixel is 0x1234, 0xABCD, 0xFFFF, and only the high bytes 0x12, 0xAB, 0xFF survive.
    PngFixture deep;
    deep.width = 2;
    deep.colourType = PNG_COLOR_TYPE_RGB;
    deep.bitDepth = 16;
    deep.rows = {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80, 0x00, 0xFF}};
    // Decoded for a screen gamma of 2.2, 128 becomes 255 × (128 / 255)^(1 / 2.2) ≈ 186.4. The case
    // allows a tolerance of 1 for rounding.
    PngFixture gammaOne = RgbaPng(1, 1, [](int, int) { return std::array<uint8_t, 4>{128, 128, 128, 255}; });
    gammaOne.gamma = 1.0;
    const PngFixture noGamma = RgbaPng(1, 1, [](int, int) { return std::array<uint8_t, 4>{128, 128, 128, 255}; });
    const Case cases[] = {
        {"300 x 200 with alpha: the image in the top-left corner, the rest zero", wide, 512, true,
         {{0, 0, Word(0, 0, 7, 0)}, {299, 199, Word(43, 199, 7, 242)}, {300, 0, 0}, {0, 200, 0}, {511, 511, 0}}},
        {"grey: grey pixels, opaque", Grey(4, 4, 8, {{0, 10, 20, 30}, {1, 11, 21, 31}, {2, 12, 42, 32}, {3, 13, 23, 33}}),
         4, false, {{2, 2, Word(42, 42, 42, 255)}, {3, 3, Word(33, 33, 33, 255)}}},
        {"palette with transparency: alpha per pixel", paletted, 4, true,
         {{0, 0, Word(255, 0, 0, 0)}, {1, 0, Word(0, 255, 0, 128)}, {2, 0, Word(0, 0, 255, 255)}, {3, 0, 0}}},
        {"16 bits per channel: the high bytes", deep, 2, false,
         {{0, 0, Word(0x12, 0xAB, 0xFF, 255)}, {1, 0, Word(0x00, 0x80, 0x00, 255)}}},
        {"1 bit per pixel: black and white", Grey(9, 1, 1, {{0b10110000, 0b10000000}}), 16, false,
         {{0, 0, Word(255, 255, 255, 255)}, {1, 0, Word(0, 0, 0, 255)}, {3, 0, Word(255, 255, 255, 255)},
          {8, 0, Word(255, 255, 255, 255)}, {9, 0, 0}}},
        {"gamma chunk: corrected for a screen gamma of 2.2", gammaOne, 1, true, {{0, 0, Word(186, 186, 186, 255)}}, 1},
        {"no gamma chunk: left alone", noGamma, 1, true, {{0, 0, Word(128, 128, 128, 255)}}},
    };
    // Nine packed 1-bit pixels read 1, 0, 1, 1, 0, 0, 0, 0 from the first byte and 1 from the
    // second. That gives white, black, white, white … white at x = 8, and a square of side 16
    // whose column 9 is padding.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same name is reused on every pass. The previous PublishedFile withdraws it when its
        // iteration ends, before this one registers it again.
        PublishedFile file("image.png", EncodePng(c.png));
        DecodedImage image;
        ASSERT_TRUE(LoadPng("image.png", image));
        EXPECT_EQ(image.width, c.png.width);
        EXPECT_EQ(image.height, c.png.height);
        EXPECT_EQ(image.channels, 4);
        // This is the smallest power of two not below the larger side, as SquareSizeTest checks.
        EXPECT_EQ(image.squareSize, c.side);
        EXPECT_EQ(image.pixels.size(), size_t(c.side) * size_t(c.side));
        EXPECT_EQ(image.hasAlpha, c.hasAlpha);
        for (const Expected& e : c.pixels) {
            SCOPED_TRACE(std::to_string(e.x) + "," + std::to_string(e.y));
            ExpectNear(At(image, e.x, e.y), e.word, c.tolerance);
        }
    }
}

// Odd sizes leave Adam7 passes that cover the image only partly. Comparing the whole buffers,
// padding included, shows that de-interlacing changes nothing.
TEST(PngDecodingTest, InterlacedImageDecodesAsItsPlainTwin) {
    PngFixture plain = RgbaPng(13, 7, [](int x, int y) {
        return std::array<uint8_t, 4>{uint8_t(x * 19), uint8_t(y * 37), uint8_t(x * y), uint8_t(200 + x)};
    });
    PngFixture interlaced = plain;
    interlaced.interlaced = true;
    DecodedImage a, b;
    {
        PublishedFile file("plain.png", EncodePng(plain));
        ASSERT_TRUE(LoadPng("plain.png", a));
    }
    {
        PublishedFile file("interlaced.png", EncodePng(interlaced));
        ASSERT_TRUE(LoadPng("interlaced.png", b));
    }
    EXPECT_EQ(a.pixels, b.pixels);
}

TEST(PngDecodingTest, KeptPaletteGivesIndicesAndTheColourTable) {
    PngFixture png = Paletted(3, 2, {{10, 20, 30}, {40, 50, 60}}, {0, 1, 1, 1, 0, 0});
    PublishedFile file("indexed.png", EncodePng(png));
    DecodedImage opaque;
    // With the fourth argument true, the palette is kept and there is one index byte per pixel.
    ASSERT_TRUE(LoadPng("indexed.png", opaque, nullptr, true));
    EXPECT_EQ(opaque.channels, 1);
    EXPECT_EQ(opaque.squareSize, 4);
    EXPECT_FALSE(opaque.hasAlpha);
    const uint8_t* bytes = opaque.Bytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 3), (std::vector<uint8_t>{0, 1, 1}));
    // The second row starts at byte 4 because the stride is the square side, not the width of 3.
    EXPECT_EQ(std::vector<uint8_t>(bytes + 4, bytes + 7), (std::vector<uint8_t>{1, 0, 0}));
    ASSERT_TRUE(opaque.hasPalette);
    // Entries are stored as blue, green, red, alpha. An entry beyond the PNG's two colours reads
    // as opaque black.
    EXPECT_EQ(std::vector<uint8_t>(opaque.palette.begin(), opaque.palette.begin() + 12),
              (std::vector<uint8_t>{30, 20, 10, 255, 60, 50, 40, 255, 0, 0, 0, 255}));

    // Entry 1 gets alpha 7. Its alpha byte is palette[1 × 4 + 3] = palette[7].
    png.transparency = {255, 7};
    // The image is published under a new name, and indexed.png stays published alongside it.
    PublishedFile translucent("translucent.png", EncodePng(png));
    DecodedImage image;
    ASSERT_TRUE(LoadPng("translucent.png", image, nullptr, true));
    EXPECT_TRUE(image.hasAlpha) << "a palette entry that is not opaque";
    EXPECT_EQ(image.palette[7], 7);
}

// A RIFF palette file replaces the image's colours from the first entry on, as many as both hold.
TEST(PngDecodingTest, PaletteFileReplacesTheFirstColours) {
    const std::vector<png_color> colours = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    PublishedFile image("paletted.png", EncodePng(Paletted(3, 1, colours, {0, 1, 2})));
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<uint32_t> pixels;
    };
    const std::vector<std::array<uint8_t, 3>> two = {{200, 100, 50}, {9, 8, 7}};
    const std::vector<std::array<uint8_t, 3>> five = {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}, {50, 0, 0}};
    // Cutting 16 bytes removes four 4-byte entries and keeps only the first of five. So only
    // colour 0 is replaced in the "ends before its entries do" case.
    std::vector<uint8_t> cut = RiffPaletteFile(five);
    cut.resize(cut.size() - 4 * 4);
    // The image's own colours, which are kept wherever the palette file supplies nothing.
    const uint32_t kept[] = {Word(1, 1, 1, 255), Word(2, 2, 2, 255), Word(3, 3, 3, 255)};
    const Case cases[] = {
        {"two entries", RiffPaletteFile(two), {Word(200, 100, 50, 255), Word(9, 8, 7, 255), kept[2]}},
        {"not a RIFF file", RiffPaletteFile(two, -1, "RIFX"), {kept[0], kept[1], kept[2]}},
        {"a chunk too small for any entry", RiffPaletteFile(two, 4), {kept[0], kept[1], kept[2]}},
        {"more entries than the image's palette", RiffPaletteFile(five),
         {Word(10, 0, 0, 255), Word(20, 0, 0, 255), Word(30, 0, 0, 255)}},
        {"a file that ends before its entries do", cut, {Word(10, 0, 0, 255), kept[1], kept[2]}},
        {"an empty file", {}, {kept[0], kept[1], kept[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Republished under the same name for each case. The previous case's file was withdrawn
        // when its iteration ended.
        PublishedFile palette("colours.pal", c.file);
        DecodedImage decoded;
        // The third argument names the palette file that is applied over the PNG's colours.
        ASSERT_TRUE(LoadPng("paletted.png", decoded, "colours.pal"));
        EXPECT_EQ(std::vector<uint32_t>(decoded.pixels.begin(), decoded.pixels.begin() + 3), c.pixels);
    }
}

// A PNG header (and the start of its data) for an image of the given size, without the image.
std::vector<uint8_t> PngHeaderOnly(int width, int height) {
    // Any valid 1 × 1 PNG supplies the layout. The 8-byte signature plus the chunk length and type
    // put the IHDR data at byte 16.
    std::vector<uint8_t> bytes = EncodePng(RgbaPng(1, 1, [](int, int) { return std::array<uint8_t, 4>{}; }));
    // Width and height sit at the start of the IHDR chunk; its checksum follows the 13 bytes.
    const size_t ihdr = 16;
    for (int i = 0; i < 4; ++i) {
        // PNG stores the sizes big-endian, most significant byte first.
        bytes[ihdr + i] = uint8_t(uint32_t(width) >> (24 - 8 * i));
        bytes[ihdr + 4 + i] = uint8_t(uint32_t(height) >> (24 - 8 * i));
    }
    // The CRC covers the chunk type and the 13 data bytes: 17 bytes from offset 12, stored at 12 +
    // 17 = 29. crc32(0, nullptr, 0) supplies zlib's starting value.
    const uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), bytes.data() + 12, 17));
    for (int i = 0; i < 4; ++i) bytes[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return bytes;
}

TEST(PngDecodingTest, BadFilesFailWithALogLineAndNothingHandedBack) {
    LogCapture log;
    std::vector<uint8_t> truncated = EncodePng(RgbaPng(64, 64, [](int x, int y) {
        return std::array<uint8_t, 4>{uint8_t(x * y), uint8_t(x), uint8_t(y), 255};
    }));
    // Keeping half the file leaves valid headers but leaves the image data short.
    truncated.resize(truncated.size() / 2);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* line;
    };
    const Case cases[] = {
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "bad.png is not a PNG file"},
        {"cut short", truncated, "Read Error"},
        {"40,000 x 40,000", PngHeaderOnly(40000, 40000), "is 40000x40000, more than 8192 pixels on a side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PublishedFile file("bad.png", c.bytes);
        DecodedImage image;
        EXPECT_FALSE(LoadPng("bad.png", image));
        EXPECT_TRUE(image.pixels.empty());
        EXPECT_EQ(image.squareSize, 0);
        // The capture accumulates across cases, and Has looks for the line anywhere in what has
        // been logged so far.
        EXPECT_TRUE(log.Has(c.line)) << log.Text();
    }
    DecodedImage image;
    // A name that was never published fails. No log line is checked for it.
    EXPECT_FALSE(LoadPng("missing.png", image));
    PublishedFile small("small.png", PngHeaderOnly(2000, 10));
    // The fifth argument lowers the side limit. 2000 is under 8192 but over 1024, so the load is
    // refused.
    EXPECT_FALSE(LoadPng("small.png", image, nullptr, false, 1024)) << "a caller's smaller limit";
}

// Samples are interleaved and row-major, with the component changing fastest. This is the layout
// EncodeJpeg reads its scanlines from.
std::vector<uint8_t> Samples(int width, int height, int components, uint8_t (*sample)(int x, int y, int c)) {
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) out.push_back(sample(x, y, c));
    return out;
}

// Flat 8 x 8 blocks survive quality 100 nearly unchanged.
uint8_t Blocks(int x, int, int c) { return x < 8 ? uint8_t(c == 0 ? 220 : c == 1 ? 40 : 90) : uint8_t(c == 2 ? 200 : 30); }

// A 16 × 8 image fills a 16-wide square. Rows 8 to 15 are padding and are all zero, alpha
// included, while decoded pixels are opaque.
TEST(JpegDecodingTest, ColourAndGreyBecomeOpaqueBlueGreenRedWithAZeroPad) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<Expected> pixels;
    };
    const Case cases[] = {
        {"colour", EncodeJpeg(16, 8, JCS_RGB, 3, Samples(16, 8, 3, Blocks)),
         {{0, 0, Word(220, 40, 90, 255)}, {15, 7, Word(30, 30, 200, 255)}}},
        {"grey", EncodeJpeg(16, 8, JCS_GRAYSCALE, 1, Samples(16, 8, 1, [](int, int, int) { return uint8_t(100); })),
         {{3, 3, Word(100, 100, 100, 255)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EncodeJpeg returns empty when libjpeg refused the input. This check keeps that from
        // passing as a decoding failure.
        ASSERT_FALSE(c.file.empty());
        PublishedFile file("photo.jpg", c.file);
        DecodedImage image;
        ASSERT_TRUE(LoadJpeg("photo.jpg", image));
        EXPECT_EQ(image.width, 16);
        EXPECT_EQ(image.height, 8);
        EXPECT_EQ(image.squareSize, 16);
        EXPECT_EQ(image.channels, 4);
        for (const Expected& e : c.pixels) ExpectNear(At(image, e.x, e.y), e.word, 3);
        for (int y = 8; y < 16; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(At(image, x, y), 0u) << "pad at " << x << "," << y;
    }
}

TEST(JpegDecodingTest, CutFileDecodesAsFarAsItGoes) {
    LogCapture log;
    std::vector<uint8_t> bytes = EncodeJpeg(64, 64, JCS_RGB, 3, Samples(64, 64, 3, [](int x, int y, int c) {
                                                return uint8_t((x * 3 + y * 5 + c * 50) & 0xFF);
                                            }));
    // Keeping two thirds of the bytes cuts the scan data. libjpeg warns and fills in the rest
    // instead of failing.
    bytes.resize(bytes.size() * 2 / 3);
    PublishedFile file("cut.jpg", bytes);
    DecodedImage image;
    EXPECT_TRUE(LoadJpeg("cut.jpg", image)) << "ends as if the end marker followed";
    EXPECT_EQ(image.squareSize, 64);
    EXPECT_TRUE(log.Has("Premature end of JPEG file"));
}

// A colour JPEG whose frame header claims another size.
std::vector<uint8_t> JpegClaiming(int width, int height) {
    // Scans for the first baseline frame marker, 0xFF 0xC0. After it come a 2-byte length and a
    // precision byte, then a big-endian height and width at offsets 5 to 8. The loop bound keeps
    // those writes inside the buffer. With no marker, the bytes come back unchanged.
    std::vector<uint8_t> bytes = EncodeJpeg(8, 8, JCS_RGB, 3, Samples(8, 8, 3, Blocks));
    for (size_t i = 0; i + 8 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = uint8_t(height >> 8);
            bytes[i + 6] = uint8_t(height);
            bytes[i + 7] = uint8_t(width >> 8);
            bytes[i + 8] = uint8_t(width);
            break;
        }
    }
    return bytes;
}

TEST(JpegDecodingTest, BadFilesFailWithALogLineAndNothingHandedBack) {
    LogCapture log;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* line;
    };
    const Case cases[] = {
        {"empty", {}, "Empty input file"},
        {"not a JPEG", {'h', 'e', 'l', 'l', 'o', ' ', 'j', 'p', 'e', 'g'}, "Not a JPEG file"},
        {"CMYK", EncodeJpeg(8, 8, JCS_CMYK, 4, Samples(8, 8, 4, [](int, int, int c) { return uint8_t(c * 60); })),
         "Unsupported color conversion request"},
        {"40,000 x 40,000", JpegClaiming(40000, 40000), "is 40000x40000, more than 8192 pixels on a side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PublishedFile file("bad.jpg", c.bytes);
        DecodedImage image;
        EXPECT_FALSE(LoadJpeg("bad.jpg", image));
        EXPECT_TRUE(image.pixels.empty());
        EXPECT_TRUE(log.Has(c.line)) << log.Text();
    }
    DecodedImage image;
    // A missing file fails without reaching the per-case log checks.
    EXPECT_FALSE(LoadJpeg("missing.jpg", image));
}

TEST(SquareSizeTest, SmallestPowerOfTwoNotBelowTheLargerSide) {
    // Each row is width, height and expected side. Zero by zero still gives 1, and 1025 rounds up
    // to 2048.
    const int cases[][3] = {{1, 1, 1}, {0, 0, 1}, {2, 1, 2}, {3, 1, 4}, {300, 200, 512}, {100, 1024, 1024}, {1025, 3, 2048}};
    for (const auto& c : cases) EXPECT_EQ(SquareSizeFor(c[0], c[1]), c[2]) << c[0] << "x" << c[1];
}

}  // namespace
