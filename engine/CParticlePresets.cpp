/*
 * Holds the fixed table of particle presets that GetParticlePreset hands out by number. Callers'
 * preset numbers are row positions, and several rows share one animation file. The engine copies a
 * whole row into an emitter when it starts one, and takes only a row's kind and speed when an
 * emitter stops with a final preset.
 */
#include <array>

#include "engine/CParticle.h"

namespace Velox {

namespace {

// Stars, money, hearts, dust, sparks, clouds and puffs; the animations are files of the folder
// "particles".
constexpr std::array<CParticlePreset, kParticlePresetCount> kPresets{{
    {0, "particles/solid_star_anim.xml", 1000, 500, 0.0f, 0.0f, 0.0f},
    {1, "particles/solid_star_anim.xml", 1000, 500, 0.0f, 0.0f, 0.0f},
    {4, "particles/dollar_anim.xml", 2000, 1000, 0.0f, 0.0f, 0.7f},
    {4, "particles/heart_anim.xml", 2000, 1000, 0.0f, 0.0f, 1.0f},
    {6, "particles/solid_star_anim.xml", 1200, 0, 0.0f, 0.0f, 1.0f},
    {2, "particles/dollar_anim.xml", 1000, 500, 0.0f, 0.0f, 0.0f},
    {2, "particles/heart_anim.xml", 1000, 500, 0.0f, 0.0f, 0.0f},
    {8, "particles/dust_anim.xml", 2000, 500, 0.0f, 0.0f, 0.05f},
    {0, "particles/solid_star_anim.xml", 8000, 0, 0.0f, 0.0f, 0.0f},
    {9, "particles/heart_particle.xml", 8000, 0, 0.0f, 0.0f, 0.1f},
    {9, "particles/dollar_particle.xml", 8000, 0, 0.0f, 0.0f, 0.15f},
    {1, "particles/spark_particle.xml", 1000, 500, 0.0f, 0.0f, 0.0f},
    {8, "particles/spark_particle.xml", 1000, 500, 0.0f, 0.0f, 0.05f},
    {4, "particles/solid_star_anim.xml", 2200, 2000, 0.016f, 0.0f, 0.7f},
    {10, "particles/spark_particle.xml", 1000, 500, 0.0f, 0.0f, 0.0f},
    {5, "particles/cloud.xml", 1200, 400, 0.0f, 0.0f, 0.7f},
    {11, "particles/poof.xml", 450, 0, 0.0f, 0.0f, 0.0f},
}};

}  // namespace

// No bounds check: StartEmitter and StopEmitter test the number against kParticlePresetCount
// before calling. The table is static, so the reference stays valid.
const CParticlePreset& GetParticlePreset(int preset) { return kPresets[size_t(preset)]; }

}  // namespace Velox
