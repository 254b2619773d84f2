/*
 * Keeps one cursor manager reachable through a file-level pointer and turns cursor indexes into
 * images from a fixed table. SetCursor and BeginDrag check an index against the table before Show
 * looks it up; Show loads the image and hands it to the platform with the entry's click point.
 * While an object is dragged, SetCursor does nothing, so the drag's cursor stays until EndDrag.
 */
#include "engine/CCursorManager.h"

#include "engine/CObject.h"
#include "framework/core/DebugLog.h"
#include "framework/core/TPlatform.h"
#include "framework/graphics/TTexture.h"

namespace {

struct CursorEntry {
    const char* texture;
    int hotX;
    int hotY;
};

// The click point of each image sits on the arrow's point, the fingertip or the grip.
constexpr CursorEntry kCursors[CCursorManager::kCursorCount] = {
    {"cursors/arrow", 3, 4},         {"cursors/hand_click_down", 2, 3}, {"cursors/hand_click_up", 4, 2},
    {"cursors/hand_closed", 11, 10}, {"cursors/hand_open", 17, 23},
};

// Set by the latest constructor; the destructor clears it only while it still points at that
// manager.
CCursorManager* instance = nullptr;

bool IsCursor(int index) { return index >= 0 && index < CCursorManager::kCursorCount; }

}  // namespace

CCursorManager::CCursorManager() { instance = this; }

CCursorManager::~CCursorManager() {
    if (instance == this) instance = nullptr;
}

CCursorManager* CCursorManager::GetInstance() { return instance; }

void CCursorManager::Init() {
    dragged_ = nullptr;
    SetCursor(kArrow);
    cursorIndex_ = kArrow;
}

void CCursorManager::Reset() {
    // Unlike Init, this shows the arrow even when the index already says arrow.
    dragged_ = nullptr;
    cursorIndex_ = kArrow;
    Show(kArrow);
}

void CCursorManager::SetCursor(int index) {
    if (!IsCursor(index)) {
        DebugLog("SetCursor: there is no cursor %d", index);
        return;
    }
    if (index == cursorIndex_ || dragged_) return;
    Show(index);
    cursorIndex_ = index;
}

bool CCursorManager::BeginDrag(Velox::CObject* obj, int cursor) {
    if (dragged_) return false;
    if (!obj || !IsCursor(cursor)) {
        DebugLog("BeginDrag: no object, or no cursor %d", cursor);
        return false;
    }
    dragged_ = obj;
    cursorIndex_ = cursor;
    Show(cursor);
    // Read before the object is lifted to the drag layer, so that EndDrag gives the flag back only
    // to an object that had it.
    draggedHadAutoDepth_ = obj->HasFlags(Velox::CObject::kAutoDepth);
    obj->SetLayer(kDragLayer);
    return true;
}

void CCursorManager::EndDrag() {
    if (dragged_ && draggedHadAutoDepth_) dragged_->flags |= Velox::CObject::kAutoDepth;
    dragged_ = nullptr;
}

void CCursorManager::Show(int index) {
    const CursorEntry& entry = kCursors[index];
    cursor_ = TTexture::GetSlow(entry.texture);
    if (TPlatform* platform = TPlatform::GetInstance()) platform->SetCursor(cursor_, entry.hotX, entry.hotY, 0);
}
