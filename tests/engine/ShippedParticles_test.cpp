// The particle pictures the game ships: every preset's animation loads from assets/ with frames to
// play over a particle's life, and the quick player's trail stars are there.
#include <gtest/gtest.h>

#include <string>

#include "engine/CParticle.h"
#include "engine/CParticleAnimation.h"
#include "framework/core/FileNames.h"
#include "framework/graphics/TTexture.h"
#include "tests/framework/core/FileTestSupport.h"
#include "tests/framework/graphics/TextureTestSupport.h"

namespace {

class ShippedParticlesTest : public FakeRendererTest {
protected:
    void SetUp() override {
        FakeRendererTest::SetUp();
        Open();
        IndexFolder(PROJECT_SOURCE_DIR "/assets", "");
    }
    ScratchFileSystem files;
};

TEST_F(ShippedParticlesTest, EveryPresetAnimationLoadsWithFramesOfItsSheet) {
    for (int preset = 0; preset < Velox::kParticlePresetCount; ++preset) {
        const char* name = Velox::GetParticlePreset(preset).animation;
        SCOPED_TRACE(name);
        const auto animation = Velox::LoadAnimatedTexture(name);
        ASSERT_NE(animation, nullptr);
        EXPECT_GE(animation->GetFrameCount(), 1);
    }
    EXPECT_EQ(files.Log().find("not found"), std::string::npos) << files.Log();
}

TEST_F(ShippedParticlesTest, TheTrailStarsArePictures) {
    for (const char* name : {"particles/star_mk2", "particles/star_mk3"}) {
        const auto texture = TTexture::Get(name, 0);
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_GT(texture->GetWidth(), 0) << name;
    }
}

}  // namespace
