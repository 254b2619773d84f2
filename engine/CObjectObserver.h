// Told by an object manager just before it deletes one of its objects, so that code holding plain
// pointers to objects (targets, owners, the object being dragged) can drop them in time.
#pragma once

namespace Velox {

class CObject;

class CObjectObserver {
public:
    // The object has already left the manager (it is no longer found) and is still alive.
    virtual void OnDeletingObject(CObject* obj) = 0;

protected:
    // Observers unregister themselves before they go; the manager does not own them.
    ~CObjectObserver() = default;
};

}  // namespace Velox
