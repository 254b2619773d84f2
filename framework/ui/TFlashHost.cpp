/*
 * Plays a movie through a platform movie control made by program id, and restores the screen and
 * cursor around it. The constructor and Start record whether the cursor is shown. Start makes the
 * control and checks its version, then LoadMovie finds the file, and for version 6 movies
 * PassTextVariables hands over string-table texts before playback starts. Every failed start drops
 * the control and restores the cursor. Close, also run by the destructor, can follow any of these
 * states. It repaints the game, lifts the drawing suspension Start set, and shows the cursor as it
 * was recorded.
 */
#include "framework/ui/TFlashHost.h"

#include <algorithm>
#include <filesystem>
#include <list>
#include <optional>
#include <string>

#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TStringTable.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "platform/movie/MovieControl.h"

namespace {

constexpr const char* kFlashPrefix = "FLASH_";

// The error_code overload makes a missing or unreadable path give false instead of throwing.
bool IsFile(const TString& path) {
    std::error_code error;
    return !path.IsEmpty() && std::filesystem::is_regular_file(path.CStr(), error);
}

void ResetSoftwareCursor() {
    if (TRenderer* renderer = TRenderer::GetExisting()) renderer->GetDisplay().ResetCursor();
}

}  // namespace

// Recording the cursor here gives Close's RestoreCursor a value even when Start never runs;
// without a platform the default true stays.
TFlashHost::TFlashHost(const TString& movieName) : movieName_(movieName) {
    if (TPlatform* platform = TPlatform::GetInstance()) savedCursorShown_ = platform->IsCursorShown();
}

TFlashHost::~TFlashHost() { Close(); }

// The cursor state is recorded again here, so a later restore returns to the state at this start,
// not at construction.
bool TFlashHost::Start(bool loop, bool version6, bool interactive) {
    TPlatform* platform = TPlatform::GetInstance();
    if (platform) {
        savedCursorShown_ = platform->IsCursorShown();
        platform->ShowCursor(false);
    }
    const char* programId = version6 ? "ShockwaveFlash.ShockwaveFlash.6" : "ShockwaveFlash.ShockwaveFlash.4";
    std::string error;
    control_ = platform::CreateMovieControl(programId, error);
    if (!control_) {
        DebugLog("Movie %s: no control: %s", movieName_.CStr(), error.c_str());
        RestoreCursor();
        return false;
    }
    // The version asked for in the program id is also the lowest the control may report: a version
    // 6 movie refuses a player of version 5.
    const int required = version6 ? 6 : 4;
    const int version = control_->GetVersion();
    if (version < required) {
        DebugLog("Movie %s: the player is version %d, %d is needed", movieName_.CStr(), version, required);
        control_.reset();
        RestoreCursor();
        return false;
    }
    // Each failure below the control's creation resets control_, so a failed Start never leaves a
    // control that IsPlaying could report.
    if (!LoadMovie(loop, version6)) {
        control_.reset();
        RestoreCursor();
        return false;
    }
    if (interactive) {
        // drawingSuspended_ is set only when the manager was really told, so Close lifts only a
        // suspension this host made.
        if (TWindowManager* manager = TWindowManager::GetInstance()) {
            manager->SetDrawingSuspended(true);
            drawingSuspended_ = true;
        }
    }
    // Reached only on success; every failing path above has already restored the cursor.
    if (TRenderer* renderer = TRenderer::GetExisting()) renderer->GetDisplay().FlipToGDISurface();
    return true;
}

bool TFlashHost::LoadMovie(bool loop, bool version6) {
    // A longer name would have been cut into another name.
    if (movieName_.Length() > kMaxMovieName) {
        DebugLog("Movie name refused: longer than %u characters: %.80s...", kMaxMovieName, movieName_.CStr());
        return false;
    }
    // The assets folder is tried first and the bare name second: "intro.swf" is looked for as
    // assets/intro.swf, then as intro.swf.
    TString path = GetAbsolutePath((TString("assets/") + movieName_).CStr());
    if (!IsFile(path)) path = GetAbsolutePath(movieName_.CStr());
    if (!IsFile(path)) {
        DebugLog("Movie %s: file not found", movieName_.CStr());
        return false;
    }
    if (!control_->SetMovie(path.CStr()) || !control_->SetLoop(loop)) {
        DebugLog("Movie %s: the player did not take the movie", movieName_.CStr());
        return false;
    }
    // Version 4 movies start as loaded and get no text variables.
    if (!version6) return true;
    // The movie is stopped before the variables are set and played after, so it starts with its
    // texts already in place.
    if (!control_->Stop()) {
        DebugLog("Movie %s: the player did not stop", movieName_.CStr());
        return false;
    }
    PassTextVariables();
    control_->Play();
    return true;
}

void TFlashHost::PassTextVariables() {
    const TStringTable* strings = TWindowScript::FindStrings();
    if (!strings) return;
    // The variables the movie names for itself, as labels.
    if (const std::optional<std::string> names = control_->GetVariable("textvarnames")) {
        // The names are split at ';': "a;b;;c;" sets a, b and c, and the empty pieces are skipped.
        // When no ';' is left, find gives npos, which min turns into the string's end. The loop
        // stops once start passes size.
        size_t start = 0;
        while (start <= names->size()) {
            const size_t end = std::min(names->find(';', start), names->size());
            const std::string name = names->substr(start, end - start);
            if (!name.empty()) control_->SetVariable(name, strings->GetString(name.c_str()).CStr());
            start = end + 1;
        }
    }
    // Every "FLASH_" label reaches the movie under the rest of its name.
    std::list<TString> labels;
    strings->GetFlashLabels(&labels);
    for (const TString& label : labels) {
        const std::string text = label.CStr();
        // 6 is the length of kFlashPrefix: "FLASH_TITLE" sets the variable "TITLE" to that label's
        // text, and labels without the prefix are skipped.
        if (text.compare(0, 6, kFlashPrefix) != 0) continue;
        control_->SetVariable(text.substr(6), strings->GetString(label).CStr());
    }
}

// False when no control is held, as after Close or a failed Start.
bool TFlashHost::IsPlaying() const { return control_ && control_->IsPlaying(); }

void TFlashHost::Close() {
    // Releasing the control first takes the movie off before the repaint.
    control_.reset();
    ResetSoftwareCursor();
    // The game is repainted at once rather than at the next frame.
    TWindowManager* manager = TWindowManager::GetInstance();
    TRenderer* renderer = TRenderer::GetExisting();
    // The repaint is skipped while the renderer is already drawing, and when there is no screen to
    // draw.
    if (manager && manager->GetScreen() && renderer && !renderer->IsDrawing()) manager->DrawPicture(true);
    ResetSoftwareCursor();
    // The flag is cleared even without a manager, so a second Close does nothing more.
    if (drawingSuspended_ && manager) manager->SetDrawingSuspended(false);
    drawingSuspended_ = false;
    RestoreCursor();
}

void TFlashHost::RestoreCursor() {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->ShowCursor(savedCursorShown_);
}
