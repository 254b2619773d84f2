// The objects of one game screen in drawing order: their fixed-step update, drawing, mouse routing
// from the front backwards, and the engine's message queues.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/CObject.h"
#include "framework/core/TString.h"
#include "framework/graphics/TRect.h"

namespace Velox {

class CMessageSniffer;
class CObjectObserver;

class CObjectManager {
public:
    CObjectManager() = default;
    // Forgets the sniffer, then deletes every object from the frontmost to the backmost.
    virtual ~CObjectManager();
    CObjectManager(const CObjectManager&) = delete;
    CObjectManager& operator=(const CObjectManager&) = delete;

    // Takes ownership. The object joins at the back of the list and takes its sorted place at the
    // end of the next update (in that update too, when one is running).
    void AddObject(CObject* obj);
    // Deletes a held object; false when the object is not held. While the manager is walking its
    // objects (update, draw, mouse routing, teardown) the object leaves at once and is deleted when
    // the walk ends, so no object is deleted inside its own handler and nobody is skipped.
    bool RemoveObject(CObject* obj);
    // The first object in drawing order with exactly this name, or null.
    CObject* FindObject(const TString& name) const;

    // One fixed step: removes dead objects, delivers at most one queued message to each object
    // that receives them, updates, recomputes automatic depth keys, then sorts.
    void Update();
    // Every visible object, back to front.
    void Draw();
    // Offered from the front backwards to visible objects under the point; the first taker wins.
    bool OnMouseDown(const TPoint& point);
    bool OnMouseUp(const TPoint& point);
    // Offered from the front backwards to the first visible object under the point that takes
    // moves and accepts it; every visible object gets its enter and leave.
    void OnMouseMove(const TPoint& point);

    // Queues the message on target (when not null), then shows it to the sniffer.
    void PostMessage(CObject* target, int id, CObject* sender, uint32_t param1, uint32_t param2, uint32_t param3);
    // Queues the message on every object of the kind, showing each delivery to the sniffer.
    void PostMessageToKind(int kind, int id, CObject* sender, uint32_t param1, uint32_t param2, uint32_t param3);

    // Not owned; null for none.
    void SetSniffer(CMessageSniffer* sniffer) { sniffer_ = sniffer; }
    CMessageSniffer* GetSniffer() const { return sniffer_; }

    // Not owned; an observer removes itself before it goes.
    void AddObserver(CObjectObserver* observer);
    void RemoveObserver(CObjectObserver* observer);

    // Whether the objects may draw a different picture than at the last call. The manager cannot
    // see inside an object's drawing, so it counts every way an object may change while the
    // manager drives it: an object added or removed, a message delivered, an update, a mouse
    // handler called (enter, leave, move, press, release). Code that changes what an object
    // draws in any other way (outside the screen's step and the mouse) says so with
    // MarkPictureChanged.
    bool TakePictureChange();
    void MarkPictureChanged() { pictureChanged_ = true; }

    int GetCount() const { return count_; }
    // In drawing order. Between calls into the manager it holds exactly the held objects; during
    // a walk an object removed in it shows as a null slot until the walk ends.
    const std::vector<CObject*>& GetObjects() const { return objects_; }

private:
    // Marks a walk over the objects; the outermost one, when it ends, deletes the objects removed
    // during it, closes the gaps they left and sorts when an update asked for it.
    class Walk {
    public:
        explicit Walk(CObjectManager& manager) : manager_(manager) { ++manager_.walkDepth_; }
        ~Walk() { manager_.EndWalk(); }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        CObjectManager& manager_;
    };

    bool RouteClick(const TPoint& point, bool down);
    void UpdateObjectAt(size_t index);
    void EndWalk();
    // Tells the observers, clears the object as a sender in the queues, then deletes it.
    void DeleteObject(CObject* obj);
    void Sort();

    std::vector<CObject*> objects_;
    int count_ = 0;
    CMessageSniffer* sniffer_ = nullptr;
    std::vector<CObjectObserver*> observers_;
    int walkDepth_ = 0;
    bool sortPending_ = false;
    bool pictureChanged_ = false;
    // Removed during a walk, in the order of removal.
    std::vector<CObject*> pendingDeletes_;
};

}  // namespace Velox
