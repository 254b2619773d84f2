// Shared pieces of the window tests: a host whose state the test sets, windows that write what
// happens to them into a journal, and a fixture with a window manager, a root screen of
// 800 x 600 and a renderer on the scripted device, with time on a fake clock.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/core/PlatformTime.h"
#include "framework/core/TTaskList.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/script/TMessage.h"
#include "framework/ui/TMessageListener.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TScreen.h"
#include "framework/ui/TWindowManager.h"
#include "platform/gpu/FakeGpuDevice.h"
#include "platform/os/Clock.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

class FakeWindowHost final : public WindowManagerHost {
public:
    // The fields are the host state that each test sets directly; the overrides below only report
    // them.
    bool active = true, fullScreen = false, flipDone = true, pqHost = false;
    std::vector<int> quits;
    // Atomic, so a wake requested from any thread is counted without a data race.
    std::atomic<int> wakes{0};
    // Null unless a fixture supplies a task list, as ScriptedWindowTest does.
    TTaskList* mainTasks = nullptr;

    uint32_t GetTime() override { return GetPlatformTime(); }
    bool IsActive() override { return active; }
    bool IsFullScreen() override { return fullScreen; }
    bool IsFlipDone() override { return flipDone; }
    bool IsPqHost() override { return pqHost; }
    void PostQuit(int code) override { quits.push_back(code); }
    void WakeMainLoop() override { ++wakes; }
    TTaskList* GetMainTasks() override { return mainTasks; }
};

// What the recording windows saw, one line each: "name what", with points as "x,y".
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
    // Only whole lines match, so a test names the window and the event exactly.
    bool Has(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    void Clear() { lines.clear(); }
};

