/*
 * Get looks a texture up by its combined key in the asset manager, else registers a new one before
 * loading it and removes it again when the description or the image fails. Load finds and parses
 * the description into frames and a script; LoadImage loads the one image all frames are cut from.
 * Drawing turns the current frame into a draw spec: its registration point as anchor, mirrored
 * about the frame's size, its transform multiplied onto the matrix, its rectangle of the image as
 * source and its alpha multiplied in, then hands it to the plain texture draw.
 */
#include "framework/graphics/TAnimatedTexture.h"

#include <algorithm>
#include <cstdint>

#include "framework/core/FileNames.h"
#include "framework/core/TAssetManager.h"
#include "framework/graphics/TRenderer.h"

namespace {

// The name up to and including its last "/" or "\", "" when it has neither.
TString FolderOf(const TString& name) {
    // FindChar gives a negative index when absent; max keeps the later separator, so "a/b\c.xml"
    // gives "a/b\".
    const int slash = std::max(name.FindChar('/', TString::kBackwards), name.FindChar('\\', TString::kBackwards));
    return slash < 0 ? TString() : name.Substring(0, unsigned(slash) + 1);
}

// Frame numbers come from files: sums stop at the ends of the integer range.
int32_t Add(int32_t a, int32_t b) {
    // Clamped rather than wrapped: INT32_MAX + 1 gives INT32_MAX.
    return int32_t(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN, INT32_MAX));
}

}  // namespace

std::shared_ptr<TAnimatedTexture> TAnimatedTexture::Get(const TString& name, const TString& image, const TString& mask) {
    const TString key = name + ":" + image + ":" + mask;
    TAssetManager* assets = TAssetManager::GetInstance();
    if (assets) {
        // An asset under the key that is not an animated texture is not returned.
        if (auto live = AssetCast<TAnimatedTexture>(assets->FindAsset(key).get())) return live;
    }
    auto texture = std::make_shared<TAnimatedTexture>(name);
    // Registered before loading and taken out again below when either load fails.
    if (assets) assets->AddAsset(key, texture);
    if (texture->Load(image, mask) && texture->LoadImage()) return texture;
    if (assets) assets->RemoveAsset(key);
    return nullptr;
}

bool TAnimatedTexture::Load(const TString& imageOverride, const TString& maskOverride) {
    TString fileName = descriptionName_;
    // "walk" tries walk, then walk.xml, then walk.anm.
    if (!FileExists(fileName)) {
        if (FileExists(fileName + ".xml")) fileName += ".xml";
        else if (FileExists(fileName + ".anm")) fileName += ".anm";
        else return false;
    }
    // Reset before reading, so a failed read leaves no old frames and the texture stays hidden
    // until a frame is set.
    description_ = AnimationDescription();
    currentFrame_ = -1;
    bool loaded = false;
    // The suffix is searched anywhere in the name, and ".xml" is checked first.
    if (fileName.Find(".xml") >= 0) loaded = ReadAnimationXml(fileName, description_);
    else if (fileName.Find(".anm") >= 0) loaded = ReadAnimationBinary(fileName, description_);
    if (!loaded) return false;
    folder_ = FolderOf(descriptionName_);
    if (!imageOverride.IsEmpty()) description_.imageFile = imageOverride;
    if (!maskOverride.IsEmpty()) description_.maskFile = maskOverride;
    return true;
}

bool TAnimatedTexture::LoadImage() {
    TTextureData* data = GetData();
    if (!data) return false;
    // The frames are cut from one image, whose transparent parts must stay transparent.
    data->SetOptions(TTextureData::kAlpha);
    const TString& image = description_.imageFile;
    const TString& mask = description_.maskFile;
    // Beside the description first, then as named; an empty mask passes null.
    if (mask.IsEmpty()) return data->Load(folder_ + image, nullptr) || data->Load(image, nullptr);
    return data->Load(folder_ + image, (folder_ + mask).CStr()) || data->Load(image, mask.CStr());
}

void TAnimatedTexture::SetCurrentFrame(int frame) {
    if (frame >= -1 && frame < GetFrameCount()) currentFrame_ = frame;
}

const AnimationFrame* TAnimatedTexture::GetFrame(int frame) const {
    if (frame < 0 || frame >= GetFrameCount()) return nullptr;
    return &description_.frames[size_t(frame)];
}

TPoint TAnimatedTexture::GetRegistration(int frame) const {
    const AnimationFrame* f = GetFrame(frame);
    return f ? TPoint{f->registrationX, f->registrationY} : TPoint{};
}

int TAnimatedTexture::GetWidth() const {
    const AnimationFrame* frame = GetFrame(currentFrame_);
    return frame ? frame->width : 0;
}

int TAnimatedTexture::GetHeight() const {
    const AnimationFrame* frame = GetFrame(currentFrame_);
    return frame ? frame->height : 0;
}

void TAnimatedTexture::Draw(const TDrawSpec& spec) {
    const AnimationFrame* frame = GetFrame(currentFrame_);
    if (!frame) return;
    TDrawSpec s = spec;
    // Only when the caller gives no anchor of its own.
    if (!(s.flags & TDrawSpec::kUseAnchor)) {
        s.flags |= TDrawSpec::kUseAnchor;
        s.anchor = TVec2(float(frame->registrationX), float(frame->registrationY));
        // A mirrored frame turns about its own origin.
        if (s.flags & TDrawSpec::kMirrorHorizontally) s.anchor.x = float(int64_t(frame->width) - frame->registrationX);
        if (s.flags & TDrawSpec::kMirrorVertically) s.anchor.y = float(int64_t(frame->height) - frame->registrationY);
    }
    if (frame->HasTransform()) {
        const float* t = frame->transform;
        // The frame's transform multiplies the caller's matrix from the left.
        s.matrix = TMat3(t[0], t[1], 0.0f, t[2], t[3], 0.0f, t[4], t[5], 1.0f) * s.matrix;
    }
    // A frame of width 0 leaves the caller's source as it is.
    if (frame->width != 0) {
        const TRect whole(frame->x, frame->y, Add(frame->x, frame->width), Add(frame->y, frame->height));
        if (!(s.flags & TDrawSpec::kUseSource)) {
            s.flags |= TDrawSpec::kUseSource;
            s.source = whole;
        } else {
            // The caller's rectangle counts from the frame's corner and is cut to the frame.
            TRect part(Add(s.source.left, frame->x), Add(s.source.top, frame->y), Add(s.source.right, frame->x),
                       Add(s.source.bottom, frame->y));
            part.left = std::max(part.left, whole.left);
            part.top = std::max(part.top, whole.top);
            // Right and bottom never fall below left and top, so the rectangle never has a
            // negative size.
            part.right = std::max(std::min(part.right, whole.right), part.left);
            part.bottom = std::max(std::min(part.bottom, whole.bottom), part.top);
            s.source = part;
        }
    }
    // Taken from the caller's spec, so the frame's opacity scales it and never compounds.
    s.alpha = spec.alpha * frame->alpha;
    TTexture::Draw(s);
}

void TAnimatedTexture::DrawAt(float x, float y, float alpha, float scale, float rotation, uint32_t flags) {
    TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
    spec.matrix.Rotate(rotation);
    Draw(spec);
}
