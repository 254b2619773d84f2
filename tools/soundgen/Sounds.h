#pragma once

#include <string>
#include <vector>

// One generated sound: its asset path, its channels (effects mono, music stereo) and the function
// that makes its samples (interleaved when stereo).
struct Sound {
    std::string path;
    int channels;
    std::vector<float> (*make)();
};

std::vector<Sound> EffectSounds();
std::vector<Sound> MusicSounds();
std::vector<Sound> CustomerSounds();
std::vector<Sound> ShopSounds();
