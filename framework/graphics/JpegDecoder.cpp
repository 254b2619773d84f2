// JPEG decoding through libjpeg, fed from a logical file by a source manager of ours. The
// library's default error handler ends the process; ours logs the message and jumps back to the
// setjmp of the step that called the library. Each such step is a function of its own whose frame
// holds no object with a destructor.
#include <cstddef>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <new>

#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/graphics/ImageDecoding.h"

namespace {

// Bytes asked of the file at each refill; ReadHeader also sizes the input buffer by it.
constexpr size_t kInputBufferBytes = 4096;
// Upper bound on memory the library may use for this decode, handed to its memory manager in
// ReadHeader.
constexpr long kMaxLibraryMemory = 16 * 1024 * 1024;
// Output pixels are four bytes. ReadRows checks the library's component count against this, and
// the stride is built from it.
constexpr int kBytesPerPixel = 4;

// The library only hands back cinfo->src, a jpeg_source_mgr pointer, and the callbacks cast it to
// FileSource. That cast only holds while manager stays the first member.
struct FileSource {
    jpeg_source_mgr manager;
    TFile* file;
    JOCTET* buffer;
    // True until the first refill. An empty read then is an empty file and an error; any later
    // empty read is a cut file and only a warning.
    bool startOfFile;
};

// The library calls this before its first read. Setting the flag again means a file that yields no
// bytes at once is an error.
void InitSource(j_decompress_ptr cinfo) { reinterpret_cast<FileSource*>(cinfo->src)->startOfFile = true; }

// Refills with up to kInputBufferBytes from the file. It always supplies at least two bytes, so
// TRUE is returned and the library never has to suspend.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<FileSource*>(cinfo->src);
    size_t got = FileRead(source->file, source->buffer, unsigned(kInputBufferBytes));
    if (got == 0) {
        // ERREXIT goes through ErrorExit, which jumps out, so nothing below runs for an empty
        // file.
        if (source->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // A cut file decodes as far as it goes and ends as if its end marker followed.
        source->buffer[0] = JOCTET(0xFF);
        source->buffer[1] = JOCTET(JPEG_EOI);
        got = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = got;
    // Bytes are now in the buffer. Any later empty read is therefore a truncation, not an empty
    // file.
    source->startOfFile = false;
    return TRUE;
}

// Skips count bytes, refilling as often as needed. With 100 bytes buffered and count 5000: 100 are
// dropped, a 4096-byte refill is dropped whole, then 804 more are taken from the next fill. At end
// of file each refill gives the two end-marker bytes, so the loop still ends.
void SkipInputData(j_decompress_ptr cinfo, long count) {
    jpeg_source_mgr* manager = cinfo->src;
    // Zero or negative counts skip nothing.
    if (count <= 0) return;
    while (count > long(manager->bytes_in_buffer)) {
        count -= long(manager->bytes_in_buffer);
        manager->fill_input_buffer(cinfo);
    }
    manager->next_input_byte += size_t(count);
    manager->bytes_in_buffer -= size_t(count);
}

// Nothing to release. Both structures live in the library's permanent pool, and JpegReader's
// destructor closes the file.
void TermSource(j_decompress_ptr) {}

// jpeg_error_mgr must stay first, because the callbacks cast cinfo->err back to ErrorManager to
// reach the jump buffer and the file name.
struct ErrorManager {
    jpeg_error_mgr manager;
    jmp_buf jump;
    const char* fileName;
};

// Formats the library's message and logs it with the file name.
void OutputMessage(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, text);
    DebugLog("LoadJpeg: %s: %s", reinterpret_cast<ErrorManager*>(cinfo->err)->fileName, text);
}

// The library must not get control back from error_exit. This logs, then jumps to the setjmp of
// whichever reader step is running, and that step returns false.
void ErrorExit(j_common_ptr cinfo) {
    cinfo->err->output_message(cinfo);
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Owns the decompressor and the open file for the length of one decode.
class JpegReader {
public:
    // Installs our error handlers only; the decompressor itself is created later, in ReadHeader,
    // under a setjmp.
    JpegReader(TFile* file, const char* fileName) : file_(file) {
        jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = ErrorExit;
        errors_.manager.output_message = OutputMessage;
        errors_.fileName = fileName;
        cinfo_.err = &errors_.manager;
    }
    // The reader owns the file and closes it on every path. The decompressor is destroyed only if
    // ReadHeader got as far as creating it.
    ~JpegReader() {
        if (created_) jpeg_destroy_decompress(&cinfo_);
        FileClose(file_);
    }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    bool ReadHeader(int* width, int* height) {
        // Each step sets its own jump point. A buffer from a step that has already returned is no
        // longer valid to jump to.
        if (setjmp(errors_.jump)) return false;
        // Creating the decompressor here, inside the setjmp, means a failure during creation lands
        // on this step's jump point.
        jpeg_create_decompress(&cinfo_);
        // Set at once, so the destructor still frees the decompressor when a later call jumps out.
        created_ = true;
        cinfo_.mem->max_memory_to_use = kMaxLibraryMemory;
        // Allocated from the permanent pool, so it lasts until jpeg_destroy_decompress frees it;
        // no separate free exists.
        auto* source = static_cast<FileSource*>(
            cinfo_.mem->alloc_small(reinterpret_cast<j_common_ptr>(&cinfo_), JPOOL_PERMANENT, sizeof(FileSource)));
        source->buffer = static_cast<JOCTET*>(
            cinfo_.mem->alloc_small(reinterpret_cast<j_common_ptr>(&cinfo_), JPOOL_PERMANENT, kInputBufferBytes));
        source->file = file_;
        source->startOfFile = true;
        source->manager.init_source = InitSource;
        source->manager.fill_input_buffer = FillInputBuffer;
        source->manager.skip_input_data = SkipInputData;
        // Restart markers are resynchronised by the library's own default routine.
        source->manager.resync_to_restart = jpeg_resync_to_restart;
        source->manager.term_source = TermSource;
        // An empty buffer makes the library call fill_input_buffer before its first read.
        source->manager.bytes_in_buffer = 0;
        source->manager.next_input_byte = nullptr;
        cinfo_.src = &source->manager;
        // Passing TRUE makes a stream that holds only tables, with no image, an error.
        jpeg_read_header(&cinfo_, TRUE);
        *width = int(cinfo_.image_width);
        *height = int(cinfo_.image_height);
        return true;
    }

    // Rows of the image into the buffer, stride bytes apart, as blue, green, red, 255.
    bool ReadRows(uint8_t* pixels, size_t stride) {
        // A new jump point is needed here; ReadHeader's frame is gone.
        if (setjmp(errors_.jump)) return false;
        // JCS_EXT_BGRA is a libjpeg-turbo output space that writes four bytes per pixel, with the
        // fourth byte filled opaque.
        cinfo_.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&cinfo_);
        // A component count other than four would write past the stride. Raising the error here
        // sends it through ErrorExit, so ReadRows returns false.
        if (cinfo_.output_components != kBytesPerPixel) ERREXIT(&cinfo_, JERR_CONVERSION_NOTIMPL);
        while (cinfo_.output_scanline < cinfo_.output_height) {
            // Rows are placed stride bytes apart, taken from the library's current output row.
            // Columns past the image width keep their zeros.
            JSAMPROW row = pixels + stride * cinfo_.output_scanline;
            jpeg_read_scanlines(&cinfo_, &row, 1);
        }
        // Reads the stream on to its end marker and ends the decompression cycle.
        jpeg_finish_decompress(&cinfo_);
        return true;
    }

private:
    TFile* file_;
    jpeg_decompress_struct cinfo_{};
    ErrorManager errors_{};
    bool created_ = false;
};

// Order: open the file, read the header, check the size, allocate the square buffer, decode the
// rows. Any failure returns false and the reader's destructor cleans up.
bool DecodeJpeg(const char* fileName, DecodedImage& out, int maxSide) {
    TFile* file = FileOpen(fileName, 0);
    // Nothing to close here: the reader, built on the next line, takes over the file on every
    // later return.
    if (!file) return false;
    JpegReader reader(file, fileName);
    int width = 0, height = 0;
    if (!reader.ReadHeader(&width, &height)) return false;
    // Checked before any allocation, so a huge or empty header costs no memory.
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        DebugLog("LoadJpeg: %s is %dx%d, more than %d pixels on a side", fileName, width, height, maxSide);
        return false;
    }
    // The buffer is a square side pixels across. Each row is side * 4 bytes, even when the image
    // is narrower.
    const int side = SquareSizeFor(width, height);
    const size_t stride = size_t(side) * kBytesPerPixel;
    try {
        // One entry for each pixel of the square, zeroed. Catching bad_alloc turns a failed
        // allocation into a logged false instead of an exception.
        out.pixels.assign(size_t(side) * size_t(side), 0);
    } catch (const std::bad_alloc&) {
        DebugLog("LoadJpeg: %s: out of memory for %dx%d", fileName, side, side);
        return false;
    }
    // The dimensions are filled in only after every row decoded.
    if (!reader.ReadRows(out.Bytes(), stride)) return false;
    out.width = width;
    out.height = height;
    out.channels = kBytesPerPixel;
    out.squareSize = side;
    return true;
}

}  // namespace

// out is cleared both before and after a failed decode, so a failure always leaves an empty image.
bool LoadJpeg(const char* fileName, DecodedImage& out, int maxSide) {
    out = DecodedImage{};
    if (DecodeJpeg(fileName, out, maxSide)) return true;
    out = DecodedImage{};
    return false;
}
