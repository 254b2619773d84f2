// What the end-to-end scenarios drive the shipped game with, on top of the game run: when the top
// screen came, pictures of the screen read back from the display, typing, dragging, and the
// profile and log the run leaves behind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/TPrefs.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/ui/TButton.h"
#include "framework/ui/TText.h"
#include "framework/ui/TTextEdit.h"
#include "tests/game/app/GameRunSupport.h"
#include "tests/game/app/Scenario.h"

const std::filesystem::path kShippedGameAssets = PROJECT_SOURCE_DIR "/assets";

class GameDriver {
public:
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;
    // Frames come every 200 ms of game time while the window has no focus: a screen that stood
    // this long has been drawn.
    static constexpr uint32_t kSettleTime = 650;
    // The player list's buttons.
    static constexpr int kListedPlayers = 10;

    struct Shot {
        std::string screen;
        std::vector<uint32_t> pixels;
    };

    explicit GameDriver(GameRun& run) : run_(run) {
        run_.extraArguments = {"--multiple"};
        run_.onWait = [this] {
            const std::string top = GameRun::TopName();
            if (top != top_) {
                top_ = top;
                since_ = run_.Now();
                // Between two screens there may be none for a moment.
                if (!top.empty() && (screens.empty() || screens.back() != top)) screens.push_back(top);
            }
            TypeWhenDue();
            scenario.Advance();
        };
    }

    // The named screen is on top and has been drawn.
    bool Settled(const std::string& screen) const { return top_ == screen && run_.Now() - since_ >= kSettleTime; }

    static TWindow* Find(const char* name) {
        TWindowManager* windows = TWindowManager::GetInstance();
        TWindow* top = windows ? windows->GetTopModal() : nullptr;
        return top ? top->FindChild(name) : nullptr;
    }
    static std::string TextOf(const char* name) {
        const TText* text = TText::Cast(Find(name));
        return text ? text->GetText().CStr() : "";
    }

