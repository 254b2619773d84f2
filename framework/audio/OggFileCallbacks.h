#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <vector>

class TFile;

// Decoder callbacks over an open framework file; closing closes the file.
ov_callbacks OggFileCallbacks();

// Reads a whole open file into memory and closes it.
std::vector<std::uint8_t> ReadWholeFile(TFile* file);
