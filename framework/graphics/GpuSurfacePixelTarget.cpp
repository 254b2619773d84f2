#include "framework/graphics/GpuSurfacePixelTarget.h"

#include "platform/gpu/GpuDevice.h"

// The device's 0xAARRGGBB words lie in memory as blue, green, red, alpha on a little-endian
// machine, which is the drawer's byte order.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

bool GpuSurfacePixelTarget::Lock(LockedPixels* out) {
    GpuSurfaceDesc desc;
    if (locked_ || !device_.DescribeSurface(surface_, &desc) || desc.width <= 0 || desc.height <= 0) return false;
    pixels_.assign(size_t(desc.width) * size_t(desc.height), 0);
    if (Failed(device_.ReadPixels(surface_, {0, 0, desc.width, desc.height}, pixels_.data()))) return false;
    width_ = desc.width;
    locked_ = true;
    *out = {reinterpret_cast<uint8_t*>(pixels_.data()), desc.width, desc.height, desc.width * 4};
    return true;
}

void GpuSurfacePixelTarget::Unlock() {
    if (!locked_) return;
    locked_ = false;
    device_.WritePixels(surface_, pixels_.data(), width_);
}
