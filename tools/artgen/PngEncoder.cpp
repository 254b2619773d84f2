/*
 * Turns a buffer of straight RGBA pixels into PNG bytes held in memory, using libpng, and checks
 * whether such a buffer is fully opaque. EncodePng checks the buffer's size, sets up a longjmp
 * error handler, routes libpng's output into a vector through a write callback and fixes the
 * compression and filter settings. It then writes the header and each row, and ends the stream.
 * IsOpaque reads only the alpha bytes.
 */
#include "tools/artgen/PngEncoder.h"

#include <png.h>

#include <cstddef>
#include <stdexcept>

namespace {

// This is libpng's write callback. The io pointer is the vector registered by png_set_write_fn,
// and each block of encoded bytes is appended in the order it is written.
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes to memory, so flushing has nothing to do.
void NoFlush(png_structp) {}

}  // namespace

std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height, bool keepAlpha) {
    // The buffer needs four bytes per pixel, row after row: 800 x 600 needs 1,920,000 bytes.
    if (rgba.size() != static_cast<std::size_t>(width) * height * 4) throw std::invalid_argument("pixel count");
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng longjmps here on any error. The structs are freed and the error is rethrown as an
    // exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not encode a picture");
    }
    png_set_write_fn(png, &out, AppendToVector, NoFlush);
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 keepAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // With RGB output, each row passed in still carries a fourth byte per pixel, and libpng drops
    // it. This lets RGBA rows go in unchanged.
    if (!keepAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, rgba.data() + static_cast<std::size_t>(y) * width * 4);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool IsOpaque(const std::vector<std::uint8_t>& rgba) {
    // Alpha is every fourth byte, starting at index 3. An empty buffer counts as opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) return false;
    }
    return true;
}
