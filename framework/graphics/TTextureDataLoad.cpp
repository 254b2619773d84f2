// Loading a texture's image (and alpha mask) from files into its surface.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/graphics/ImageDecoding.h"
#include "framework/graphics/TTextureData.h"

namespace {

// Matches the part anywhere in the text, not only at its end; every extension and option test
// below goes through it.
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool HasImageExtension(const std::string& name) { return Contains(name, ".png") || Contains(name, ".jpg"); }

bool Exists(const std::string& name) { return FileExists(TString(name.c_str())); }

// Decodes by the extension the name holds; anything else is not an image.
bool Decode(const std::string& name, DecodedImage& image, int maxSide) {
    if (Contains(name, ".png")) return LoadPng(name.c_str(), image, nullptr, false, maxSide);
    if (Contains(name, ".jpg")) return LoadJpeg(name.c_str(), image, maxSide);
    DebugLog("Texture %s is neither a PNG nor a JPEG file", name.c_str());
    return false;
}

}  // namespace

// Options after the last "?" are parsed first, and each one only adds flags, except "alpha", which
// also stops a PNG from deciding alpha later.
bool TTextureData::Load(const TString& name, const char* mask) {
    std::string file = name.CStr();
    const size_t question = file.rfind('?');
    if (question != std::string::npos) {
        const std::string words = file.substr(question + 1);
        // "slow" implies everything "simple" does, plus system memory, which raises the side limit
        // to kMaxImageSide.
        if (Contains(words, "slow")) options_ |= kPlain | kSystemMemory;
        if (Contains(words, "simple")) options_ |= kPlain;
        if (Contains(words, "alpha")) options_ = (options_ | kAlpha) & ~uint32_t(kAlphaFromImage);
        if (Contains(words, "mipmap")) options_ |= kMipmap;
        file.resize(question);
    }
    // When the file is not there as named, a name with no image extension tries ".png" and then
    // ".jpg", and PNG wins if both exist; a name that already has an extension is not retried.
    if (!Exists(file)) {
        const bool found = !HasImageExtension(file) && (Exists(file + ".png") || Exists(file + ".jpg"));
        // A missing picture would otherwise only show as a hole in the screen.
        if (!found) {
            DebugLog("Texture not found: %s", file.c_str());
            return false;
        }
        file += Exists(file + ".png") ? ".png" : ".jpg";
    }

    // Sides are checked from the file's header, before anything is decoded or allocated.
    const int maxSide = Has(kSystemMemory) ? kMaxImageSide : kMaxTextureSide;
    DecodedImage image;
    if (!Decode(file, image, maxSide)) return false;
    // Only a PNG can decide alpha here; a JPEG keeps whatever the options already say.
    if (Contains(file, ".png") && Has(kAlphaFromImage))
        options_ = image.hasAlpha ? (options_ | kAlpha) : (options_ & ~uint32_t(kAlpha));

    std::string maskFile;
    if (mask) {
        maskFile = mask;
        if (!Exists(maskFile)) {
            if (HasImageExtension(maskFile)) return false;
            // A mask named without an extension is retried as ".jpg" and then ".png" (the reverse
            // of the image's order) by running the whole load again, image included.
            return Load(name, (maskFile + ".jpg").c_str()) || Load(name, (maskFile + ".png").c_str());
        }
        DecodedImage maskImage;
        if (!Decode(maskFile, maskImage, maxSide)) return false;
        // Only the decoded square sizes are compared, so the mask's own width and height can
        // differ from the image's.
        if (maskImage.squareSize == image.squareSize) {
            // Each pixel's alpha is the mask's red.
            uint8_t* pixels = image.Bytes();
            const uint8_t* maskPixels = maskImage.Bytes();
            const size_t count = size_t(image.squareSize) * size_t(image.squareSize);
            // Byte 3 of each 0xAARRGGBB word is alpha and byte 2 is red; count covers the whole
            // decoded square.
            for (size_t i = 0; i < count; ++i) pixels[i * 4 + 3] = maskPixels[i * 4 + 2];
        } else {
            DebugLog("Mask %s (%dx%d) does not match image %s (%dx%d); the image keeps its own alpha",
                     maskFile.c_str(), maskImage.width, maskImage.height, file.c_str(), image.width, image.height);
        }
    }

    const int squareSize = image.squareSize;
    const int surfaceHeight =
        RequiresSquareSurfaces() && !Has(kPlain) ? squareSize : SquareSizeFor(1, image.height);
    // Either side over kMaxTextureSide fails, unless the surface lives in system memory.
    if ((squareSize > kMaxTextureSide || surfaceHeight > kMaxTextureSide) && !Has(kSystemMemory)) return false;
    if (!CreateSurface(squareSize, surfaceHeight)) return false;
    // Padding centres the image: a 100-pixel-wide image in a 128 square gets padX_ = (128 - 100) /
    // 2 = 14.
    padX_ = (squareSize - image.width) / 2;
    padY_ = (surfaceHeight - image.height) / 2;
    width_ = image.width;
    height_ = image.height;
    // The decoded rows are squareSize words apart, which matches the surface only when the device
    // kept the size that was asked for.
    if (surfaceWidth_ <= squareSize && surfaceHeight_ <= squareSize) {
        WritePixels(image.pixels.data(), squareSize);
    } else {
        // A device that made the surface larger than asked reads whole rows of its own width.
        std::vector<uint32_t> padded(size_t(surfaceWidth_) * size_t(surfaceHeight_), 0);
        for (int y = 0; y < squareSize; ++y)
            std::copy_n(image.pixels.data() + size_t(y) * squareSize, squareSize, padded.data() + size_t(y) * surfaceWidth_);
        WritePixels(padded.data(), surfaceWidth_);
    }
    // The resolved names, extension included, are stored only after the pixels are written, so a
    // failed load keeps the previous names.
    fileName_ = file.c_str();
    maskName_ = maskFile.c_str();
    return true;
}
