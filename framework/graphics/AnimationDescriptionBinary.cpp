// The binary form of an animation description (".anm", little-endian; a string is a 32-bit length
// and that many bytes, a length of 0 or less being the empty string):
//   "ANIM", int (unused), int version, string name, string source,
//   "IMGN", int regx, regy, width, height, [version 1: 4 floats, unused], string image, string mask,
//   "FRMS", int count, per frame: int regx, regy, x, y, width, height,
//                                 [version 2 on: float alpha, 6 floats transform],
//                                 string name, int anchor count, per anchor: int x, y, string name,
//   optionally "SCRP", string script.
// Every length and count is checked against the bytes that are left before anything is made of
// it, so a damaged file cannot ask for more memory than its own size.
#include <cstring>
#include <vector>

#include "framework/core/DebugLog.h"
#include "framework/core/TFile.h"
#include "framework/graphics/AnimationDescription.h"

namespace {

// The fewest bytes a frame and an anchor take, with empty names and no anchors.
constexpr size_t kFrameBytesBeforeVersion2 = 6 * 4 + 4 + 4;
constexpr size_t kFrameBytesFromVersion2 = kFrameBytesBeforeVersion2 + 7 * 4;
constexpr size_t kAnchorBytes = 2 * 4 + 4;

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Left() const { return size_ - at_; }
    bool AtEnd() const { return at_ == size_; }

    bool Tag(const char tag[4]) {
        if (Left() < 4 || std::memcmp(data_ + at_, tag, 4) != 0) return false;
        at_ += 4;
        return true;
    }
    bool Int(int& out) {
        uint32_t word = 0;
        if (!Word(word)) return false;
        out = static_cast<int32_t>(word);
        return true;
    }
    bool Float(float& out) {
        uint32_t word = 0;
        if (!Word(word)) return false;
        std::memcpy(&out, &word, sizeof out);
        return true;
    }
    bool String(TString& out) {
        int length = 0;
        if (!Int(length)) return false;
        if (length <= 0) {
            out = TString();
            return true;
        }
        if (size_t(length) > Left()) return false;
        out = TString(reinterpret_cast<const char*>(data_ + at_), unsigned(length));
        at_ += size_t(length);
        return true;
    }
    // A count of records at least recordBytes long each, which must fit in what is left; a
    // negative count is none.
    bool Count(int& out, size_t recordBytes) {
        if (!Int(out)) return false;
        if (out < 0) out = 0;
        return size_t(out) <= Left() / recordBytes;
    }

private:
    bool Word(uint32_t& out) {
        if (Left() < 4) return false;
        const uint8_t* p = data_ + at_;
        out = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        at_ += 4;
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

bool ReadFrame(ByteReader& in, int version, AnimationFrame& frame) {
    if (!in.Int(frame.registrationX) || !in.Int(frame.registrationY) || !in.Int(frame.x) || !in.Int(frame.y) ||
        !in.Int(frame.width) || !in.Int(frame.height))
        return false;
    if (version >= 2) {
        if (!in.Float(frame.alpha)) return false;
        for (float& value : frame.transform)
            if (!in.Float(value)) return false;
    }
    int anchors = 0;
    if (!in.String(frame.name) || !in.Count(anchors, kAnchorBytes)) return false;
    frame.anchors.resize(size_t(anchors));
    for (AnimationAnchor& anchor : frame.anchors)
        if (!in.Int(anchor.x) || !in.Int(anchor.y) || !in.String(anchor.name)) return false;
    return true;
}

bool Damaged(const char* name, const char* what) {
    DebugLog("Animation file %s is damaged: %s", name, what);
    return false;
}

bool ReadFileBytes(const TString& fileName, std::vector<uint8_t>& bytes) {
    TFile file;
    if (!file.Open(fileName, kFileModeReadBinary)) return false;
    const unsigned long length = file.GetLength();
    bytes.resize(length);
    return length == 0 || file.Read(bytes.data(), unsigned(length)) == length;
}

}  // namespace

bool ParseAnimationBinary(const uint8_t* data, size_t size, AnimationDescription& out, const char* nameForLog) {
    ByteReader in(data, size);
    int unused = 0, version = 0;
    if (!in.Tag("ANIM")) return Damaged(nameForLog, "no ANIM tag");
    if (!in.Int(unused) || !in.Int(version) || !in.String(out.sequenceName) || !in.String(out.source))
        return Damaged(nameForLog, "the header is cut short");

    if (!in.Tag("IMGN")) return Damaged(nameForLog, "no IMGN tag");
    if (!in.Int(out.imageRegistration.x) || !in.Int(out.imageRegistration.y) || !in.Int(out.imageSize.x) ||
        !in.Int(out.imageSize.y))
        return Damaged(nameForLog, "the image section is cut short");
    if (version == 1) {
        float ignored = 0.0f;
        for (int i = 0; i < 4; ++i)
            if (!in.Float(ignored)) return Damaged(nameForLog, "the image section is cut short");
    }
    if (!in.String(out.imageFile) || !in.String(out.maskFile)) return Damaged(nameForLog, "the image section is cut short");

    if (!in.Tag("FRMS")) return Damaged(nameForLog, "no FRMS tag");
    int count = 0;
    if (!in.Count(count, version >= 2 ? kFrameBytesFromVersion2 : kFrameBytesBeforeVersion2))
        return Damaged(nameForLog, "the frame count is more than the file holds");
    out.frames.resize(size_t(count));
    for (AnimationFrame& frame : out.frames) {
        if (!ReadFrame(in, version, frame)) return Damaged(nameForLog, "the frame section is cut short");
        if (frame.width > out.largestFrameWidth) out.largestFrameWidth = frame.width;
        if (frame.height > out.largestFrameHeight) out.largestFrameHeight = frame.height;
    }

    if (in.Tag("SCRP")) {
        if (!in.String(out.script)) return Damaged(nameForLog, "the script is cut short");
    } else {
        out.script = MakeDefaultAnimationScript(count);
    }
    return true;
}

bool ReadAnimationBinary(const TString& fileName, AnimationDescription& out) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(fileName, bytes)) {
        DebugLog("Animation file %s could not be read", fileName.CStr());
        return false;
    }
    return ParseAnimationBinary(bytes.data(), bytes.size(), out, fileName.CStr());
}