    // The picture on the screen now, read back from the display's back buffer.
    void TakeShot() {
        Shot shot{top_, ReadPicture()};
        if (!shot.pixels.empty()) shots.push_back(std::move(shot));
    }
    // The top screen, which covers the ones under it, drawn at once without waiting for the next
    // frame, and the area of it read back.
    std::vector<uint32_t> DrawAndReadArea(GpuRect area) const {
        DrawTopNow();
        return ReadArea(area);
    }
    // The top screen drawn into the back buffer at once, also while drawing is suspended.
    static void DrawTopNow() {
        TRenderer* renderer = TRenderer::GetExisting();
        TWindowManager* windows = TWindowManager::GetInstance();
        TWindow* top = windows ? windows->GetTopModal() : nullptr;
        if (renderer && top && renderer->BeginDraw(false)) {
            top->DrawTree();
            renderer->EndDraw(false);
        }
    }
    // Frames the game drew so far.
    static uint64_t FramesDrawn() {
        const TWindowManager* windows = TWindowManager::GetInstance();
        return windows ? windows->GetFramesDrawn() : 0;
    }
    // A step's condition, asked at every wait from then on: it holds once no frame was drawn for
    // the settle time, when whatever opens a screen (a fade, the results counting their lines up)
    // is over.
    std::function<bool()> NoFrameForAWhile() const {
        struct Watch {
            bool started = false;
            uint64_t frames = 0;
            uint32_t since = 0;
        };
        auto watch = std::make_shared<Watch>();
        return [this, watch] {
            if (!watch->started || FramesDrawn() != watch->frames) *watch = {true, FramesDrawn(), run_.Now()};
            return run_.Now() - watch->since >= kSettleTime;
        };
    }
    // Whether the frame drawn last shows what the screen would show if drawn now: the back buffer
    // (which keeps the last frame) against the whole modal stack drawn into it afresh. False when
    // the picture changed and no frame shows it. Only asked while no frame is pending.
    bool LastFrameIsCurrent() const {
        TWindowManager* windows = TWindowManager::GetInstance();
        if (!windows) return true;
        const std::vector<uint32_t> shown = ReadPicture();
        windows->DrawPicture();
        return ReadPicture() == shown;
    }
    // The back buffer's 800 x 600 pixels (0xAARRGGBB, row by row); empty without a display.
    std::vector<uint32_t> ReadPicture() const { return ReadArea(GpuRect{0, 0, kScreenWidth, kScreenHeight}); }
    // The pixels of an area of the back buffer, row by row.
    std::vector<uint32_t> ReadArea(GpuRect area) const {
        std::vector<uint32_t> pixels(size_t(area.Width()) * size_t(area.Height()), 0);
        TRenderer* renderer = TRenderer::GetExisting();
        if (!renderer) {
            ADD_FAILURE() << "no display to read " << top_ << " from";
            return {};
        }
        GpuDevice& device = renderer->GetDisplay().GetDevice();
        EXPECT_EQ(device.ReadPixels(device.BackBuffer(), area, pixels.data()), GpuResult::Ok) << top_;
        return pixels;
    }
    // Every picture shows more than one colour, and each differs from the one before it.
    void ExpectShotsDistinct() const {
        for (size_t i = 0; i < shots.size(); ++i) {
            const std::vector<uint32_t>& pixels = shots[i].pixels;
            const bool flat = std::all_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p == pixels[0]; });
            EXPECT_FALSE(flat) << shots[i].screen << " is one flat colour";
            if (i > 0) {
                EXPECT_NE(pixels, shots[i - 1].pixels) << shots[i].screen << " looks like " << shots[i - 1].screen;
            }
        }
    }

    void Type(const std::string& text) {
        for (char c : text) {
            platform::NativeEvent event = platform::NativeEvent::Of(platform::NativeEventType::Character);
            event.key = uint8_t(c);
            run_.events.Push(event);
        }
    }
    // Types the text a character every `interval` ms of game time, the first at once, as a
    // player types; the characters come while the run goes on.
    void TypeSpaced(const std::string& text, uint32_t interval) {
        spaced_ = text;
        spacedInterval_ = interval;
        nextSpaced_ = run_.Now();
    }
    // Until a key's interval after the last one: the pump has handed it on by then.
    bool TypingSpaced() const { return !spaced_.empty() || run_.Now() < nextSpaced_; }
    // What the named text field of the top modal shows, cursor mark left out.
    static std::string ShownIn(const char* name) {
        const TTextEdit* field = TTextEdit::Cast(Find(name));
        std::string shown = field ? field->GetShownText().CStr() : "";
        const std::string cursor = "<cursor>";
        if (const size_t at = shown.find(cursor); at != std::string::npos) shown.erase(at, cursor.size());
        return shown;
    }

    // Presses at `from` (in the game's picture), moves to `to` and lets go there.
    void Drag(TPoint from, TPoint to) {
        const std::pair<platform::NativeEventType, TPoint> steps[] = {{platform::NativeEventType::MouseMove, from},
                                                                        {platform::NativeEventType::MouseDown, from},
                                                                        {platform::NativeEventType::MouseMove, to},
                                                                        {platform::NativeEventType::MouseUp, to}};
        for (const auto& [type, point] : steps) {
            const TPoint at = GameRun::ToWindow(point);
            platform::NativeEvent event = platform::NativeEvent::Of(type);
            event.x = at.x;
            event.y = at.y;
            run_.events.Push(event);
        }
    }

    // A key pressed and let go; the key is a Windows virtual-key code.
    void Key(uint32_t virtualKey) {
        for (platform::NativeEventType type : {platform::NativeEventType::KeyDown, platform::NativeEventType::KeyUp}) {
            platform::NativeEvent event = platform::NativeEvent::Of(type);
            event.key = virtualKey;
            run_.events.Push(event);
        }
    }
    // One event of the left mouse button (or a move) at a point of the game's picture.
    void Mouse(platform::NativeEventType type, TPoint at) {
        const TPoint window = GameRun::ToWindow(at);
        platform::NativeEvent event = platform::NativeEvent::Of(type);
        event.button = platform::MouseButton::Left;
        event.x = window.x;
        event.y = window.y;
        run_.events.Push(event);
    }
    void ClickAt(TPoint at) {
        for (platform::NativeEventType type : {platform::NativeEventType::MouseMove, platform::NativeEventType::MouseDown,
                                               platform::NativeEventType::MouseUp})
            Mouse(type, at);
    }
    // The named window of the top modal is there and shown.
    static bool Shown(const char* name) {
        const TWindow* window = Find(name);
        return window && window->IsVisible();
    }

    // Players who played before, in a window, named in order; `current` is the one playing.
    static void SeedPlayers(const std::vector<std::string>& names, int current) {
        TPrefs prefs(true);
        for (size_t user = 0; user < names.size(); ++user) prefs.SetString("name", names[user].c_str(), int(user), true);
        prefs.SetInt("curuser", current, -1, true);
        prefs.SetInt("fullscreen", 0, -1, true);
    }
    // The named button of the top modal is checked.
    static bool Checked(const char* name) {
        const TButton* button = TButton::Cast(Find(name));
        return button && button->IsChecked();
    }
    // The names the player list shows, in its order.
    static std::vector<std::string> ListedPlayers() {
        std::vector<std::string> names;
        for (int i = 0; i < kListedPlayers; ++i) {
            const std::string name = "button" + std::to_string(i);
            const TButton* button = Shown(name.c_str()) ? TButton::Cast(Find(name.c_str())) : nullptr;
            if (button) names.push_back(button->GetLabel().CStr());
        }
        return names;
    }

    // A preference as the run left it.
    static std::string Stored(const char* key, int user) {
        TPrefs prefs(false);
        TString value;
        prefs.GetString(value, key, "<none>", user);
        return value.CStr();
    }

    // The run ended by itself, every step was taken and the log holds no script error.
    void ExpectCleanEnd(int code) const {
        EXPECT_EQ(code, 0);
        EXPECT_FALSE(run_.TimedOut()) << "still running after " << run_.timeLimit << " ms at step \""
                                      << scenario.Pending() << "\" on " << top_;
        EXPECT_EQ(scenario.Pending(), "");
        const std::string log = run_.Log();
        EXPECT_NE(log.find("SessionData, "), std::string::npos) << log;
        EXPECT_EQ(log.find("Lua error"), std::string::npos) << log;
    }

    Scenario scenario;
    std::vector<std::string> screens;
    std::vector<Shot> shots;

private:
    void TypeWhenDue() {
        if (spaced_.empty() || run_.Now() < nextSpaced_) return;
        Type(spaced_.substr(0, 1));
        spaced_.erase(0, 1);
        nextSpaced_ = run_.Now() + spacedInterval_;
    }

    GameRun& run_;
    std::string top_;
    uint32_t since_ = 0;
    std::string spaced_;
    uint32_t spacedInterval_ = 0;
    uint32_t nextSpaced_ = 0;
};
