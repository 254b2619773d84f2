#pragma once

#include <cstddef>
#include <memory>

// Identifies an asset class: the value of the class's static TypeKey().
using TAssetClassKey = const void*;

// Base of every named resource that may be shared (textures, sounds, compiled scripts, meshes),
// held by shared pointers and registered by name in the asset manager.
class TAsset : public std::enable_shared_from_this<TAsset> {
public:
    static TAssetClassKey TypeKey() {
        static const char key = 0;
        return &key;
    }

    virtual const char* GetClassName() const { return "TAsset"; }
    // True for this class's key and every base class's; subclasses add their own key.
    virtual bool IsKindOf(TAssetClassKey classKey) const { return classKey == TypeKey(); }
    virtual ~TAsset() = default;
    // Drops device-dependent data before a display change.
    virtual void Release() {}
    // Rebuilds device-dependent data after a display reset.
    virtual void Restore() {}
    // Memory the asset holds while it lives (a texture: its surface).
    virtual size_t GetResidentBytes() const { return 0; }
};

// The asset as a T when it is one (asked through IsKindOf), else empty. The asset must be held by
// a shared pointer.
template <class T>
std::shared_ptr<T> AssetCast(TAsset* asset) {
    if (!asset || !asset->IsKindOf(T::TypeKey())) return nullptr;
    return std::static_pointer_cast<T>(asset->shared_from_this());
}
