// PNG decoding through libpng, fed from a logical file. libpng reports errors by a long jump to
// the setjmp of the step that called it; each step below is a function of its own whose frame
// holds no object with a destructor, and the structures are freed by the caller's guard.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/graphics/ImageDecoding.h"

namespace {

// The PNG signature length. HasSignature reads and checks these bytes itself, then
// png_set_sig_bytes tells libpng they are already consumed.
constexpr int kSignatureBytes = 8;
// Display gamma, used only when the file carries a gAMA value.
constexpr double kScreenGamma = 2.2;
// Most entries a palette can hold here; it sizes the copy in ReplacePalette and the BGRA table.
constexpr int kMaxPaletteEntries = 256;

// A short read calls png_error, which reaches OnError and jumps out; libpng never sees partial
// data.
void ReadFromFile(png_structp png, png_bytep data, size_t length) {
    auto* file = static_cast<TFile*>(png_get_io_ptr(png));
    if (FileRead(file, data, unsigned(length)) != length) png_error(png, "Read Error");
}

// Logs with the file name, then jumps to the setjmp of the step running now.
void OnError(png_structp png, png_const_charp message) {
    const auto* fileName = static_cast<const char*>(png_get_error_ptr(png));
    DebugLog("LoadPng: %s: %s", fileName, message);
    png_longjmp(png, 1);
}

// Warnings are dropped.
void OnWarning(png_structp, png_const_charp) {}

struct ImageHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
};

// Owns the read and info structures and the open file for the length of one decode.
class PngReader {
public:
    // The file name is passed as libpng's error pointer so OnError can log it. If either create
    // call fails, IsReady is false and no step runs.
    PngReader(TFile* file, const char* fileName) : file_(file) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, const_cast<char*>(fileName), OnError, OnWarning);
        if (png_) info_ = png_create_info_struct(png_);
    }
    ~PngReader() {
        // Frees whatever was created; the file is closed in every case.
        if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
        FileClose(file_);
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool IsReady() const { return png_ && info_; }

    bool ReadInfo(ImageHeader* header) {
        // Each step sets its own jump point, as in the other steps below.
        if (setjmp(png_jmpbuf(png_))) return false;
        png_set_read_fn(png_, file_, ReadFromFile);
        png_set_sig_bytes(png_, kSignatureBytes);
        png_read_info(png_, info_);
        png_get_IHDR(png_, info_, &header->width, &header->height, &header->bitDepth, &header->colourType, nullptr,
                     nullptr, nullptr);
        return true;
    }

    // The first entries of the image's palette take the given colours.
    bool ReplacePalette(const std::vector<std::array<uint8_t, 3>>& colours) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_colorp palette = nullptr;
        int count = 0;
        // An image without a palette has nothing to replace, and that still counts as success.
        if (!png_get_PLTE(png_, info_, &palette, &count) || count <= 0) return true;
        png_color replaced[kMaxPaletteEntries];
        // Starts from the image's own colours, so entries past the given list keep them. With 16
        // colours and a 256-entry palette, only entries 0..15 change.
        std::memcpy(replaced, palette, sizeof(png_color) * size_t(count));
        for (size_t i = 0; i < colours.size() && i < size_t(count); ++i)
            replaced[i] = {colours[i][0], colours[i][1], colours[i][2]};
        png_set_PLTE(png_, info_, replaced, count);
        return true;
    }

    // The palette as blue, green, red, alpha entries; true when an entry is not fully opaque.
    bool ReadPaletteTable(std::array<uint8_t, 1024>* table, bool* translucent) {
        if (setjmp(png_jmpbuf(png_))) return false;
        table->fill(0);
        // All 256 entries start as opaque black, so indices past the palette read as opaque black.
        for (int i = 0; i < kMaxPaletteEntries; ++i) (*table)[size_t(i) * 4 + 3] = 0xFF;
        *translucent = false;
        png_colorp palette = nullptr;
        int count = 0;
        if (!png_get_PLTE(png_, info_, &palette, &count)) return true;
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        // Alpha comes only from tRNS; entries past alphaCount stay opaque.
        if (!png_get_tRNS(png_, info_, &alphas, &alphaCount, nullptr)) alphaCount = 0;
        for (int i = 0; i < count && i < kMaxPaletteEntries; ++i) {
            uint8_t* entry = table->data() + size_t(i) * 4;
            entry[0] = palette[i].blue;
            entry[1] = palette[i].green;
            entry[2] = palette[i].red;
            entry[3] = i < alphaCount ? alphas[i] : 0xFF;
            if (entry[3] != 0xFF) *translucent = true;
        }
        return true;
    }

    // Requests libpng's transformations, then reads back the layout they produce. Colour output is
    // 8-bit blue, green, red, alpha; with keepPalette, palette images stay one index byte per
    // pixel.
    bool SetTransformations(const ImageHeader& header, bool keepPalette, ImageHeader* decoded, int* channels,
                            size_t* rowBytes) {
        if (setjmp(png_jmpbuf(png_))) return false;
        const bool paletted = header.colourType == PNG_COLOR_TYPE_PALETTE;
        if (header.bitDepth == 16) png_set_strip_16(png_);
        if (paletted && !keepPalette) png_set_palette_to_rgb(png_);
        if (header.bitDepth < 8) {
            // Palette indices under 8 bits are unpacked to one byte each; grey under 8 bits is
            // widened to 8 bits.
            if (paletted) png_set_packing(png_);
            else png_set_expand_gray_1_2_4_to_8(png_);
        }
        // A kept palette gets its transparency from the palette table instead.
        if (png_get_valid(png_, info_, PNG_INFO_tRNS) && !keepPalette) png_set_tRNS_to_alpha(png_);
        if (header.colourType == PNG_COLOR_TYPE_GRAY || header.colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png_);
        png_set_bgr(png_);
        // Adds an opaque fourth byte where the image has no alpha.
        png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
        double fileGamma = 0.0;
        if (png_get_gAMA(png_, info_, &fileGamma)) png_set_gamma(png_, kScreenGamma, fileGamma);
        // Interlaced images come out of png_read_image as final, full rows.
        png_set_interlace_handling(png_);
        // Applies the requests, so the IHDR values, channels and row bytes read next describe the
        // decoded layout.
        png_read_update_info(png_, info_);
        png_get_IHDR(png_, info_, &decoded->width, &decoded->height, &decoded->bitDepth, &decoded->colourType,
                     nullptr, nullptr, nullptr);
        *channels = png_get_channels(png_, info_);
        *rowBytes = png_get_rowbytes(png_, info_);
        return true;
    }

    bool ReadRows(png_bytepp rows) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_image(png_, rows);
        // Reads the chunks after the image data without keeping them.
        png_read_end(png_, nullptr);
        return true;
    }

    // Reports the failure through png_error so it reaches the log. The local setjmp catches the
    // jump, so this returns normally.
    void RaiseOutOfMemory() {
        if (setjmp(png_jmpbuf(png_))) return;
        png_error(png_, "Visual PNG: out of memory");
    }

