// A window that bounds the travel of events and messages, takes the focus, owns a task list and
// a clock of its own (so the timers of a covered screen stand still), remembers which child has
// the focus, and knows which children cover it whole. Every screen and dialog is one.
#pragma once

#include <set>

#include "framework/core/TClock.h"
#include "framework/core/TTaskList.h"
#include "framework/ui/TWindow.h"

class TModalWindow : public TWindow {
public:
    // Modal windows are not made by name; this function's address is only the class key.
    static TWindow* Identity() { return nullptr; }
    static TWindowCreateFunc GetCreateFunction() { return &Identity; }
    static TModalWindow* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<TModalWindow*>(w) : nullptr;
    }
    static const TModalWindow* Cast(const TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<const TModalWindow*>(w) : nullptr;
    }

    TModalWindow();
    // Posts the news of its end (type 6, named with its id text) for waiting scripts.
    ~TModalWindow() override;

    const char* GetClassName() const override { return "TModalWindow"; }
    bool IsKindOf(TWindowCreateFunc key) const override {
        return key == GetCreateFunction() || TWindow::IsKindOf(key);
    }
    // Starts or resumes the clock.
    bool OnActivate() override;
    // A dialog always grows around what its script made, then lays out as any window.
    void PostCreate(TWindowStyle& style) override;
    // Type 1 closes the modal windows down to the one it names.
    bool OnMessage(TMessage* msg) override;
    // Enter presses the first shown default button; without one, or when pressing it left the
    // button in the tree, it also sends the default action (type 2).
    bool OnChar(uint8_t ch) override;
    // Hands the focus on to the focus child, when there is one.
    void OnSetFocus(TWindow* previousFocus) override;

    // Takes ownership.
    void AddTask(TTask* task) { tasks_.AddTask(task); }
    // Phase 0 on every tick, 1 while drawing.
    void RunTasks(int phase) { tasks_.RunTasks(phase); }
    void DeleteTasks() { tasks_.DeleteAllTasks(); }
    TTaskList& GetTasks() { return tasks_; }
    TClock& GetClock() { return clock_; }

    TWindow* GetFocusChild() const { return focusChild_; }
    // Null clears it. While this modal has the focus, the focus moves at once.
    void SetFocusChild(TWindow* w);
    // The modal's own cover flag follows whether any child covers it.
    void SetCoveringChild(TWindow* child, bool covers);
    bool IsCoveredBy(const TWindow* child) const { return covering_.count(child) != 0; }

private:
    TTaskList tasks_;
    TWindow* focusChild_ = nullptr;
    std::set<const TWindow*> covering_;
    TClock clock_;
};
