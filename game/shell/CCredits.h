// The scrolling credits: a window that reads a credits file (see CreditsText), lays it out as two
// columns and full-width headings, and scrolls it upwards in a loop, redrawn every 16 ms. Every
// parameter comes from its style: "time" (ms of one cycle), "intropause" (ms before scrolling
// starts), "columngap", "columnwidth", "font", "fontsize" (also the line height), "fontcolor",
// "headercolor" (of bracketed text) and "file".
//
// On the screen the text is not laid out glyph by glyph every frame: each block is drawn once into
// strips of texture (CreditsStrips) when it is laid out, again only when the window's size
// changes or the display was rebuilt, and a frame draws the strips scrolled.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/TColor.h"
#include "framework/core/TString.h"
#include "framework/graphics/PixelTarget.h"
#include "framework/ui/TWindow.h"
#include "game/shell/CreditsStrips.h"

class TTask;
class TTextGraphic;

class CCredits : public TWindow {
public:
    static constexpr uint32_t kFramePeriod = 16;
    static constexpr int kDefaultFontSize = 16;

    static TWindow* Create() { return new CCredits; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static CCredits* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<CCredits*>(w) : nullptr;
    }

    CCredits();
    ~CCredits() override;

    const char* GetClassName() const override { return "CCredits"; }
    bool IsKindOf(TWindowCreateFunc key) const override { return key == GetCreateFunction() || TWindow::IsKindOf(key); }
    // Reads the style and the file, lays the text out and starts the 16 ms redraw.
    void Init(TWindowStyle& style) override;
    void Draw() override;
    // Asks for the next frame.
    bool OnTimer() override;

    // The scroll offset in pixels at that time, counted from the first frame drawn.
    int ScrollOffsetAt(uint32_t elapsed) const;
    // Draws the three blocks at the scroll of that time: on the screen (none for target) through
    // the strips, else the text itself into target's pixels.
    void DrawAt(uint32_t elapsed, const std::shared_ptr<PixelTarget>& target);
    // The text itself, glyph by glyph, at the scroll of that time: what the strips show.
    void DrawTextAt(uint32_t elapsed, const std::shared_ptr<PixelTarget>& target);
    // The blocks' strips for the window's present size, made now when they are missing; false
    // when they cannot be made (the text is then drawn line by line).
    bool PrepareStrips();
    // Makes the strips again before the next frame (the display was rebuilt).
    void InvalidateStrips() { stripsFor_ = TPoint{-1, -1}; }
    TTask* GetRestoreListener() const { return restoreListener_.get(); }
    const CreditsStrips& GetStrips(int block) const { return strips_[block]; }
    // How often the strips were made.
    int GetStripBuilds() const { return stripBuilds_; }

    int GetScrollSpan() const { return span_; }
    int GetFontSize() const { return fontSize_; }
    const TTextGraphic* GetLeftColumn() const { return left_.get(); }
    const TTextGraphic* GetRightColumn() const { return right_.get(); }
    const TTextGraphic* GetFullWidth() const { return full_.get(); }

private:
    struct TextDeleter {
        void operator()(TTextGraphic* text) const;
    };
    using Text = std::unique_ptr<TTextGraphic, TextDeleter>;

    // The three blocks and where each stands in the window.
    struct Placed {
        TTextGraphic* text;
        TRect at;
    };
    void PlaceBlocks(Placed out[3]) const;
    void DrawStripsAt(uint32_t elapsed);

    Text left_, right_, full_;
    CreditsStrips strips_[3];
    TPoint stripsFor_{-1, -1};
    bool stripsReady_ = false;
    int stripBuilds_ = 0;
    std::unique_ptr<TTask> restoreListener_;
    int cycle_ = 0;
    int introPause_ = 0;
    int columnGap_ = 0;
    int columnWidth_ = 0;
    int fontSize_ = kDefaultFontSize;
    int span_ = 0;
    uint32_t startTime_ = 0;
    bool started_ = false;
};
