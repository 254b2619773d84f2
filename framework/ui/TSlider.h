// A horizontal or vertical slider: a rail drawn from three pictures (the start cap, a middle
// stretched over the length between the caps, the end cap) and a thumb picture the user drags.
// Its value runs from 0 to 1; every change is sent at once to the parent as a message of type 9
// named after the slider, and every press as type 11 (before the thumb) or 12 (on or after it),
// so that the owner can step the value.
#pragma once

#include <memory>

#include "framework/ui/TWindow.h"

class TImage;
class TTexture;

class TSlider : public TWindow {
public:
    static TWindow* Create() { return new TSlider; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static TSlider* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<TSlider*>(w) : nullptr;
    }

    // At 0, vertical until its style says otherwise; the thumb joins it in Init.
    TSlider();
    // A thumb that never joined the slider goes with it.
    ~TSlider() override;

    const char* GetClassName() const override { return "TSlider"; }
    bool IsKindOf(TWindowCreateFunc key) const override {
        return key == GetCreateFunction() || TWindow::IsKindOf(key);
    }
    // Name and layout on every call; the pictures, direction and thumb only on the first.
    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnMouseDown(const TPoint& p) override;
    bool OnMouseUp(const TPoint& p) override;
    bool OnMouseMove(const TPoint& p) override;
    bool OnMouseLeave() override;

    float GetValue() const { return value_; }
    // Clamped to 0..1 (NaN is refused); unless silent, the parent hears of it before this returns.
    void SetValue(float value, bool silent);
    bool IsHorizontal() const { return horizontal_; }
    TImage* GetThumb() const { return thumb_; }
    // How thick the rail is drawn across the slider.
    int GetRailExtent() const { return railExtent_; }

private:
    void PlaceThumb();
    void ShowThumbImage(bool rollover);
    bool IsOverThumb(const TPoint& p) const;
    // Sends a message of that type, named after the slider, to the parent at once.
    void Tell(uint32_t type);
    void DrawRail();

    bool initialised_ = false;
    int dragState_ = 0;
    TImage* thumb_;
    std::shared_ptr<TTexture> thumbImage_, thumbRolloverImage_;
    std::shared_ptr<TTexture> railStart_, railMiddle_, railEnd_;
    float value_ = 0.0f;
    float scale_ = 1.0f;
    int crossOffset_ = 0;
    int railExtent_ = 0;
    bool horizontal_ = false;
};
