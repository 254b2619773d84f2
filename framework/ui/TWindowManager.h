// The one owner of the window tree's runtime state: the modal stack with the root screen at its
// bottom, the mouse captures, the hover and focus windows, the message queue and its listeners,
// the windows waiting to be deleted, and the pacing of frames. The game's main loop hands it
// every platform event; every message posted anywhere is delivered from here.
//
// Ownership: windows are raw pointers. The manager deletes the windows it is asked to close (at
// the start of the next event, never inside the handler that closed them), and the messages
// posted to it once they are delivered or nobody takes them.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "framework/core/TPlatformEvent.h"
#include "framework/core/TString.h"
#include "framework/core/WindowSystem.h"
#include "framework/script/LuaBinding.h"
#include "framework/ui/TWindow.h"
#include "framework/ui/WindowManagerHost.h"

class TLuaFunction;
class TMessage;
class TMessageListener;
class TWindowHoverHook;
class TWindowScript;

class TWindowManager final : public WindowSystem {
public:
    // Frames come at most this often, and in the background this often.
    static constexpr uint32_t kFrameInterval = 12;
    static constexpr uint32_t kBackgroundFrameInterval = 200;

    // The window manager of the run (the platform's); null when there is none.
    static TWindowManager* GetInstance();

    explicit TWindowManager(std::unique_ptr<WindowManagerHost> host);
    // Pops every modal window and deletes the closed windows and the queued messages.
    ~TWindowManager() override;
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

    // Routes one event: deletes the windows closed since the last one, runs the top modal's
    // tasks on ticks, hands input to the windows, delivers the messages it caused and draws.
    void HandleEvent(const TPlatformEvent& ev);
    // Ownership passes; delivered once the current event has been routed.
    void PostMessage(TMessage* msg);
    // Where messages that no window took end: with the UI script, handed to it (ownership
    // passes; a button's script command comes along), else deleted.
    void DeliverUnclaimed(TMessage* msg, const TLuaFunction* command = nullptr);
    // The message a script's message value holds; any other message is itself.
    static TMessage* MessageInside(TMessage* msg);

    // Adopts the UI script: it learns the current modal window, gets "SetTopModalOnly" and joins
    // the main task list, which owns it from then on (without one the caller keeps it). Null
    // lets go of the script.
    void SetScript(TWindowScript* script);
    TWindowScript* GetScript() const { return script_; }
    // Scripts make windows of this type by name; false without a script or for a name that
    // cannot be a Lua name.
    bool RegisterWindowType(const TString& typeName, TWindowCreateFunc create);
    // Runs a script file, or a Lua text, in the UI script with parent as the current window, so
    // the windows it makes land in parent. The window stack is as before afterwards, even when
    // the script failed half-way.
    bool RunScript(TWindow* parent, const char* path);
    // Gives the string form of the text's result ("" when it returned none or went to the waiting
    // script as a command).
    TString DoLuaString(TWindow* parent, const TString& code);

    // Makes w the top modal window, a child of the one below it, whose clock stops meanwhile.
    // A window already on the stack is refused.
    TWindowManager* PushModal(TWindow* w);
    // Closes the top modal window.
    void PopModal();
    // Closes the modal windows down to, and with, the one named (by name or id text) in the top
    // modal's parent chain; then resumes the top modal's clock. The root screen stays.
    void DoPopModal(const TString& name);
    TWindow* GetTopModal() const { return modals_.empty() ? nullptr : modals_.front(); }
    // Top first, the root screen last.
    const std::deque<TWindow*>& GetModals() const { return modals_; }
    // Adopts the root window; it is sized to the renderer's viewport once there is one.
    void SetScreen(TWindow* screen);
    TWindow* GetScreen() const { return root_; }

    // Null clears the focus.
    void SetFocusWindow(TWindow* w);
    TWindow* GetFocusWindow() const { return focus_; }
    // The window found under the pointer by the last mouse event.
    TWindow* GetMouseWindow() const { return mouseWindow_; }
    void SetCapture(TWindow* w);
    void ReleaseCapture(TWindow* w);
    const std::vector<TWindow*>& GetCaptures() const { return captures_; }
    // Deleted at the start of the next event; closing a closed window again does nothing.
    void CloseWindow(TWindow* w);
    bool IsClosed(const TWindow* w) const;
    // Called by every window's destructor: nothing keeps pointing at it.
    void OnWindowDeleted(TWindow* w);

