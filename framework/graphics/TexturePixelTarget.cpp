#include "framework/graphics/TexturePixelTarget.h"

#include "framework/graphics/TTexture.h"

// The texture's 0xAARRGGBB words lie in memory as blue, green, red, alpha on a little-endian
// machine, which is the drawer's byte order.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

bool TexturePixelTarget::Lock(LockedPixels* out) {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    if (locked_ || !texture_ || !texture_->Lock(&pixels, &pitch)) return false;
    locked_ = true;
    // Only the image is drawn into; a square surface's padding stays as it is.
    *out = {reinterpret_cast<uint8_t*>(pixels), texture_->GetWidth(), texture_->GetHeight(), pitch * 4};
    return true;
}

void TexturePixelTarget::Unlock() {
    if (!locked_) return;
    locked_ = false;
    texture_->Unlock();
}
