// A triangle mesh loaded from a ".mesh" file: vertices with position, normal and texture
// coordinates, and three vertex indices per triangle. Shared and registered by name like every
// asset, and loaded again from its file after a display reset. The program only loads meshes:
// drawing them is up to a caller.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/TAsset.h"
#include "framework/core/TString.h"
#include "framework/core/TVec2.h"
#include "framework/core/TVec3.h"

class TModel : public TAsset {
public:
    struct Vertex {
        TVec3 position;
        TVec3 normal;
        TVec2 textureCoordinates;
    };

    struct Mesh {
        std::vector<Vertex> vertices;
        // Three per triangle. They are not checked against the vertex count: whoever draws the
        // mesh must treat an index of the vertex count or more as invalid.
        std::vector<uint16_t> indices;
        // The file the mesh was loaded from.
        TString name;
    };

    static TAssetClassKey TypeKey() {
        static const char key = 0;
        return &key;
    }

    // The live model of that name, else the file loaded now and registered under the name; empty
    // when it cannot be loaded.
    static std::shared_ptr<TModel> Get(const TString& name);

    const char* GetClassName() const override { return "TModel"; }
    bool IsKindOf(TAssetClassKey classKey) const override {
        return classKey == TypeKey() || TAsset::IsKindOf(classKey);
    }
    // Loads the mesh again from its file.
    void Restore() override;

    // Only names containing ".mesh". A file shorter than its counts promise still loads: what it
    // lacks reads as zeros.
    bool Load(const char* name);
    // Null before a load and after one that failed before the magic was checked.
    const Mesh* GetMesh() const { return mesh_.get(); }

private:
    std::unique_ptr<Mesh> mesh_;
};