    // Takes ownership.
    void AddMessageListener(TMessageListener* listener);
    // Takes ownership; null removes the hook.
    void SetHoverHook(TWindowHoverHook* hook);
    TWindowHoverHook* GetHoverHook() const { return hoverHook_.get(); }

    // Draws a frame when one is asked for and the pacing, the display and the window allow.
    void Draw();
    bool SetTopModalOnly(bool on);
    // While set no frame is drawn (a movie plays).
    void SetDrawingSuspended(bool on) { drawSuspended_.store(on); }
    bool IsRedrawPending() const { return redrawPending_.load(); }
    // Frames drawn and presented so far.
    uint64_t GetFramesDrawn() const { return framesDrawn_; }
    // The modal stack drawn into the back buffer as a frame draws it, now: no pacing, no tasks of
    // the drawing phase. For reading back what the screen shows, or, presented, for repainting
    // the game at once.
    void DrawPicture(bool present = false);

    // WindowSystem
    TWindowManager* GetManager() override { return this; }
    // Also from other threads (the display redrawing the cursor), which wake the main loop.
    void Invalidate() override;
    uint32_t MillisecondsUntilDue() override;
    bool IsDrawingSuspended() const override { return drawSuspended_.load(); }
    bool SetLabelLookup(bool on) override;
    bool IsLabelLookup() const;
    void MakeRootScreen(int width, int height) override;
    void ClearRootScreen() override;
    // Makes the UI script over the platform's string table and adopts it.
    void MakeScript() override;

private:
    void DeleteClosedWindows();
    void DrainMessages();
    void Deliver(TMessage* msg);
    void RouteMouse(const TPlatformEvent& ev, TWindow* top);
    void RouteToCaptures(const TPlatformEvent& ev, TWindow* top);
    void TellCapturesMouseLeft(TWindow* top);
    void RunTopModalTasks(TWindow* top, int phase);
    // False when it drew no whole picture (no device, or the stack changed while it drew).
    bool DrawModals();
    void ClearPicture();
    // Until the pacing lets the next frame be drawn; 0 when it may be drawn now.
    uint32_t MillisecondsUntilFrameSlot();
    bool IsDeviceValid() const;
    void SetScriptCurrentModal(TWindow* w);
    void MakeTopCurrent();
    void TakeUpTopAfterLoss();

    std::unique_ptr<WindowManagerHost> host_;
    TWindow* root_ = nullptr;
    bool modalsChanged_ = false;
    // The top modal was deleted without a pop; the one now on top is taken up at the next event.
    bool topLost_ = false;
    uint32_t lastFrameTime_ = 0;
    uint64_t framesDrawn_ = 0;
    std::deque<TWindow*> modals_;
    std::list<TWindow*> closed_;
    std::atomic<bool> drawSuspended_{false};
    bool topModalOnly_ = false;
    std::atomic<bool> redrawPending_{true};
    // The thread that made the manager: the main loop's.
    const std::thread::id mainThread_ = std::this_thread::get_id();
    TWindow* mouseWindow_ = nullptr;
    std::vector<TWindow*> captures_;
    TWindow* focus_ = nullptr;
    // For each modal window, the window of it that had the keys last; not the modal's focus child,
    // which messages reaching the modal would be offered to as well.
    std::map<TWindow*, TWindow*> lastKeysWindow_;
    std::deque<TMessage*> queue_;
    std::vector<std::unique_ptr<TMessageListener>> listeners_;
    std::unique_ptr<TWindowHoverHook> hoverHook_;
    // Kept while there is no script, and handed to the one that comes.
    bool labelLookup_ = false;
    TWindowScript* script_ = nullptr;
    // Tasks must not route events or draw from inside the pass that runs them.
    bool inTaskPass_ = false;
    // The manager's own script functions; cleared when it goes, whoever outlives whom.
    TLuaBindingSet bindings_;
};
