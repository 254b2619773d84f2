// Meshes loaded from ".mesh" files published in memory.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>

#include "framework/core/TAssetMap.h"
#include "framework/graphics/TModel.h"
#include "tests/framework/graphics/AnimationFileWriter.h"
#include "tests/framework/graphics/TextureTestSupport.h"

namespace {

// One triangle over three vertices, every value distinct.
std::vector<uint8_t> Triangle() {
    // Each vertex is eight values in thousandths: position x y z, normal x y z, then texture u v.
    // So {1000, -1500, 0, 0, 0, 1000, 250, 750} reads as position (1, -1.5, 0), normal (0, 0, 1)
    // and coordinates (0.25, 0.75).
    return MeshBytes({{1000, -1500, 0, 0, 0, 1000, 250, 750},
                      {std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), 1, 0, -1000, 0, 0, 1},
                      {0, 0, 0, 0, 0, 0, 0, 0}},
                     {{0, 1, 2}});
}

TEST(ModelTest, ValuesAreThousandthsAndIndicesComeInThrees) {
    PublishedFile file("models/tri.mesh", Triangle());
    TModel model;
    ASSERT_TRUE(model.Load("models/tri.mesh"));
    const TModel::Mesh* mesh = model.GetMesh();
    ASSERT_NE(mesh, nullptr);
    // The mesh takes its name from the path given to Load.
    EXPECT_EQ(mesh->name, TString("models/tri.mesh"));
    ASSERT_EQ(mesh->vertices.size(), 3u);
    const TModel::Vertex& v = mesh->vertices[0];
    EXPECT_EQ(v.position, TVec3(1.0f, -1.5f, 0.0f));
    EXPECT_EQ(v.normal, TVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(v.textureCoordinates.x, 0.25f);
    EXPECT_EQ(v.textureCoordinates.y, 0.75f);
    // The int16 extremes -32768 and 32767 divided by 1000 give -32.768 and 32.767.
    EXPECT_EQ(mesh->vertices[1].position, TVec3(-32.768f, 32.767f, 0.001f)) << "the extremes";
    EXPECT_EQ(mesh->vertices[1].normal.y, -1.0f);
    // One triangle in the file gives three indices.
    EXPECT_EQ(mesh->indices, (std::vector<uint16_t>{0, 1, 2}));
}

// Name checks refuse a load before any mesh exists. A file that is found but refused for its
// content still leaves a mesh behind.
TEST(ModelTest, LoadsAndRefusals) {
    struct Case {
        const char* name;
        const char* file;
        std::optional<std::vector<uint8_t>> bytes;  // none: no file
        const char* load;
        bool ok;
        bool meshLeft;
    };
    // An empty file is accepted and leaves an empty mesh. A bad or too short magic refuses the
    // load but still leaves a mesh, which must be empty.
    const Case cases[] = {
        {"empty mesh", "m/empty.mesh", MeshBytes({}, {}), "m/empty.mesh", true, true},
        {"no extension in the name", "m/tri", Triangle(), "m/tri", false, false},
        {"the file exists, the name lacks .mesh", "m/tri.mesh", Triangle(), "m/tri", false, false},
        {"missing file", "m/other.mesh", Triangle(), "m/missing.mesh", false, false},
        {"bad magic", "m/bad.mesh", MeshBytes({{1, 2, 3, 4, 5, 6, 7, 8}}, {}, "TRIX"), "m/bad.mesh", false, true},
        {"shorter than the magic", "m/tiny.mesh", std::vector<uint8_t>{'T', 'R'}, "m/tiny.mesh", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case publishes its bytes under c.file only for this iteration, so one case's file
        // cannot answer another case's load.
        PublishedFile file(c.file, *c.bytes);
        TModel model;
        EXPECT_EQ(model.Load(c.load), c.ok);
        // Whatever mesh remains after a load, refused or accepted, must hold no vertices and no
        // indices.
        ASSERT_EQ(model.GetMesh() != nullptr, c.meshLeft);
        if (model.GetMesh()) {
            EXPECT_TRUE(model.GetMesh()->vertices.empty());
            EXPECT_TRUE(model.GetMesh()->indices.empty());
        }
    }
}

TEST(ModelTest, AShortFileLoadsWithZerosForWhatItLacks) {
    std::vector<uint8_t> bytes = MeshBytes({{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000}, {9000, 9000, 9000, 9000, 9000, 9000, 9000, 9000}},
                                           {{1, 0, 1}, {1, 1, 1}});
    // Cut inside the second vertex's position: its y and everything after are missing.
    bytes.resize(8 + 16 + 2);
    // The 26 bytes kept are the 8 before the vertices, the first vertex's eight 2-byte values, and
    // the second vertex's x.
    PublishedFile file("m/short.mesh", bytes);
    TModel model;
    ASSERT_TRUE(model.Load("m/short.mesh"));
    const TModel::Mesh& mesh = *model.GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 2u);
    // The first vertex is whole: its eighth value, 8000, reads as 8.0.
    EXPECT_EQ(mesh.vertices[0].textureCoordinates.y, 8.0f);
    // 9000 gives x = 9.0; the cut y and z read as 0.
    EXPECT_EQ(mesh.vertices[1].position, TVec3(9.0f, 0.0f, 0.0f));
    EXPECT_EQ(mesh.vertices[1].textureCoordinates.x, 0.0f);
    // Both declared triangles survive as six indices, all zero because their bytes were cut. The
    // file's values {1, 0, 1, 1, 1, 1} never arrive.
    EXPECT_EQ(mesh.indices, (std::vector<uint16_t>(6, 0)));
}

TEST(ModelTest, GetSharesTheLiveModelAndRestoreReadsTheFileAgain) {
    TAssetManager assets;
    // Get goes through the installed asset manager; this local one is removed again at the end,
    // before it goes out of scope.
    TAssetManager::SetInstance(&assets);
    std::shared_ptr<TModel> model;
    {
        PublishedFile file("m/live.mesh", MeshBytes({{1000, 0, 0, 0, 0, 0, 0, 0}}, {}));
        model = TModel::Get("m/live.mesh");
        ASSERT_NE(model, nullptr);
        // A second Get of the same name shares the live object, while a name with no file gives
        // nullptr.
        EXPECT_EQ(TModel::Get("m/live.mesh"), model);
        EXPECT_EQ(TModel::Get("m/missing.mesh"), nullptr);
    }
    // The old file is gone and new bytes are published under the same name.
    PublishedFile changed("m/live.mesh", MeshBytes({{2000, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}}, {{0, 1, 1}}));
    // RestoreAll reloads into the object the test still holds: its mesh now has two vertices, and
    // the first x is 2000 thousandths.
    assets.RestoreAll();
    ASSERT_EQ(model->GetMesh()->vertices.size(), 2u);
    EXPECT_EQ(model->GetMesh()->vertices[0].position.x, 2.0f);
    EXPECT_TRUE(model->IsKindOf(TAsset::TypeKey()));
    EXPECT_STREQ(model->GetClassName(), "TModel");
    // The last reference is dropped while the manager is still installed, and only then is the
    // manager removed.
    model.reset();
    TAssetManager::SetInstance(nullptr);
}

class ModelLoaderTest : public FakeRendererTest {};

// The asset map turns a ".mesh" name into a TModel only while the renderer exists. After
// DestroyInstance, a fresh map finds nothing, even though the file is still published.
TEST_F(ModelLoaderTest, AnAssetMapLoadsAMeshNameAsAModelWhileTheDisplayLives) {
    PublishedFile file("m/map.mesh", MeshBytes({{0, 0, 0, 0, 0, 0, 0, 0}}, {}));
    Open();
    TAssetMap map;
    map.Load("m/map.mesh");
    EXPECT_NE(AssetCast<TModel>(map.Find("m/map.mesh").get()), nullptr);
    map.Load("m/none.mesh");
    // A name without a file leaves no entry in the map.
    EXPECT_EQ(map.Find("m/none.mesh"), nullptr);
    TRenderer::DestroyInstance();
    TAssetMap later;
    later.Load("m/map.mesh");
    EXPECT_EQ(later.Find("m/map.mesh"), nullptr) << "withdrawn with the display";
}

}  // namespace
