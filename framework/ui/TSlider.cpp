/*
 * A slider built from rail pictures and a thumb image child. Init reads the pictures, orientation
 * and scale once, then adds the thumb. SetValue keeps a 0 to 1 value and moves the thumb to match.
 * The mouse handlers drag the thumb under capture and swap in its rollover picture. Changes and
 * presses are told to the parent as messages named with the slider's name.
 */
#include "framework/ui/TSlider.h"

#include <algorithm>
#include <cmath>

#include "framework/core/DebugLog.h"
#include "framework/graphics/TDrawSpec.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTexture.h"
#include "framework/graphics/TVertexSet.h"
#include "framework/script/TMessage.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowStyle.h"

namespace {

// An empty name gives null without trying to load anything.
std::shared_ptr<TTexture> LoadImage(const TString& name) { return name.IsEmpty() ? nullptr : TTexture::Get(name, 0); }

// A picture's side along and across the rail, scaled.
int Along(const std::shared_ptr<TTexture>& t, bool horizontal, float scale) {
    // A missing picture counts as 0, so absent rail pieces add no length or thickness.
    return t ? ScaledSize(horizontal ? t->GetWidth() : t->GetHeight(), scale) : 0;
}
int Across(const std::shared_ptr<TTexture>& t, bool horizontal, float scale) {
    return t ? ScaledSize(horizontal ? t->GetHeight() : t->GetWidth(), scale) : 0;
}

}  // namespace

// The thumb is made at once, so every method can use it before Init.
TSlider::TSlider() : thumb_(new TImage) {}

TSlider::~TSlider() {
    // Once the thumb is added as a child it is left to its parent; it is deleted here only when it
    // was never added.
    if (!thumb_->GetParent()) delete thumb_;
}

void TSlider::Init(TWindowStyle& style) {
    // The base Init runs first so that GetWidth and GetHeight below already hold the style's size.
    TWindow::Init(style);
    // A second Init only repeats the base part; without this guard the thumb would be set up and
    // added again.
    if (initialised_) return;
    initialised_ = true;
    const int width = style.GetInt("w", GetWidth());
    const int height = style.GetInt("h", GetHeight());
    const double hslider = style.GetNumber("hslider", -1.0);
    // "hslider" is read as a number first. A missing, negative or NaN value picks the orientation
    // from the shape, so 200x20 is horizontal and 20x200 vertical. Otherwise it is read as a bool.
    horizontal_ = hslider < 0.0 || std::isnan(hslider) ? width > height : style.GetBool("hslider", false);
    railStart_ = LoadImage(style.GetString("railtop", ""));
    railMiddle_ = LoadImage(style.GetString("railmid", ""));
    railEnd_ = LoadImage(style.GetString("railbot", ""));
    thumbImage_ = LoadImage(style.GetString("sliderimage", ""));
    thumbRolloverImage_ = LoadImage(style.GetString("sliderrollimage", ""));
    scale_ = float(style.GetNumber("scale", 1.0));
    crossOffset_ = style.GetInt("yoffset", 0);
    // The rail's thickness is that of its thickest piece.
    railExtent_ = std::max({Across(railStart_, horizontal_, scale_), Across(railMiddle_, horizontal_, scale_),
                            Across(railEnd_, horizontal_, scale_)});
    thumb_->SetWindowName("thumb");
    thumb_->SetImage(thumbImage_, scale_);
    // The thumb is sized by SetImage above, so it is placed here before it joins the slider.
    PlaceThumb();
    AddChild(thumb_, false);
}

void TSlider::PlaceThumb() {
    if (horizontal_) {
        // room is the travel left after the thumb: a 200 wide slider with a 20 wide thumb at 0.5
        // puts the thumb at x 90. "yoffset" moves it across the rail.
        const float room = float(GetWidth() - thumb_->GetWidth());
        thumb_->SetPosition(int(room * value_), crossOffset_);
    } else {
        const float room = float(GetHeight() - thumb_->GetHeight());
        thumb_->SetPosition(crossOffset_, int(room * value_));
    }
}

void TSlider::ShowThumbImage(bool rollover) {
    // Without a rollover picture the normal one is used. The image is set only on a change, since
    // SetImage resizes and invalidates.
    const std::shared_ptr<TTexture>& wanted = rollover && thumbRolloverImage_ ? thumbRolloverImage_ : thumbImage_;
    if (thumb_->GetTexture() != wanted) thumb_->SetImage(wanted, scale_);
}

bool TSlider::IsOverThumb(const TPoint& p) const { return thumb_->GetRect().Contains(p); }

void TSlider::Tell(uint32_t type) {
    // Without a parent, no message is sent.
    if (TWindow* parent = GetParent()) parent->SendMessage(new TMessage(type, GetName(), nullptr));
}

void TSlider::SetValue(float value, bool silent) {
    // NaN is refused before clamping, since clamp gives no defined answer for it.
    if (std::isnan(value)) {
        DebugLog("Slider %s: a value that is not a number is refused", GetName().CStr());
        return;
    }
    // Out-of-range values are clamped: 1.3 becomes 1 and -0.2 becomes 0. silent skips the type 9
    // message.
    value_ = std::clamp(value, 0.0f, 1.0f);
    PlaceThumb();
    if (!silent) Tell(9);
}

