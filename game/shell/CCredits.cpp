#include "game/shell/CCredits.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/PlatformTime.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TTask.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTextGraphic.h"
#include "framework/graphics/TTextPicture.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowStyle.h"
#include "game/shell/CreditsText.h"

namespace {

// Credits are a page or two; a file far beyond that is not read past this.
constexpr unsigned kMaxFileSize = 1u << 20;

std::string ReadWholeFile(const TString& name) {
    std::string bytes;
    TFile* file = FileOpen(name.CStr(), 0);
    if (!file) {
        DebugLog("Credits: cannot open \"%s\"", name.CStr());
        return bytes;
    }
    char buffer[4096];
    while (bytes.size() < kMaxFileSize) {
        const unsigned read = FileRead(file, buffer, sizeof buffer);
        if (read == 0) break;
        bytes.append(buffer, read);
    }
    if (bytes.size() > kMaxFileSize) {
        DebugLog("Credits: \"%s\" is read only up to %u bytes", name.CStr(), kMaxFileSize);
        bytes.resize(kMaxFileSize);
    }
    FileClose(file);
    return bytes;
}

int IntFromStyle(double value) {
    if (!(std::fabs(value) < 1e9)) return 0;
    return int(value);
}

// A rebuilt display has blank textures: the strips are made again.
class StripsRestoreListener final : public TTask {
public:
    explicit StripsRestoreListener(CCredits& credits) : credits_(credits) {}
    bool DoTask() override {
        credits_.InvalidateStrips();
        return true;
    }

private:
    CCredits& credits_;
};

}  // namespace

void CCredits::TextDeleter::operator()(TTextGraphic* text) const { TTextGraphic::Delete(text); }

CCredits::CCredits() : restoreListener_(std::make_unique<StripsRestoreListener>(*this)) {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->AddRestoreListener(restoreListener_.get());
}

CCredits::~CCredits() {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->RemoveRestoreListener(restoreListener_.get());
}

void CCredits::Init(TWindowStyle& style) {
    TWindow::Init(style);
    cycle_ = IntFromStyle(style.GetNumber("time", 0));
    introPause_ = IntFromStyle(style.GetNumber("intropause", 0));
    columnGap_ = IntFromStyle(style.GetNumber("columngap", 0));
    columnWidth_ = IntFromStyle(style.GetNumber("columnwidth", 0));
    const TString font = style.GetString("font", "");
    fontSize_ = IntFromStyle(style.GetNumber("fontsize", kDefaultFontSize));
    const TColor white(1.0f, 1.0f, 1.0f, 1.0f);
    const TColor colour = style.GetColor("fontcolor", white);
    const TString headerColor = CreditsText::HeaderColor(style.GetColor("headercolor", white));
    const TString file = style.GetString("file", "");
    // Both divide: a cycle of no length cannot scroll, and lines need a height.
    if (cycle_ <= 0) DebugLog("Credits: \"time\" is %d: the credits stand still", cycle_);
    if (fontSize_ <= 0) {
        DebugLog("Credits: \"fontsize\" is %d: size %d is used", fontSize_, kDefaultFontSize);
        fontSize_ = kDefaultFontSize;
    }

    CreditsText credits = CreditsText::Parse(file.IsEmpty() ? std::string() : ReadWholeFile(file), headerColor);
    // A window's height of empty lines first: the credits come in from below the bottom edge.
    credits.PadFront(GetHeight() / fontSize_);

    const int height = GetHeight();
    const int width = columnWidth_ > 0 ? columnWidth_ : 0;
    left_.reset(TTextGraphic::Create(credits.left, width, height, TTextGraphic::kHAlignCenter, font, fontSize_, colour));
    right_.reset(TTextGraphic::Create(credits.right, width, height, TTextGraphic::kHAlignCenter, font, fontSize_, colour));
    full_.reset(TTextGraphic::Create(credits.full, columnGap_ + 2 * width, height, TTextGraphic::kHAlignCenter, font,
                                     fontSize_, colour));
    // One cycle carries the left column, its leading window of empty lines included, from the
    // bottom edge to past the top.
    span_ = left_ ? left_->GetTotalHeight() : 0;
    started_ = false;
    // Drawn into strips now, while no frame is being drawn.
    InvalidateStrips();
    PrepareStrips();
    StartWindowAnimation(kFramePeriod, true, true, false);
}

