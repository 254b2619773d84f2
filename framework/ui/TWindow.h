// A node of the window tree and the base of every window, widget and game screen. A window has a
// rectangle in its parent's coordinates, a name, flags, a unique id and the children it owns; it
// draws itself and its children, takes mouse and key events through its virtual handlers, passes
// what it leaves unhandled to the windows beneath it and to its parent, and passes messages up to
// its modal window.
#pragma once

#include <cstdint>
#include <list>

#include "framework/core/TPlatformEvent.h"
#include "framework/core/TString.h"
#include "framework/graphics/TRect.h"
#include "framework/ui/TWindowLayout.h"

class TMessage;
class TModalWindow;
class TWindow;
class TWindowAnim;
class TWindowSpider;
class TWindowStyle;

// Makes a new window of one class with new. Its address is the class's key for IsKindOf.
using TWindowCreateFunc = TWindow* (*)();

// Flag bits of a window.
inline constexpr uint32_t kWindowModal = 0x1;       // events and messages stop climbing here
inline constexpr uint32_t kWindowTakesFocus = 0x2;  // a press inside makes it the focus window
inline constexpr uint32_t kWindowRadioFirst = 0x8;  // first button of a radio group
inline constexpr uint32_t kWindowVisible = 0x100;
// On an ordinary window: it hides everything behind it. On a modal window: one such child has
// its full size.
inline constexpr uint32_t kWindowCovers = 0x800;

class TWindow {
public:
    static TWindow* Create() { return new TWindow; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }

    TWindow();
    // Leaves the parent, deletes the children and tells the window manager.
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    virtual const char* GetClassName() const { return "TWindow"; }
    // True for the class's own key and every base class's.
    virtual bool IsKindOf(TWindowCreateFunc key) const { return key == GetCreateFunction(); }
    virtual bool OnActivate() { return true; }
    // A window made from a script table reads its properties here: the name ("name"), then its
    // place and size (Layout).
    virtual void Init(TWindowStyle& style);
    // After the script made the children: "fit" grows the window around them, then the layout
    // runs again (what is already placed stays).
    virtual void PostCreate(TWindowStyle& style);
    virtual void Draw() {}
    // After the children were drawn.
    virtual void PostDraw() {}
    // Inserts the child as the newest, taking it from another parent first. Refuses the window
    // itself and any window that holds this one. With activate, a child whose OnActivate fails is
    // detached again and false returned.
    virtual bool AddChild(TWindow* child, bool activate);
    virtual void RemoveChild(TWindow* child);
    virtual void OnModalPopped() {}
    // Windows that scroll their content (text) override this.
    virtual void SetScrollPosition(float, int) {}
    virtual bool OnMessage(TMessage*) { return false; }
    virtual bool OnTimer() { return false; }
    // Points are in the window's own coordinates.
    virtual bool OnMouseDown(const TPoint&) { return false; }
    // Other buttons and the wheel, with the event pump's button code.
    virtual bool OnMouseButton(const TPoint&, uint32_t) { return false; }
    virtual bool OnMouseUp(const TPoint&) { return false; }
    virtual bool OnMouseMove(const TPoint&) { return false; }
    virtual bool OnMouseLeave() { return false; }
    virtual bool OnChar(uint8_t) { return false; }
    virtual bool OnKeyDown(uint8_t, uint32_t) { return false; }
    virtual bool OnKeyUp(uint8_t) { return false; }
    // Hands the window and point to the window manager's hover hook; false without one.
    virtual bool OnMouseHover(const TPoint& p);
    virtual void OnSetFocus(TWindow*) {}

    // Tree.
    TWindow* GetParent() const { return parent_; }
    // Newest first.
    const std::list<TWindow*>& GetChildren() const { return children_; }
    // Each child is removed and handed to the window manager, which deletes it at the next event.
    void DeleteChildren();
    // Visits the direct children, newest first (oldest first with reverse); false when the
    // spider stopped the walk.
    bool ForEachChild(TWindowSpider& spider, bool reverse);
    // The nearest ancestor (not this window) that is a modal boundary, when it is a modal window.
    TModalWindow* GetParentModal() const;
    // This window or the first descendant with that name; depth -1 searches the whole tree, 0
    // only this window.
    TWindow* FindChild(const TString& name, int depth = -1);
    // The newest shown child that contains p (in this window's coordinates), else this window.
    TWindow* FindChildAt(const TPoint& p);
    // The deepest window under p; p comes back in that window's coordinates. Depth 0 finds
    // nothing; -1 is unlimited.
    TWindow* FindDeepestChildAt(TPoint& p, int depth = -1);
    // Whether this window lies inside `ancestor`'s tree (a window lies inside its own).
    bool IsInside(const TWindow* ancestor) const;

    // Geometry.
    void SetPosition(int x, int y);
    // Also tells the modal window whether this window now covers the whole screen.
    void SetSize(int width, int height);
    const TRect& GetRect() const { return rect_; }
    int GetWidth() const;
    int GetHeight() const;
    void GetScreenRect(TRect* out) const;
    void GetClientRect(TRect* out) const;
    TPoint LocalToScreen(const TPoint& p) const;
    TPoint ScreenToLocal(const TPoint& p) const;
    TPoint LocalToParent(const TPoint& p) const { return {p.x + rect_.left, p.y + rect_.top}; }
    TPoint ParentToLocal(const TPoint& p) const { return {p.x - rect_.left, p.y - rect_.top}; }
    // Grows the window to hold every child; it never shrinks here.
    void FitToChildren();
    // Places and sizes the window from layout values, resolved against the parent. A position
    // or size already set is kept.
    void Layout(const TLayoutRequest& request);
    // The same from the style's "x", "y", "w", "h" and "align".
    void Layout(TWindowStyle& style);

    // Flags and state.
    // Bits 8..15 come from `flags`; bits 0..7 stay; bits 16..31 are cleared.
    void SetWindowFlags(uint32_t flags);
    uint32_t GetWindowFlags() const { return flags_; }
    bool IsVisible() const;
    const TString& GetName() const { return name_; }
    void SetWindowName(const TString& name);
    uint32_t GetId() const { return id_; }
    // The id as "%8x", by which modal windows are also closed.
    TString GetIdString() const;

    // Events and messages.
    // Dispatches to the handlers; what is left unhandled goes on to an older sibling under the
    // point, else to the parent, and ends at the modal boundary as a message for scripts.
    void HandleEvent(const TPlatformEvent& ev, bool focusSet);
    // Offers the message to this window and up the tree; ownership passes.
    void SendMessage(TMessage* msg);
    void DrawTree();

    // Timers run on the task list and clock of the window's modal window.
    // Null (logged) when the window lies in no modal window.
    TWindowAnim* GetWindowAnim();
    void StartWindowAnimation(uint32_t delay, bool repeat, bool fromNow, bool catchUp);

protected:
    // Bits a derived class sets in its constructor, beyond those SetWindowFlags may change.
    void AddFlags(uint32_t flags) { flags_ |= flags; }

private:
    friend class TWindowAnim;

    // Tells the parent modal whether this window is opaque and exactly the reference's size.
    void UpdateCovering(const TWindow* reference);
    // The window and each ancestor up to the nearest modal boundary (included) are shown.
    bool IsShownToBoundary() const;
    void RouteOnward(const TPlatformEvent& ev, bool focusSet);

    TWindow* parent_ = nullptr;
    std::list<TWindow*> children_;
    TRect rect_;
    TString name_;
    uint32_t flags_ = kWindowVisible;
    uint32_t id_;
    TWindowAnim* anim_ = nullptr;
};
