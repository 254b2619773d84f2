// PNG and JPEG files decoded into the square buffers textures are made from: S x S pixels, S the
// smallest power of two not below the larger side, the image in the top-left corner. Files are
// read through the program's logical file names.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

// Blue, green, red and alpha bytes are read as the words 0xAARRGGBB that the device takes.
static_assert(std::endian::native == std::endian::little);

// Larger sides are refused before anything is allocated: S x S x 4 must stay far from overflowing.
constexpr int kMaxImageSide = 8192;

struct DecodedImage {
    // squareSize rows of squareSize pixels, each the bytes blue, green, red, alpha (a word
    // 0xAARRGGBB); palette indices are single bytes, rows of squareSize bytes in the same storage.
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    // Bytes per pixel: 4, or 1 for the palette indices of a paletted PNG kept as such.
    int channels = 0;
    int squareSize = 0;
    bool hasAlpha = false;
    // A paletted PNG's colours as 256 entries of blue, green, red, alpha (alpha from the image's
    // transparency chunk, 0xFF beyond it); entries past the image's palette are opaque black.
    bool hasPalette = false;
    std::array<uint8_t, 1024> palette{};

    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(pixels.data()); }
};

// The smallest power of two not below the larger side, at least 1.
constexpr int SquareSizeFor(int width, int height) {
    const int side = width > height ? width : height;
    int size = 1;
    while (size < side && size < (1 << 30)) size <<= 1;
    return size;
}

// A paletted PNG's colours are replaced from the first on by those of the RIFF palette file when
// one is named. With keepPalette a paletted image stays one index byte per pixel. Images with a
// side above maxSide fail before decoding, with a log line.
bool LoadPng(const char* fileName, DecodedImage& out, const char* paletteFile = nullptr, bool keepPalette = false,
             int maxSide = kMaxImageSide);

// The square buffer beyond the image is zero as well.
bool LoadJpeg(const char* fileName, DecodedImage& out, int maxSide = kMaxImageSide);

// The red, green and blue of each entry of a RIFF palette file, at most maxEntries of them. Empty
// when the file cannot be opened or does not start with "RIFF".
std::vector<std::array<uint8_t, 3>> ReadRiffPalette(const char* fileName, int maxEntries);