bool TSlider::OnMouseDown(const TPoint& p) {
    // Only a press on the thumb starts a drag and takes the capture.
    if (IsOverThumb(p)) {
        dragState_ = 1;
        if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetCapture(this);
    }
    const TRect& thumb = thumb_->GetRect();
    const bool beforeThumb = horizontal_ ? p.x < thumb.left : p.y < thumb.top;
    // 11 is sent for a press before the thumb's leading edge, and 12 for any other press,
    // including one on the thumb.
    Tell(beforeThumb ? 11 : 12);
    return true;
}

bool TSlider::OnMouseMove(const TPoint& p) {
    ShowThumbImage(dragState_ != 0 || IsOverThumb(p));
    // The capture comes only from a press on the thumb: taken on hover, it would swallow the
    // first move onto a neighbour, which then never learns that the pointer came.
    TWindowManager* manager = TWindowManager::GetInstance();
    // Outside a drag, the capture is let go once the pointer leaves the slider's own bounds.
    if (manager && dragState_ == 0 && !TRect(0, 0, GetWidth(), GetHeight()).Contains(p)) manager->ReleaseCapture(this);
    if (dragState_ == 0) return false;
    const int length = horizontal_ ? GetWidth() : GetHeight();
    // A slider with no length has no place for the pointer to stand for.
    if (length > 0) SetValue(float(horizontal_ ? p.x : p.y) / float(length), false);
    return true;
}

bool TSlider::OnMouseUp(const TPoint& p) {
    if (dragState_ == 0) return false;
    dragState_ = 0;
    // Ending the drag shows the rollover picture only if the pointer is still over the thumb.
    ShowThumbImage(IsOverThumb(p));
    return true;
}

bool TSlider::OnMouseLeave() {
    // During a drag, leaving keeps both the capture and the picture, so the drag goes on outside
    // the slider.
    if (dragState_ == 0) {
        ShowThumbImage(false);
        if (TWindowManager* manager = TWindowManager::GetInstance()) manager->ReleaseCapture(this);
    }
    return true;
}

void TSlider::Draw() {
    TRenderer* renderer = TRenderer::GetInstance();
    const bool began = !renderer->IsIn2d() && renderer->Begin2d();
    DrawRail();
    if (began) renderer->End2d();
}

// The caps stand at the two ends and the middle stretches between them; every piece is centred
// across the slider.
void TSlider::DrawRail() {
    const int length = horizontal_ ? GetWidth() : GetHeight();
    const int across = horizontal_ ? GetHeight() : GetWidth();
    const int startLength = Along(railStart_, horizontal_, scale_);
    const int endLength = Along(railEnd_, horizontal_, scale_);
    auto place = [&](int along, const std::shared_ptr<TTexture>& t) {
        // Centred across: a piece 8 thick on a 20 thick slider starts at 6.
        const int crossAt = (across - Across(t, horizontal_, scale_)) / 2;
        return horizontal_ ? TVec2(float(along), float(crossAt)) : TVec2(float(crossAt), float(along));
    };
    auto drawCap = [&](int along, const std::shared_ptr<TTexture>& t) {
        if (!t) return;
        t->Draw(TDrawSpec(place(along, t), 1.0f, scale_, TDrawSpec::kUseAnchor));
    };
    drawCap(0, railStart_);
    // The end cap stands flush with the far end: length 200 with 10 long caps puts it at 190, and
    // the middle fills 180 from 10.
    drawCap(length - endLength, railEnd_);

    const int middleLength = length - startLength - endLength;
    // The middle is skipped when the caps fill the length, or when its picture has no area to
    // sample.
    if (!railMiddle_ || middleLength <= 0 || railMiddle_->GetWidth() <= 0 || railMiddle_->GetHeight() <= 0) return;
    const TVec2 origin = place(startLength, railMiddle_);
    const float thickness = float(Across(railMiddle_, horizontal_, scale_));
    const TVec2 size = horizontal_ ? TVec2(float(middleLength), thickness) : TVec2(thickness, float(middleLength));
    // The corners are relative to origin, spanning the stretched middle.
    const TVec2 corners[4] = {{0.0f, 0.0f}, {size.x, 0.0f}, {size.x, size.y}, {0.0f, size.y}};
    // Along the stretch the ends sample the middles of the first and last texels: the filter would
    // otherwise blend in the texture's padding beyond them.
    const TTextureData* data = railMiddle_->GetData();
    // The surface sides are kept at least 1, so the divisions below never divide by zero.
    const float surfaceWidth = float(std::max(data->GetSurfaceWidth(), 1));
    const float surfaceHeight = float(std::max(data->GetSurfaceHeight(), 1));
    const float insetU = horizontal_ ? 0.5f : 0.0f, insetV = horizontal_ ? 0.0f : 0.5f;
    const TVec2 uv0(insetU / surfaceWidth, insetV / surfaceHeight);
    // The half texel is inset only along the rail: a 16 wide picture on a 16 wide surface, drawn
    // horizontally, samples u from 0.5/16 to 15.5/16.
    const TVec2 uv1((float(railMiddle_->GetWidth()) - insetU) / surfaceWidth,
                    (float(railMiddle_->GetHeight()) - insetV) / surfaceHeight);
    TScreenVertex quad[4];
    BuildQuadVertices(quad, origin, corners, uv0, uv1, TMat3(), 1.0f, TColor(1.0f, 1.0f, 1.0f, 1.0f));
    // The quad is drawn as two triangles sharing the diagonal from corner 0 to corner 2.
    const TScreenVertex triangles[6] = {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]};
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetTexture(railMiddle_);
    renderer->DrawVertices(int(GpuPrimitive::TriangleList), TVertexSet(TVertexSet::kScreen, triangles, 6));
}
