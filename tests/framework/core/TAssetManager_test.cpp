/*
 * Tests an asset registry and an asset map. The registry holds assets only by weak reference:
 * entries whose asset is gone stay counted until ReleaseAll erases them, and Release and Restore
 * reach live assets in name order. The map turns backslashes into slashes and asks the registered
 * loaders in rank order until one returns an asset. FakeAsset logs its device calls to gCalls,
 * FakeSound supplies a class key for IsKindOf and AssetCast, and ListLoader records each name it
 * is asked for. Loaders are registered globally, so each test that registers its local loaders
 * unregisters them before it ends.
 */
#include "framework/core/TAssetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "framework/core/TAssetLoader.h"
#include "framework/core/TAssetMap.h"

namespace {

// Records which device calls reached which asset.
std::vector<std::string> gCalls;

// Writes "release <name>" or "restore <name>" to gCalls, so a test can check which assets were
// reached and in what order.
class FakeAsset : public TAsset {
public:
    explicit FakeAsset(std::string name) : name_(std::move(name)) {}
    void Release() override { gCalls.push_back("release " + name_); }
    void Restore() override { gCalls.push_back("restore " + name_); }

private:
    std::string name_;
};

class FakeSound : public TAsset {
public:
    static TAssetClassKey TypeKey() {
        // Only the address of this static matters: it is unique to FakeSound and serves as its
        // class key.
        static const char key = 0;
        return &key;
    }
    const char* GetClassName() const override { return "FakeSound"; }
    // Also passes TAsset's own answer through, so a FakeSound is a kind of TAsset as well.
    bool IsKindOf(TAssetClassKey key) const override { return key == TypeKey() || TAsset::IsKindOf(key); }
};

class ListLoader : public TAssetLoader {
public:
    ListLoader(std::string suffix, bool makesSounds) : suffix_(std::move(suffix)), makesSounds_(makesSounds) {}
    // Every name asked for is recorded, even those it refuses, so a test can tell which loaders
    // were reached before one made the asset.
    std::shared_ptr<TAsset> Load(const TString& name) override {
        tried.push_back(name.CStr());
        const std::string text = name.CStr();
        // The size check comes first so that text.size() - suffix_.size() cannot wrap around for a
        // name shorter than the suffix; a refused name returns null and the next loader is asked.
        if (text.size() < suffix_.size() || text.compare(text.size() - suffix_.size(), suffix_.size(), suffix_) != 0)
            return nullptr;
        if (makesSounds_) return std::make_shared<FakeSound>();
        return std::make_shared<FakeAsset>(text);
    }
    std::vector<std::string> tried;

private:
    std::string suffix_;
    bool makesSounds_;
};

// An asset holding a fixed amount of memory.
class HeldBytesAsset : public FakeSound {
public:
    // Derives from FakeSound so it is counted under FakeSound's key.
    explicit HeldBytesAsset(size_t bytes) : bytes_(bytes) {}
    size_t GetResidentBytes() const override { return bytes_; }

private:
    size_t bytes_;
};

TEST(TAssetManager, ResidentBytesSumTheLiveAssetsOfAClass) {
    TAssetManager manager;
    auto small = std::make_shared<HeldBytesAsset>(100);
    auto large = std::make_shared<HeldBytesAsset>(4000);
    auto plain = std::make_shared<FakeAsset>("plain");
    manager.AddAsset("small", small);
    manager.AddAsset("large", large);
    manager.AddAsset("plain", plain);
    // 100 + 4000: the plain FakeAsset is no FakeSound and is left out.
    EXPECT_EQ(manager.GetResidentBytes(FakeSound::TypeKey()), 4100u);
    EXPECT_EQ(manager.GetResidentBytes(TAsset::TypeKey()), 4100u) << "a plain asset holds nothing of its own";
    // Drops the only strong reference, so the registry's weak entry for "large" expires.
    large.reset();
    EXPECT_EQ(manager.GetResidentBytes(FakeSound::TypeKey()), 100u) << "an asset gone holds nothing";
}

TEST(TAssetManager, HoldsOnlyWeakReferences) {
    TAssetManager manager;
    auto asset = std::make_shared<FakeAsset>("a");
    manager.AddAsset("a:tex", asset);
    EXPECT_EQ(manager.FindAsset("a:tex"), asset);
    asset.reset();
    EXPECT_EQ(manager.FindAsset("a:tex"), nullptr);
    // The expired entry still counts until ReleaseAll erases it.
    EXPECT_EQ(manager.GetAssetCount(), 1);
    manager.ReleaseAll();
    EXPECT_EQ(manager.GetAssetCount(), 0);

    EXPECT_EQ(manager.FindAsset("never"), nullptr);
    EXPECT_EQ(manager.GetAssetCount(), 1) << "an absent lookup leaves an empty entry";
    // Erasing the empty entry brings the count back to 0.
    manager.RemoveAsset("never");
    EXPECT_EQ(manager.GetAssetCount(), 0);
}

TEST(TAssetManager, ReleaseAndRestoreReachOnlyLiveAssetsInNameOrder) {
    gCalls.clear();
    TAssetManager manager;
    auto b = std::make_shared<FakeAsset>("b");
    auto a = std::make_shared<FakeAsset>("a");
    manager.AddAsset("b", b);
    manager.AddAsset("a", a);
    // The shared_ptr is a temporary, so "dead" has expired before RestoreAll runs and never
    // receives a call.
    manager.AddAsset("dead", std::make_shared<FakeAsset>("dead"));
    manager.RestoreAll();
    EXPECT_EQ(manager.GetAssetCount(), 3) << "RestoreAll skips expired entries without erasing";
    manager.ReleaseAll();
    // "a" comes before "b" although "b" was added first: both passes go in name order.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"restore a", "restore b", "release a", "release b"}));
    // ReleaseAll erased only the expired "dead" entry and kept the two live ones.
    EXPECT_EQ(manager.GetAssetCount(), 2);
}

TEST(TAssetManager, SingletonFollowsThePlatformsManager) {
    EXPECT_EQ(TAssetManager::GetInstance(), nullptr);
    {
        TAssetManager manager;
        TAssetManager::SetInstance(&manager);
        EXPECT_EQ(TAssetManager::GetInstance(), &manager);
    }
    // Destroying the manager that was set clears the singleton again.
    EXPECT_EQ(TAssetManager::GetInstance(), nullptr);
}

TEST(TAssetMap, LoadersAreTriedInRankOrderAndNamesUseSlashes) {
    ListLoader textures(".png", false), models(".mesh", false), sounds(".ogg", true);
    // Registered out of rank order on purpose. The tried lists below show the order texture,
    // model, sound: the texture loader makes rack.png, so the others never see it; ding.ogg passes
    // the model loader and is made by the sound loader; missing.xyz reaches all three.
    TAssetLoader::Register(TAssetLoader::kSoundRank, &sounds);
    TAssetLoader::Register(TAssetLoader::kTextureRank, &textures);
    TAssetLoader::Register(TAssetLoader::kModelRank, &models);
    {
        TAssetMap map;
        // The list ends at the null pointer.
        const char* names[] = {"art\\shop\\rack.png", "audio/sfx/ding.ogg", "missing.xyz", nullptr};
        map.LoadAssets(names);
        EXPECT_NE(map.Find("art/shop/rack.png"), nullptr);
        EXPECT_NE(map.Find("art\\shop\\rack.png"), nullptr);
        EXPECT_NE(map.Find("audio/sfx/ding.ogg"), nullptr);
        // missing.xyz was refused by every loader, so it leaves no entry.
        EXPECT_EQ(map.GetCount(), 2);
        EXPECT_EQ(sounds.tried, (std::vector<std::string>{"audio/sfx/ding.ogg", "missing.xyz"}));
        EXPECT_EQ(models.tried.size(), 2u) << "the texture loader made the first one";

        auto given = std::make_shared<FakeAsset>("given");
        map.Load("x\\given", given);
        EXPECT_EQ(map.Find("x/given"), given);
    }
    // The registry outlives these local loaders, so they must be removed before they are
    // destroyed.
    TAssetLoader::Register(TAssetLoader::kSoundRank, nullptr);
    TAssetLoader::Register(TAssetLoader::kTextureRank, nullptr);
    TAssetLoader::Register(TAssetLoader::kModelRank, nullptr);
}

TEST(TAssetMap, SoundLookups) {
    ScratchFileSystem files;
    ListLoader sounds(".ogg", true);
    TAssetLoader::Register(TAssetLoader::kSoundRank, &sounds);
    TAssetMap map;
    map.Load("rack.png", std::make_shared<FakeAsset>("rack"));
    // The entry exists but is no FakeSound: the result is null, and it is not logged as a missing
    // sound.
    EXPECT_EQ(map.GetSound<FakeSound>("rack.png"), nullptr);
    EXPECT_EQ(files.Log().find("Sound asset not found"), std::string::npos) << "a texture is no missing sound";

    // Without auto-load, no loader is asked even though one handles .ogg, and the miss is logged.
    EXPECT_EQ(map.GetSound<FakeSound>("ding.ogg"), nullptr);
    EXPECT_NE(files.Log().find("Sound asset not found: ding.ogg"), std::string::npos);

    map.SetAutoLoad(true);
    // With auto-load the sound loader makes it; the slash form then finds that same object.
    auto sound = map.GetSound<FakeSound>("sfx\\ding.ogg");
    ASSERT_NE(sound, nullptr);
    EXPECT_STREQ(sound->GetClassName(), "FakeSound");
    EXPECT_EQ(map.GetSound<FakeSound>("sfx/ding.ogg"), sound);
    TAssetLoader::Register(TAssetLoader::kSoundRank, nullptr);
}

// AssetCast follows IsKindOf: a FakeSound casts to itself and to TAsset, a plain asset does not,
// and null stays null.
TEST(TAsset, CastsFollowIsKindOf) {
    std::shared_ptr<TAsset> sound = std::make_shared<FakeSound>();
    std::shared_ptr<TAsset> plain = std::make_shared<FakeAsset>("p");
    EXPECT_EQ(AssetCast<FakeSound>(sound.get()), sound);
    EXPECT_EQ(AssetCast<TAsset>(sound.get()), sound);
    EXPECT_EQ(AssetCast<FakeSound>(plain.get()), nullptr);
    EXPECT_EQ(AssetCast<FakeSound>(nullptr), nullptr);
}

}  // namespace
