// Particle emitters on any animation description: the input stands for every particle file the
// presets name (and the second animation of the trail presets); its first byte picks the picture
// that places picture particles (clear, one opaque pixel, all opaque). Every preset is started,
// run for 50 updates and drawn on the scripted device.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/CParticleEngine.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/TAssetManager.h"
#include "framework/core/TRandom.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "platform/gpu/FakeGpuDevice.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/framework/graphics/ImageFixtures.h"

namespace {

const char* const kSecondAnimation = "particles/second_anim.xml";
const char* const kPictures[] = {"fuzz/clear.png", "fuzz/one.png", "fuzz/full.png"};

// A renderer on the scripted device and the pictures, made once for the whole run.
struct Stage {
    Stage() {
        TAssetManager::SetInstance(&assets);
        renderer = TRenderer::CreateInstance(std::make_unique<FakeGpuDevice>(), std::make_unique<FakeDisplayHost>());
        renderer->GetDisplay().SetDisplay(800, 600, false, false, false, false);
        const auto picture = [](int opaque) {
            return EncodePng(RgbaPng(16, 12, [opaque](int x, int y) {
                const bool on = opaque == 2 || (opaque == 1 && x == 5 && y == 7);
                return std::array<uint8_t, 4>{255, 200, 0, uint8_t(on ? 255 : 0)};
            }));
        };
        for (int i = 0; i < 3; ++i) {
            pictures.push_back(picture(i));
            RegisterMemoryFile(kPictures[i], pictures.back().data(), unsigned(pictures.back().size()));
        }
        // A small sheet that descriptions may name as their image.
        sheet = picture(2);
        RegisterMemoryFile("particles/sheet.png", sheet.data(), unsigned(sheet.size()));
        for (int preset = 0; preset < Velox::kParticlePresetCount; ++preset)
            names.insert(Velox::GetParticlePreset(preset).animation);
        names.insert(kSecondAnimation);
    }

    TAssetManager assets;
    TRenderer* renderer = nullptr;
    std::vector<std::vector<uint8_t>> pictures;
    std::vector<uint8_t> sheet;
    std::set<std::string> names;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Stage stage;
    for (const std::string& name : stage.names) RegisterMemoryFile(name.c_str(), data, static_cast<unsigned>(size));
    {
        TRandom random;
        random.InitGenRand(static_cast<uint32_t>(size));
        Velox::CParticleEngine engine(Velox::GeneratorRandom(random));
        Velox::CParticleData place;
        place.point = TVec2(400, 300);
        place.rectangle = TRect(100, 100, 300, 250);
        place.targetsX.assign(20, 120);
        place.targetsY.assign(20, 80);
        place.secondPicture = kPictures[size ? data[0] % 3 : 0];
        Velox::CParticleData trail = place;
        trail.secondPicture = kSecondAnimation;
        for (int preset = 0; preset < Velox::kParticlePresetCount; ++preset) {
            const bool staggered = Velox::GetParticlePreset(preset).kind == int(Velox::CParticleKind::Staggered);
            engine.StartEmitter(preset, 20, preset % 2 == 0, staggered ? &trail : &place, preset);
        }
        for (int step = 0; step < 50; ++step) engine.Update();
        if (stage.renderer->BeginDraw(false)) {
            if (stage.renderer->Begin2d()) {
                engine.Draw();
                stage.renderer->End2d();
            }
            stage.renderer->EndDraw(false);
        }
    }
    for (const std::string& name : stage.names) RegisterMemoryFile(name.c_str(), nullptr, 0);
    return 0;
}