private:
    TFile* file_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// Reads the first eight bytes and checks them against the PNG signature.
bool HasSignature(TFile* file) {
    png_byte signature[kSignatureBytes];
    return FileRead(file, signature, kSignatureBytes) == kSignatureBytes &&
           png_sig_cmp(signature, 0, kSignatureBytes) == 0;
}

bool DecodePng(const char* fileName, DecodedImage& out, const char* paletteFile, bool keepPalette, int maxSide) {
    TFile* file = FileOpen(fileName, 0);
    if (!file) return false;
    if (!HasSignature(file)) {
        DebugLog("LoadPng: %s is not a PNG file", fileName);
        // No reader owns the file yet, so it is closed here.
        FileClose(file);
        return false;
    }
    PngReader reader(file, fileName);
    ImageHeader header;
    // IsReady is checked first, because the steps need both structures.
    if (!reader.IsReady() || !reader.ReadInfo(&header)) return false;
    // Checked before any allocation, so a huge or empty image costs no memory.
    if (header.width == 0 || header.height == 0 || header.width > png_uint_32(maxSide) ||
        header.height > png_uint_32(maxSide)) {
        DebugLog("LoadPng: %s is %ux%u, more than %d pixels on a side", fileName, unsigned(header.width),
                 unsigned(header.height), maxSide);
        return false;
    }
    const bool paletted = header.colourType == PNG_COLOR_TYPE_PALETTE;
    // The palette is replaced only when a non-empty palette file name is given.
    if (paletted && paletteFile && *paletteFile &&
        !reader.ReplacePalette(ReadRiffPalette(paletteFile, kMaxPaletteEntries)))
        return false;
    bool translucentPalette = false;
    // Read after any replacement, so the table holds the replaced colours.
    if (paletted) {
        if (!reader.ReadPaletteTable(&out.palette, &translucentPalette)) return false;
        out.hasPalette = true;
    }

    ImageHeader decoded;
    int channels = 0;
    size_t rowBytes = 0;
    if (!reader.SetTransformations(header, keepPalette, &decoded, &channels, &rowBytes)) return false;
    // Only with keepPalette does a palette image stay as indices; otherwise it becomes four bytes
    // a pixel.
    const bool indices = paletted && keepPalette;
    const int bytesPerPixel = indices ? 1 : 4;
    const int side = SquareSizeFor(int(decoded.width), int(decoded.height));
    const size_t stride = size_t(side) * size_t(bytesPerPixel);
    // What libpng will write must be what the buffer's rows are laid out for.
    if (decoded.width != header.width || decoded.height != header.height || channels != bytesPerPixel ||
        rowBytes != size_t(decoded.width) * size_t(bytesPerPixel)) {
        DebugLog("LoadPng: %s decodes to an unexpected layout (%d channels)", fileName, channels);
        return false;
    }
    std::vector<png_bytep> rows;
    try {
        // The byte count is divided by four, rounding up. Indices in a square of side 5 need 25
        // bytes, so 7 entries.
        out.pixels.assign((stride * size_t(side) + 3) / 4, 0);
        rows.resize(decoded.height);
    } catch (const std::bad_alloc&) {
        reader.RaiseOutOfMemory();
        return false;
    }
    // Row pointers into the square buffer, stride bytes apart; columns past the width stay zero.
    for (png_uint_32 y = 0; y < decoded.height; ++y) rows[y] = out.Bytes() + stride * y;
    if (!reader.ReadRows(rows.data())) return false;
    out.width = int(decoded.width);
    out.height = int(decoded.height);
    out.channels = bytesPerPixel;
    out.squareSize = side;
    // For indices, alpha follows the palette table; otherwise it follows the decoded colour type's
    // alpha bit.
    out.hasAlpha = indices ? translucentPalette : (decoded.colourType & PNG_COLOR_MASK_ALPHA) != 0;
    return true;
}

}  // namespace

// out is emptied before decoding and again after any failure.
bool LoadPng(const char* fileName, DecodedImage& out, const char* paletteFile, bool keepPalette, int maxSide) {
    out = DecodedImage{};
    if (DecodePng(fileName, out, paletteFile, keepPalette, maxSide)) return true;
    // A failed decode hands back nothing, not a partial buffer.
    out = DecodedImage{};
    return false;
}
