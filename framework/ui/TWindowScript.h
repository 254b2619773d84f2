// The UI script: the one script whose state holds the window API. Screens and dialogs are built
// by script code that calls a constructor per window type with a table of properties
// (`Button{ name = "ok", ... }`); the constructor returns a function that, when called, makes the
// window under the current parent window, configures it from the table (TWindowStyle), lets the
// script make its children and finishes it. The same script receives the messages that climb out
// of the window tree unclaimed: into its queues "gMessageQueue" and "gCommandQueue", or by
// resuming the coroutine that waits for a message.
//
// The window manager adopts it (TWindowManager::SetScript) and the platform's task list runs it.
// The library every script relies on ("gScreenInit": constants, "MakeDialog", "DoModal",
// "WaitForMessage", ...) is compiled into the program and run when the script is made.
#pragma once

#include <map>
#include <vector>

#include "framework/core/TString.h"
#include "framework/script/TScript.h"
#include "framework/ui/TWindow.h"

class TLuaFunction;
class TLuaTable;
class TMessage;
class TStringTable;
class TWindowStyle;

// Told about every window the script made, once it is initialised.
class TWindowCreateHook {
public:
    virtual ~TWindowCreateHook() = default;
    virtual void OnWindowCreated(TWindow* window, TWindowStyle& style) = 0;
};

class TWindowScript : public TScript {
public:
    // Opens the state with the window API, the built-in window types and the library.
    explicit TWindowScript(TStringTable& strings);
    // Tells the window manager it is gone, forgets the types and the windows, then closes the
    // state.
    ~TWindowScript() override;

    // The Lua text that defines the script constructor of a window type.
    static TString MakeConstructorText(const TString& typeName);
    // Defines the constructor typeName{...} and records the create function; a later call with
    // the same name replaces the function. A name that cannot stand as a Lua name is refused.
    bool RegisterType(const TString& typeName, TWindowCreateFunc create);

    // The window stack: the last entry is the current window, the parent of what the script
    // makes next.
    void SetCurrentModal(TWindow* window);
    void PushWindow(TWindow* window);
    TWindow* GetCurrentWindow() const { return windowStack_.empty() ? nullptr : windowStack_.back(); }
    size_t GetWindowStackDepth() const { return windowStack_.size(); }
    // Drops the entries above depth (a script that failed half-way through a table leaves the
    // windows it had made on the stack).
    void TrimWindowStack(size_t depth);
    // A window that is being deleted leaves the stack.
    void ForgetWindow(const TWindow* window);

    // Makes a window of the table's "typename" under the current window; false when it made none
    // (an unknown type, an identity-only class, a refused window or no current window).
    bool CreateFromTable(const TLuaTable* table);
    // Adds the window under the current window, initialises it from the style, makes it the
    // current window and sets gDialogWidth and gDialogHeight to its size. A window that the
    // current window refuses is deleted. False when the window was not added.
    bool CreateWindow(TWindow* window, TWindowStyle& style);

    // Where the window tree's unclaimed messages end (ownership of msg passes; the command is
    // only read). Queued while the script is not suspended; a command runs at once while the
    // script is suspended without waiting for a message (the message is dropped); a waiting
    // script is resumed with (message, command). False when the message went unread.
    bool PostMessage(TMessage* msg, const TLuaFunction* command);
    // Offered a closure while suspended: the waiting coroutine gets (nil, closure).
    bool DeliverCommand() override;

    // Text windows look their "label" up in the string table while set. Returns the previous
    // setting.
    bool SetLabelLookup(bool on);
    bool IsLabelLookup() const { return labelLookup_; }
    // The texts labels are looked up in.
    const TStringTable& GetStrings() const { return strings_; }
    // Not owned; null removes it.
    void SetCreateHook(TWindowCreateHook* hook) { createHook_ = hook; }
    // No movie ever plays here yet: the movie host arrives with the text widgets.
    void StopMovie() {}

private:
    void RegisterFunctions();
    void RunLibrary();
    // The current window, or null with a log line naming the function that needed one.
    TWindow* CurrentWindowFor(const char* function) const;

    // Script functions (see WindowScriptBindings.cpp and WindowScriptWidgets.cpp).
    int GenericCreate(lua_State* state);
    void PostCreate(TLuaTable* table);
    void PopWindow();
    void SetWindowName(TString name);
    void DoSelectLayer(uint32_t layer);
    void DoFitToChildren();
    void RealSetFocus(TString name);
    void DestroyWindow(TString name);
    int CreateCloseMessage(lua_State* state);
    TString GetLabel(TString name);
    void SetLabel(TString name, TString text);
    void SetBitmap(TString name, TString image, float scale);
    bool ImageLoaded(TString name);
    int SetCommand(lua_State* state);
    void EnableWindow(TString name, bool on);
    bool GetButtonToggleState(TString name);
    void SetButtonToggleState(TString name, bool on);
    void FillRect(TLuaTable* rect, TLuaTable* colour);
    void DoPopModal(TString name);
    bool StartMovie(TString path, TString first, TString second);
    int PostScriptMessage(lua_State* state);
    int PostScriptMessageToParent(lua_State* state);
    TString PushModal(TString name);
    void ClearModalChildren();
    int GetWindowDepth();
    void SetPosition(TString name, int x, int y);
    bool IsMoviePlaying();
    void UpdateWindow();

    TStringTable& strings_;
    std::vector<TWindow*> windowStack_;
    std::map<TString, TWindowCreateFunc> typeRegistry_;
    bool labelLookup_ = false;
    TWindowCreateHook* createHook_ = nullptr;
};
