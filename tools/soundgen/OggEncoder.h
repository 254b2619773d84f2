#pragma once

#include <cstdint>
#include <vector>

// Encodes samples (mono, or interleaved stereo) at 44,100 Hz as Ogg Vorbis. The bytes depend only on
// the samples, the stream serial and the library versions: samples are rounded to 16 bits first,
// the comment header holds nothing but the encoder's vendor text, and the serial is the caller's.
std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int channels, std::uint32_t serial,
                                          float quality);