// Formats a point as "x,y", the form the journal lines use.
inline std::string At(const TPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// A window of class Base that notes every handler call. `takes` names the handlers that report
// the event handled: "down", "button", "up", "move", "hover", "leave", "char", "key", "keyup",
// "message".
template <typename Base>
class Recorder : public Base {
public:
    // Any further arguments are forwarded to Base's constructor; the name is set once Base is
    // built.
    template <typename... Args>
    Recorder(Journal& journal, const std::string& name, Args&&... args)
        : Base(std::forward<Args>(args)...), journal_(journal) {
        this->SetWindowName(name.c_str());
    }
    // Logs "name deleted", so tests see when the manager actually frees a window.
    ~Recorder() override { journal_.Add(Name() + " deleted"); }

    // A handler named here reports the event as handled. Otherwise most handlers report it
    // unhandled, while hover, char and message defer to Base.
    std::set<std::string> takes;
    // OnMouseLeave releases the window's capture.
    bool releaseOnLeave = false;
    // When set, supplies OnTimer's result; without it the timer reports false.
    std::function<bool()> onTimer;
    std::function<void()> onDraw;
    // Runs after the message was noted, before it is answered.
    std::function<void(TMessage*)> onMessage;

    bool OnMouseDown(const TPoint& p) override { return Note("down " + At(p), "down"); }
    bool OnMouseButton(const TPoint& p, uint32_t code) override {
        return Note("button " + std::to_string(code) + " " + At(p), "button");
    }
    bool OnMouseUp(const TPoint& p) override { return Note("up " + At(p), "up"); }
    bool OnMouseMove(const TPoint& p) override { return Note("move " + At(p), "move"); }
    bool OnMouseHover(const TPoint& p) override {
        journal_.Add(Name() + " hover " + At(p));
        // Hover defers to Base when not taken, unlike down, up and move, which then simply return
        // false.
        return takes.count("hover") ? true : Base::OnMouseHover(p);
    }
    bool OnMouseLeave() override {
        if (releaseOnLeave) TWindowManager::GetInstance()->ReleaseCapture(this);
        return Note("leave", "leave");
    }
    bool OnChar(uint8_t ch) override {
        journal_.Add(Name() + " char " + std::to_string(ch));
        return takes.count("char") ? true : Base::OnChar(ch);
    }
    bool OnKeyDown(uint8_t key, uint32_t modifiers) override {
        return Note("key " + std::to_string(key) + " " + std::to_string(modifiers), "key");
    }
    bool OnKeyUp(uint8_t key) override { return Note("keyup " + std::to_string(key), "keyup"); }
    bool OnMessage(TMessage* msg) override {
        journal_.Add(Name() + " message " + std::to_string(msg->type) + " " + msg->name.CStr());
        if (onMessage) onMessage(msg);
        return takes.count("message") ? true : Base::OnMessage(msg);
    }
    void OnSetFocus(TWindow* previous) override {
        journal_.Add(Name() + " focus");
        Base::OnSetFocus(previous);
    }
    // The pop is only noted; Base's OnModalPopped is not called.
    void OnModalPopped() override { journal_.Add(Name() + " popped"); }
    bool OnTimer() override {
        journal_.Add(Name() + " timer");
        return onTimer ? onTimer() : false;
    }
    // Nothing is drawn unless a test supplies onDraw; Base's Draw is not called.
    void Draw() override {
        if (onDraw) onDraw();
    }

private:
    std::string Name() const { return this->GetName().CStr(); }
    // Logs "name what" and reports whether the handler is listed in takes.
    bool Note(const std::string& what, const char* handler) {
        journal_.Add(Name() + " " + what);
        return takes.count(handler) != 0;
    }

    Journal& journal_;
};

using Win = Recorder<TWindow>;
using Modal = Recorder<TModalWindow>;

// Notes every message that reaches the manager without a target, and takes none.
class MessageTap final : public TMessageListener {
public:
    explicit MessageTap(std::vector<std::string>& seen) : seen_(seen) {}
    // Returning false leaves every message to the other listeners.
    bool OnMessage(TMessage* msg) override {
        seen_.push_back(std::to_string(msg->type) + " " + msg->name.CStr());
        return false;
    }

private:
    std::vector<std::string>& seen_;
};

// Builds a platform event; the fields not given are 0.
inline TPlatformEvent Event(uint32_t type, int32_t x = 0, int32_t y = 0, uint32_t data = 0, uint32_t data2 = 0) {
    TPlatformEvent ev;
    ev.type = type;
    ev.x = x;
    ev.y = y;
    ev.data = data;
    ev.data2 = data2;
    return ev;
}

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The raw pointers are taken before ownership moves into the renderer, so tests can still
        // reach the fake device and display host.
        auto d = std::make_unique<FakeGpuDevice>();
        device = d.get();
        auto h = std::make_unique<FakeDisplayHost>();
        displayHost = h.get();
        renderer = TRenderer::CreateInstance(std::move(d), std::move(h));
        renderer->GetDisplay().SetDisplay(800, 600, false, false, false, false);
        // The display and game area are both 800 x 600, matching the root screen made below.
        renderer->GetDisplay().ClipToGameArea(800, 600);
        ASSERT_TRUE(device->HasDisplay());
        auto wh = std::make_unique<FakeWindowHost>();
        host = wh.get();
        manager = std::make_unique<TWindowManager>(std::move(wh));
        // The tap is added before the root screen is made, so every untargeted message from then
        // on lands in untargeted.
        manager->AddMessageListener(new MessageTap(untargeted));
        manager->MakeRootScreen(800, 600);
        root = manager->GetScreen();
    }
    void TearDown() override {
        // The manager, and with it every window, goes before the renderer instance the windows
        // were built beside.
        manager.reset();
        TRenderer::DestroyInstance();
    }

    // Makes a window under parent at x, y with size w x h.
    template <typename W = Win>
    W* Add(TWindow* parent, const std::string& name, int x, int y, int w, int h) {
        // The window is added first, then given its position and size.
        W* window = new W(journal, name);
        parent->AddChild(window, false);
        window->SetPosition(x, y);
        window->SetSize(w, h);
        return window;
    }
    // Position and size are set before PushModal, so the dialog is pushed already laid out.
    Modal* PushDialog(const std::string& name, int x, int y, int w, int h) {
        Modal* dialog = new Modal(journal, name);
        dialog->SetPosition(x, y);
        dialog->SetSize(w, h);
        manager->PushModal(dialog);
        return dialog;
    }
    void Send(const TPlatformEvent& ev) { manager->HandleEvent(ev); }
    // A tick event, the one the manager deals with in its periodic pass.
    void Tick() { Send(Event(kEventTick)); }

    LogCapture log;
    // The fake clock starts at 10000 and moves only when a test advances it.
    os::FakeClock clock{10000};
    Journal journal;
    std::vector<std::string> untargeted;
    FakeGpuDevice* device = nullptr;
    FakeDisplayHost* displayHost = nullptr;
    TRenderer* renderer = nullptr;
    FakeWindowHost* host = nullptr;
    std::unique_ptr<TWindowManager> manager;
    TWindow* root = nullptr;
};
