// What an animation description holds: the image, the frames cut from it and the Lua source
// that plays them. Read from XML (".xml") or from the binary form (".anm").
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/core/TString.h"
#include "framework/graphics/TRect.h"

struct AnimationAnchor {
    TString name;
    int x = 0;
    int y = 0;
};

struct AnimationFrame {
    // A transform whose first value is this means the frame has none.
    static constexpr float kNoTransform = -10000000.0f;

    TString name;
    // The frame's rectangle in the image.
    int x = 0, y = 0, width = 0, height = 0;
    // The frame's origin: where it is anchored when drawn.
    int registrationX = 0, registrationY = 0;
    std::vector<AnimationAnchor> anchors;
    // a, b, c, d, e, f: rows (a, b, 0), (c, d, 0), (e, f, 1), applied before the draw's own matrix.
    float transform[6] = {kNoTransform, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float alpha = 1.0f;

    bool HasTransform() const { return transform[0] != kNoTransform; }
};

struct AnimationDescription {
    TString sequenceName;
    // Where the animation was made from; kept for tools, not used by drawing.
    TString source;
    TString imageFile;
    TString maskFile;
    TString script;
    int largestFrameWidth = 0;
    int largestFrameHeight = 0;
    // From the image element; kept, not used by drawing.
    TPoint imageRegistration;
    TPoint imageSize;
    std::vector<AnimationFrame> frames;
};

// Reads an XML description. False without a "sequence" element (nothing else is read then), and
// when the image or the frame list is missing (everything present is read all the same).
bool ReadAnimationXml(const TString& fileName, AnimationDescription& out);

// Reads a binary description. False for a missing file, a wrong tag, or a file cut short or
// claiming more than it holds (logged). A file that ends where the script would start gets the
// default script.
bool ReadAnimationBinary(const TString& fileName, AnimationDescription& out);
bool ParseAnimationBinary(const uint8_t* data, size_t size, AnimationDescription& out, const char* nameForLog);

// The script of a description without one: a DoAnim that plays every frame once, 60 ms each.
TString MakeDefaultAnimationScript(int frameCount);
