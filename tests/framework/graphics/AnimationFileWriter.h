// Writes binary animation descriptions (".anm") and meshes (".mesh") for tests and fuzz seeds.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Appends fields to a growing byte buffer in little-endian order. Each writer returns *this so one
// file can be built by a single chain of calls, and Size gives the offset the next field will land
// at.
class ByteWriter {
public:
    // Copies exactly the first four characters and no terminator, so the tag must hold at least
    // four characters.
    ByteWriter& Tag(const char* tag) {
        bytes_.insert(bytes_.end(), tag, tag + 4);
        return *this;
    }
    ByteWriter& Int(int32_t value) { return Word(uint32_t(value)); }
    // memcpy moves the float's bit pattern into an integer without converting it, so 1.0f goes out
    // as 0x3F800000, that is the bytes 00 00 80 3F.
    ByteWriter& Float(float value) {
        uint32_t word;
        std::memcpy(&word, &value, sizeof word);
        return Word(word);
    }
    // Low byte first: 0x1234 is written as 34 12.
    ByteWriter& U16(uint16_t value) {
        bytes_.push_back(uint8_t(value));
        bytes_.push_back(uint8_t(value >> 8));
        return *this;
    }
    // The cast keeps the two's-complement bits, so -1 is written as FF FF.
    ByteWriter& I16(int16_t value) { return U16(uint16_t(value)); }
    // A 32-bit length followed by the raw characters with no terminator. "walk" becomes 04 00 00
    // 00 w a l k, and an empty string becomes four zero bytes.
    ByteWriter& String(const std::string& text) {
        Int(int32_t(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    ByteWriter& Raw(const std::vector<uint8_t>& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    size_t Size() const { return bytes_.size(); }

private:
    // Shifting by 0, 8, 16 and 24 puts the least significant byte first whatever the host's byte
    // order.
    ByteWriter& Word(uint32_t word) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(word >> (8 * i)));
        return *this;
    }
    std::vector<uint8_t> bytes_;
};

struct AnmAnchor {
    int x, y;
    std::string name;
};

struct AnmFrame {
    int regX = 0, regY = 0, x = 0, y = 0, width = 0, height = 0;
    float alpha = 1.0f;
    float transform[6] = {-10000000.0f, 0, 0, 0, 0, 0};
    std::string name;
    std::vector<AnmAnchor> anchors;
};

// The defaults make a complete version-2 description with no frames. Tests change fields, then
// call Write.
struct AnmFile {
    int version = 2;
    std::string name = "walk";
    std::string source = "walk.fla";
    int imageRegX = 0, imageRegY = 0, imageWidth = 64, imageHeight = 32;
    std::string image = "walk.png";
    std::string mask;
    std::vector<AnmFrame> frames;
    bool withScript = true;
    std::string script = "function DoAnim() frames{1} end";

    // Where each section starts, for tests that cut the file there.
    size_t imageAt = 0, framesAt = 0, scriptAt = 0;

    // Write also records the section offsets, so imageAt, framesAt and scriptAt match only the
    // bytes of the latest call. With the defaults the header takes 4 + 4 + 4 + (4 + 4) + (4 + 8) =
    // 32 bytes, so imageAt is 32.
    std::vector<uint8_t> Write() {
        ByteWriter w;
        w.Tag("ANIM").Int(0).Int(version).String(name).String(source);
        imageAt = w.Size();
        w.Tag("IMGN").Int(imageRegX).Int(imageRegY).Int(imageWidth).Int(imageHeight);
        // Only version 1 gets the four extra floats. Every other version goes straight on to the
        // image and mask names.
        if (version == 1)
            for (int i = 0; i < 4; ++i) w.Float(0.5f);
        w.String(image).String(mask);
        framesAt = w.Size();
        w.Tag("FRMS").Int(int32_t(frames.size()));
        for (const AnmFrame& f : frames) {
            w.Int(f.regX).Int(f.regY).Int(f.x).Int(f.y).Int(f.width).Int(f.height);
            // Versions 2 and up add seven floats per frame (alpha and then the six transform
            // values), which is 28 bytes more than a version-1 frame.
            if (version >= 2) {
                w.Float(f.alpha);
                for (float t : f.transform) w.Float(t);
            }
            w.String(f.name).Int(int32_t(f.anchors.size()));
            for (const AnmAnchor& a : f.anchors) w.Int(a.x).Int(a.y).String(a.name);
        }
        // Set even when the script is left out. In that case it equals the file's size, so cutting
        // there changes nothing.
        scriptAt = w.Size();
        if (withScript) w.Tag("SCRP").String(script);
        return w.Bytes();
    }
};

// Two frames side by side in a 64 x 32 image, the second with an anchor and a transform.
inline AnmFile TwoFrameAnm() {
    AnmFile file;
    AnmFrame first;
    first.regX = 10;
    first.width = first.height = 32;
    first.name = "stand";
    AnmFrame second;
    second.regX = 4;
    second.regY = 6;
    second.x = 32;
    second.width = 30;
    second.height = 28;
    second.alpha = 0.5f;
    const float transform[6] = {2, 0, 0, 2, 5, 7};
    // Arrays cannot be assigned, so the six values are copied in with memcpy.
    std::memcpy(second.transform, transform, sizeof transform);
    second.name = "step";
    second.anchors = {{3, 4, "hand"}, {-1, 9, "foot"}};
    file.frames = {first, second};
    return file;
}

// A mesh file: vertices of eight thousandths each, then triangles of three indices.
inline std::vector<uint8_t> MeshBytes(const std::vector<std::vector<int16_t>>& vertices,
                                      const std::vector<std::vector<uint16_t>>& triangles, const char* magic = "TRIS") {
    // The header holds the tag and the two counts, then every value of every inner vector in
    // order. Inner lengths are written as given, so callers decide how many values each vertex or
    // triangle carries.
    ByteWriter w;
    // Counts are cast to 16 bits, so 65536 vertices would be written as a count of 0.
    w.Tag(magic).U16(uint16_t(vertices.size())).U16(uint16_t(triangles.size()));
    for (const auto& v : vertices)
        for (int16_t value : v) w.I16(value);
    for (const auto& t : triangles)
        for (uint16_t index : t) w.U16(index);
    return w.Bytes();
}
