// A texture whose image holds the frames of an animation: each frame is a rectangle of the image
// with its own registration point, opacity, optional 2-D transform and named anchors. The frames
// and the Lua source that plays them come from an animation description, XML (".xml") or binary
// (".anm"); drawing draws the current frame. Animated sprites run the source to step the frames.
#pragma once

#include <memory>

#include "framework/core/TString.h"
#include "framework/graphics/AnimationDescription.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/TTexture.h"

class TAnimatedTexture : public TTexture {
public:
    static TAssetClassKey TypeKey() {
        static const char key = 0;
        return &key;
    }

    // The live texture of the same (name, image, mask), else a new one registered under
    // name + ":" + image + ":" + mask and loaded: description first (image and mask, when not
    // empty, replace the files it names), then the image. Empty when either load fails.
    static std::shared_ptr<TAnimatedTexture> Get(const TString& name, const TString& image, const TString& mask);

    // Made by Get; the description name may end in ".xml" or ".anm" or in neither.
    explicit TAnimatedTexture(const TString& descriptionName) : descriptionName_(descriptionName) {}

    const char* GetClassName() const override { return "TAnimatedTexture"; }
    bool IsKindOf(TAssetClassKey classKey) const override {
        return classKey == TypeKey() || TTexture::IsKindOf(classKey);
    }

    // The current frame; nothing while it is -1.
    void Draw(const TDrawSpec& spec) override;
    void DrawAt(float x, float y, float alpha, float scale, float rotation, uint32_t flags) override;
    // The current frame's size; 0 without one.
    int GetWidth() const override;
    int GetHeight() const override;

    // Finds the description (the name as given, then with ".xml", then with ".anm") and reads it.
    bool Load(const TString& imageOverride, const TString& maskOverride);
    // Loads the image with alpha: beside the description first, then by its own name.
    bool LoadImage();

    int GetFrameCount() const { return static_cast<int>(description_.frames.size()); }
    int GetCurrentFrame() const { return currentFrame_; }
    // Only -1 (hidden) up to the last frame; anything else is ignored.
    void SetCurrentFrame(int frame);
    // A frame's origin; (0, 0) for a frame that does not exist.
    TPoint GetRegistration(int frame) const;
    // Null for a frame that does not exist.
    const AnimationFrame* GetFrame(int frame) const;
    TString GetScript() const { return description_.script; }
    const AnimationDescription& GetDescription() const { return description_; }
    // The description's folder, "/" or "\" included; "" when the name has none.
    const TString& GetFolder() const { return folder_; }

private:
    TString descriptionName_;
    TString folder_;
    AnimationDescription description_;
    int currentFrame_ = -1;
};
