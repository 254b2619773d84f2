#pragma once

#include <cstdint>
#include <vector>

// Encodes straight-alpha RGBA pixels as PNG bytes that depend on nothing but the pixels and the
// libpng and zlib versions: no time, no text, no gamma chunk, fixed compression settings. With
// keepAlpha false the alpha bytes are dropped and the file is plain RGB.
std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height, bool keepAlpha);

// True when every pixel's alpha is 255.
bool IsOpaque(const std::vector<std::uint8_t>& rgba);
