// Told when an effect it was given ends by itself. A listener that goes away first is never told:
// its destructor cuts the link every running effect holds to it.
#pragma once

#include <cstdint>
#include <memory>

namespace Velox {

class CEffectListener {
public:
    CEffectListener() : link_(std::make_shared<CEffectListener*>(this)) {}
    // A copy is a listener of its own: effects given the original do not tell it.
    CEffectListener(const CEffectListener&) : CEffectListener() {}
    CEffectListener& operator=(const CEffectListener&) { return *this; }
    virtual ~CEffectListener() { *link_ = nullptr; }

    // The word given with the effect; wide enough to carry a pointer.
    virtual void OnEffectFinished(uintptr_t) {}

    // What an effect keeps to reach its listener: it reads null once the listener is gone.
    std::shared_ptr<CEffectListener* const> GetLink() const { return link_; }

private:
    std::shared_ptr<CEffectListener*> link_;
};

}  // namespace Velox
