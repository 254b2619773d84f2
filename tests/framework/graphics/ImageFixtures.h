// Image files made in memory by the tests (PNG through libpng, JPEG through libjpeg, RIFF palettes
// by hand) and published under logical file names for as long as the test needs them.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/FileFunctions.h"

struct PngFixture {
    int width = 1;
    int height = 1;
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    bool interlaced = false;
    double gamma = 0.0;  // 0: no gAMA chunk
    std::vector<png_color> palette;
    std::vector<uint8_t> transparency;  // tRNS of a paletted image
    // Each row as libpng takes it: packed samples of the bit depth, 16-bit samples big-endian.
    std::vector<std::vector<uint8_t>> rows;
};

namespace image_fixtures_detail {

inline void AppendBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline void Flush(png_structp) {}

inline bool WritePng(png_structp png, png_infop info, const PngFixture& f, std::vector<uint8_t>* out,
                     std::vector<png_bytep>* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, AppendBytes, Flush);
    png_set_IHDR(png, info, png_uint_32(f.width), png_uint_32(f.height), f.bitDepth, f.colourType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!f.palette.empty()) png_set_PLTE(png, info, f.palette.data(), int(f.palette.size()));
    if (!f.transparency.empty())
        png_set_tRNS(png, info, f.transparency.data(), int(f.transparency.size()), nullptr);
    if (f.gamma > 0.0) png_set_gAMA(png, info, f.gamma);
    png_write_info(png, info);
    png_write_image(png, rows->data());
    png_write_end(png, nullptr);
    return true;
}

struct JpegErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

inline void JumpOnError(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1); }

inline bool WriteJpeg(jpeg_compress_struct* cinfo, JpegErrors* errors, int width, int height, J_COLOR_SPACE space,
                      int components, int quality, const uint8_t* samples, unsigned char** buffer, unsigned long* size) {
    if (setjmp(errors->jump)) return false;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, buffer, size);
    cinfo->image_width = JDIMENSION(width);
    cinfo->image_height = JDIMENSION(height);
    cinfo->input_components = components;
    cinfo->in_color_space = space;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples + size_t(cinfo->next_scanline) * size_t(width) * size_t(components));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

}  // namespace image_fixtures_detail

// The PNG file's bytes; empty when libpng refused the description.
inline std::vector<uint8_t> EncodePng(const PngFixture& f) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows;
    for (const auto& row : f.rows) rows.push_back(const_cast<png_bytep>(row.data()));
    const bool written = info && image_fixtures_detail::WritePng(png, info, f, &out, &rows);
    png_destroy_write_struct(&png, &info);
    return written ? out : std::vector<uint8_t>();
}

// An RGBA image whose pixels come from a function of (x, y) returning {r, g, b, a}.
template <class PixelOf>
PngFixture RgbaPng(int width, int height, PixelOf pixelOf) {
    PngFixture f;
    f.width = width;
    f.height = height;
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < width; ++x) {
            const std::array<uint8_t, 4> p = pixelOf(x, y);
            row.insert(row.end(), p.begin(), p.end());
        }
        f.rows.push_back(row);
    }
    return f;
}

// The JPEG file's bytes from interleaved samples; empty when libjpeg refused them.
inline std::vector<uint8_t> EncodeJpeg(int width, int height, J_COLOR_SPACE space, int components,
                                       const std::vector<uint8_t>& samples, int quality = 100) {
    jpeg_compress_struct cinfo{};
    image_fixtures_detail::JpegErrors errors{};
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = image_fixtures_detail::JumpOnError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool written = image_fixtures_detail::WriteJpeg(&cinfo, &errors, width, height, space, components, quality,
                                                          samples.data(), &buffer, &size);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out;
    if (written && buffer) out.assign(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// A RIFF palette file: magic, file size, "PAL data", the chunk size (by default 8 + 4 per entry,
// which is how many entries the reader takes), version and count, then red, green, blue, flags.
inline std::vector<uint8_t> RiffPaletteFile(const std::vector<std::array<uint8_t, 3>>& entries, int64_t chunkSize = -1,
                                            const char* magic = "RIFF") {
    auto word = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    std::vector<uint8_t> out(magic, magic + 4);
    word(out, uint32_t(16 + 4 * entries.size()));
    for (char c : std::string("PAL data")) out.push_back(uint8_t(c));
    word(out, chunkSize >= 0 ? uint32_t(chunkSize) : uint32_t(8 + 4 * entries.size()));
    word(out, 0x0300 | uint32_t(entries.size()) << 16);
    for (const auto& e : entries) out.insert(out.end(), {e[0], e[1], e[2], 0});
    return out;
}

// Bytes published under a logical file name until the object goes.
class PublishedFile {
public:
    PublishedFile(std::string name, std::vector<uint8_t> bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {
        // An empty file still needs an address: no address withdraws the name.
        static const uint8_t kNothing = 0;
        RegisterMemoryFile(name_.c_str(), bytes_.empty() ? &kNothing : bytes_.data(), unsigned(bytes_.size()));
    }
    ~PublishedFile() { RegisterMemoryFile(name_.c_str(), nullptr, 0); }
    PublishedFile(const PublishedFile&) = delete;
    PublishedFile& operator=(const PublishedFile&) = delete;

private:
    std::string name_;
    std::vector<uint8_t> bytes_;
};
