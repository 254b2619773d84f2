// A window that shows one texture, optionally scaled, mirrored or turned by a quarter turn; the
// window is the texture's size times the scale. It is the script type "Bitmap" and what buttons
// and sliders show their pictures with.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/TString.h"
#include "framework/ui/TWindow.h"

class TTexture;

class TImage : public TWindow {
public:
    static TWindow* Create() { return new TImage; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static TImage* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<TImage*>(w) : nullptr;
    }

    // Declares itself opaque until a style asks for "alpha".
    TImage();
    ~TImage() override;

    const char* GetClassName() const override { return "TImage"; }
    bool IsKindOf(TWindowCreateFunc key) const override {
        return key == GetCreateFunction() || TWindow::IsKindOf(key);
    }
    // "image" (with "mask" for the alpha), "scale", "alpha", "mipmap", "hflip", "vflip", "rotate";
    // then name and layout, so that the layout sees the image's size.
    void Init(TWindowStyle& style) override;
    void Draw() override;

    // Sizes the window to the texture times the scale (nothing changes size without a texture).
    void SetImage(std::shared_ptr<TTexture> texture, float scale);
    // The same with the texture of that name, loaded as this image's style asked.
    void SetImage(const TString& name, float scale);
    // Width and height change places when the turn changes.
    void SetRotated(bool rotated);
    // TDrawSpec's mirror bits.
    void SetDrawFlags(uint32_t flags);
    const std::shared_ptr<TTexture>& GetTexture() const { return texture_; }
    float GetScale() const { return scale_; }

private:
    std::shared_ptr<TTexture> texture_;
    float scale_ = 1.0f;
    float alpha_ = 1.0f;
    uint32_t drawFlags_ = 0;
    bool rotated_ = false;
    // TTexture::Get's flags for images loaded by name.
    uint32_t textureFlags_ = 0;
};

// A texture side times a scale, to the nearest pixel; a scale that is not finite, or a size
// beyond the range of int, gives 0.
int ScaledSize(int size, float scale);
