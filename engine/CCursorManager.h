// The mouse cursor the game shows and the one object the mouse drags. Stations and buttons switch
// between five cursors as the mouse enters, leaves or presses them; while an object is dragged the
// cursor stays as the drag set it and the object is drawn above everything else on the floor.
// The base game makes the one manager; every screen resets it.
#pragma once

#include <memory>

#include "framework/graphics/TRect.h"

class TTexture;

namespace Velox {
class CObject;
}

class CCursorManager {
public:
    // Indexes of the cursor table.
    enum Cursor { kArrow = 0, kHandClickDown = 1, kHandClickUp = 2, kHandClosed = 3, kHandOpen = 4, kCursorCount = 5 };
    // The layer a dragged object is drawn on, above every object of the floor.
    static constexpr int kDragLayer = 31;

    // Becomes the instance, showing nothing yet.
    CCursorManager();
    ~CCursorManager();
    CCursorManager(const CCursorManager&) = delete;
    CCursorManager& operator=(const CCursorManager&) = delete;

    // Null before the base game makes the manager and after it is gone.
    static CCursorManager* GetInstance();

    // Drops the drag. The arrow counts as shown already, so the cursor the game set at start-up
    // stays until the first screen resets the manager.
    void Init();
    // Drops the drag and shows the arrow.
    void Reset();
    // Shows another cursor of the table; nothing while an object is dragged. Indexes outside the
    // table are refused.
    void SetCursor(int index);
    // Starts dragging obj with the given cursor and lifts it to the drag layer; false while
    // something else is dragged, and for no object or a cursor outside the table.
    bool BeginDrag(Velox::CObject* obj, int cursor);
    // Ends the drag. An object that took its depth from its place takes it again at its next
    // update; one with a fixed layer stays on the drag layer. The cursor stays as it is.
    void EndDrag();

    Velox::CObject* GetDragged() const { return dragged_; }
    int GetCursorIndex() const { return cursorIndex_; }

    // The last mouse position inside the current screen, kept by the screen's mouse moves.
    TPoint mouse;

private:
    // Loads the entry's image and hands it to the platform as its cursor.
    void Show(int index);

    std::shared_ptr<TTexture> cursor_;
    Velox::CObject* dragged_ = nullptr;
    int cursorIndex_ = kArrow;
    bool draggedHadAutoDepth_ = false;
};