bool CCredits::OnTimer() {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
    return true;
}

int CCredits::ScrollOffsetAt(uint32_t elapsed) const {
    if (cycle_ <= 0 || span_ <= 0) return 0;
    const int64_t running = int64_t(elapsed) - introPause_;
    if (running <= 0) return 0;
    const int64_t phase = running % cycle_;
    return int(phase * span_ / cycle_);
}

void CCredits::Draw() {
    const uint32_t now = GetPlatformTime();
    if (!started_) {
        started_ = true;
        startTime_ = now;
    }
    TRenderer* renderer = TRenderer::GetExisting();
    if (!renderer) return;
    TRect screen;
    GetScreenRect(&screen);
    renderer->PushClipRect(screen);
    const bool began = !renderer->IsIn2d() && renderer->Begin2d();
    DrawAt(now - startTime_, nullptr);
    if (began) renderer->End2d();
    renderer->PopClipRect();
}

void CCredits::PlaceBlocks(Placed out[3]) const {
    const int w = GetWidth(), h = GetHeight(), g = columnGap_, f = fontSize_;
    out[0] = {left_.get(), TRect(g, -f, w / 2 - g / 2, h + 2 * f)};
    out[1] = {right_.get(), TRect(w / 2 + g / 2, -f, w - g, h + 2 * f)};
    out[2] = {full_.get(), TRect(g, -f, w - g, h + 2 * f)};
}

void CCredits::DrawAt(uint32_t elapsed, const std::shared_ptr<PixelTarget>& target) {
    if (!target && PrepareStrips()) {
        DrawStripsAt(elapsed);
        return;
    }
    DrawTextAt(elapsed, target);
}

void CCredits::DrawTextAt(uint32_t elapsed, const std::shared_ptr<PixelTarget>& target) {
    const float line = float(ScrollOffsetAt(elapsed)) / float(fontSize_);
    Placed blocks[3];
    PlaceBlocks(blocks);
    for (const Placed& block : blocks) {
        if (!block.text) continue;
        block.text->SetFirstLine(line);
        block.text->Draw(block.at, 1.0f, 0, target);
    }
}

bool CCredits::PrepareStrips() {
    TRenderer* renderer = TRenderer::GetExisting();
    if (!renderer) return false;
    // A game shown scaled inside a host's window draws its text at the scaled size, which a
    // picture of the text made at its own size cannot match.
    float hostScale = 1.0f;
    if (TPlatform* platform = TPlatform::GetInstance();
        platform && platform->GetDisplayScale(&hostScale) && hostScale != 1.0f)
        return false;
    const TPoint size{GetWidth(), GetHeight()};
    if (size == stripsFor_) return stripsReady_;
    stripsFor_ = size;
    ++stripBuilds_;
    const int maxSide = TTextPicture::MaxSide();
    Placed blocks[3];
    PlaceBlocks(blocks);
    stripsReady_ = true;
    for (int i = 0; i < 3; ++i) {
        strips_[i].Clear();
        if (!blocks[i].text) continue;
        // Of a block's columns only those the window shows are kept.
        const TRect& at = blocks[i].at;
        if (!strips_[i].Build(*blocks[i].text, -at.left, size.x - at.left, maxSide)) stripsReady_ = false;
    }
    if (!stripsReady_) {
        for (CreditsStrips& strips : strips_) strips.Clear();
    }
    return stripsReady_;
}

void CCredits::DrawStripsAt(uint32_t elapsed) {
    // The scroll exactly as the text itself takes it: the first line, and the fraction of a line
    // it stands above the place's top.
    const float line = float(ScrollOffsetAt(elapsed)) / float(fontSize_);
    const int first = line > 0.0f ? int(line) : 0;
    Placed blocks[3];
    PlaceBlocks(blocks);
    for (int i = 0; i < 3; ++i) {
        const TTextGraphic* text = blocks[i].text;
        if (!text || first >= text->GetLineCount()) continue;
        long long above = 0;
        for (int j = 0; j < first; ++j) above += text->GetLine(j).height;
        const float y =
            text->GetVerticalOffset() + float(text->GetVerticalOrigin()) - float(fontSize_) * (line - float(first));
        const long long shift = above - blocks[i].at.top - std::lround(y);
        strips_[i].Draw(blocks[i].at.left, int(std::clamp<long long>(shift, INT_MIN, INT_MAX)), GetHeight());
    }
}
