#include "engine/CObjectManager.h"

#include <algorithm>
#include <utility>

#include "engine/CMessageSniffer.h"
#include "engine/CObjectObserver.h"

namespace Velox {

CObjectManager::~CObjectManager() {
    sniffer_ = nullptr;
    // Counted as a walk, so that objects removed by a destructor wait their turn here too.
    ++walkDepth_;
    for (;;) {
        while (!objects_.empty() && objects_.back() == nullptr) objects_.pop_back();
        if (!objects_.empty()) {
            CObject* obj = objects_.back();
            objects_.pop_back();
            --count_;
            DeleteObject(obj);
        } else if (!pendingDeletes_.empty()) {
            CObject* obj = pendingDeletes_.front();
            pendingDeletes_.erase(pendingDeletes_.begin());
            DeleteObject(obj);
        } else {
            break;
        }
    }
}

void CObjectManager::AddObject(CObject* obj) {
    if (obj->flags & CObject::kDepthOnAdd) obj->ComputeDepthKey();
    objects_.push_back(obj);
    ++count_;
    pictureChanged_ = true;
}

bool CObjectManager::RemoveObject(CObject* obj) {
    if (obj == nullptr) return false;
    auto it = std::find(objects_.begin(), objects_.end(), obj);
    if (it == objects_.end()) return false;
    --count_;
    pictureChanged_ = true;
    if (walkDepth_ > 0) {
        // The slot stays, empty, so that the indices of running walks still hold.
        *it = nullptr;
        pendingDeletes_.push_back(obj);
    } else {
        objects_.erase(it);
        DeleteObject(obj);
    }
    return true;
}

CObject* CObjectManager::FindObject(const TString& name) const {
    for (CObject* obj : objects_) {
        if (obj && obj->name == name) return obj;
    }
    return nullptr;
}

void CObjectManager::Update() {
    Walk walk(*this);
    // The bound is read on every pass: objects added during the update are updated in it too.
    for (size_t i = 0; i < objects_.size(); ++i) UpdateObjectAt(i);
    sortPending_ = true;
}

void CObjectManager::UpdateObjectAt(size_t index) {
    CObject* obj = objects_[index];
    if (obj == nullptr) return;
    if (obj->flags & CObject::kDead) {
        RemoveObject(obj);
        return;
    }
    if ((obj->flags & CObject::kReceivesMessages) && !obj->queue.empty()) {
        // Off the queue before delivery: what the handler posts waits behind the rest.
        const CObjectMessage message = obj->queue.front();
        obj->queue.pop_front();
        pictureChanged_ = true;
        obj->OnMessage(message.id, message.sender, message.param1, message.param2, message.param3);
        if (objects_[index] != obj) return;
    }
    if (obj->flags & CObject::kUpdated) {
        pictureChanged_ = true;
        obj->Update();
        if (objects_[index] != obj) return;
    }
    if (obj->flags & CObject::kAutoDepth) {
        obj->ComputeDepthKey();
        obj->layer += 2;
    }
}

void CObjectManager::Draw() {
    Walk walk(*this);
    for (size_t i = 0; i < objects_.size(); ++i) {
        CObject* obj = objects_[i];
        if (obj && (obj->flags & CObject::kVisible)) obj->Draw();
    }
}

bool CObjectManager::OnMouseDown(const TPoint& point) { return RouteClick(point, true); }

bool CObjectManager::OnMouseUp(const TPoint& point) { return RouteClick(point, false); }

bool CObjectManager::RouteClick(const TPoint& point, bool down) {
    Walk walk(*this);
    // Objects added by a handler join behind the walk's start and are not offered this click.
    for (size_t i = objects_.size(); i-- > 0;) {
        CObject* obj = objects_[i];
        if (obj == nullptr || !(obj->flags & CObject::kVisible) || !obj->HitTest(point)) continue;
        if (sniffer_ && !(down ? sniffer_->AllowMouseDown(obj) : sniffer_->AllowMouseUp(obj))) continue;
        // Hit test or sniffer may have removed it.
        if (objects_[i] != obj) continue;
        pictureChanged_ = true;
        const bool taken = down ? obj->OnMouseDown(point) : obj->OnMouseUp(point);
        if (taken) return true;
    }
    return false;
}

void CObjectManager::OnMouseMove(const TPoint& point) {
    Walk walk(*this);
    bool taken = false;
    for (size_t i = objects_.size(); i-- > 0;) {
        CObject* obj = objects_[i];
        if (obj == nullptr || !(obj->flags & CObject::kVisible)) continue;
        const bool hit = obj->HitTest(point);
        if (objects_[i] != obj) continue;
        if ((obj->flags & CObject::kGetsMouseMoves) && hit && !taken) {
            pictureChanged_ = true;
            taken = obj->OnMouseMove(point);
            if (objects_[i] != obj) continue;
        }
        // Hovering does not depend on who took the move: overlapping objects are all hovered.
        if ((obj->flags & CObject::kHovered) && !hit) {
            pictureChanged_ = true;
            obj->flags &= ~CObject::kHovered;
            obj->OnMouseLeave();
        } else if (!(obj->flags & CObject::kHovered) && hit) {
            pictureChanged_ = true;
            obj->flags |= CObject::kHovered;
            obj->OnMouseEnter(point);
        }
    }
}

void CObjectManager::PostMessage(CObject* target, int id, CObject* sender, uint32_t param1, uint32_t param2,
                                 uint32_t param3) {
    if (target) target->queue.push_back({id, sender, param1, param2, param3});
    if (sniffer_) sniffer_->OnMessage(target, id, sender, param1, param2, param3);
}

void CObjectManager::PostMessageToKind(int kind, int id, CObject* sender, uint32_t param1, uint32_t param2,
                                       uint32_t param3) {
    Walk walk(*this);
    for (size_t i = 0; i < objects_.size(); ++i) {
        CObject* obj = objects_[i];
        if (obj == nullptr || obj->kind != kind) continue;
        obj->queue.push_back({id, sender, param1, param2, param3});
        if (sniffer_) sniffer_->OnMessage(obj, id, sender, param1, param2, param3);
    }
}

bool CObjectManager::TakePictureChange() { return std::exchange(pictureChanged_, false); }

void CObjectManager::AddObserver(CObjectObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

void CObjectManager::RemoveObserver(CObjectObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void CObjectManager::EndWalk() {
    if (walkDepth_ > 1) {
        --walkDepth_;
        return;
    }
    // Still inside the walk while deleting: removals asked by destructors and observers queue up
    // behind and are deleted in this same loop.
    for (size_t i = 0; i < pendingDeletes_.size(); ++i) DeleteObject(pendingDeletes_[i]);
    pendingDeletes_.clear();
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    if (sortPending_) {
        sortPending_ = false;
        Sort();
    }
    --walkDepth_;
}

void CObjectManager::DeleteObject(CObject* obj) {
    // Observers may remove themselves (or others) while being told: each is looked up again.
    const std::vector<CObjectObserver*> observers = observers_;
    for (CObjectObserver* observer : observers) {
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) {
            observer->OnDeletingObject(obj);
        }
    }
    for (CObject* other : objects_) {
        if (other == nullptr) continue;
        for (CObjectMessage& message : other->queue) {
            if (message.sender == obj) message.sender = nullptr;
        }
    }
    delete obj;
}

void CObjectManager::Sort() {
    // Stable, so that objects with equal keys keep their order and a replayed scene sorts alike.
    std::stable_sort(objects_.begin(), objects_.end(), [](const CObject* a, const CObject* b) {
        return a->layer != b->layer ? a->layer < b->layer : a->depth < b->depth;
    });
}

}  // namespace Velox
