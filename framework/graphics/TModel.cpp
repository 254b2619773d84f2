/*
 * Reads a binary mesh file with an 8-byte header, then the vertices, then the triangles. The
 * header holds a four-byte magic and little-endian 16-bit vertex and triangle counts. Each vertex
 * takes 16 bytes of signed thousandths, and each triangle takes 6 bytes of 16-bit indices. Get
 * returns a model already registered under the name, else loads a new one and registers it;
 * Restore reloads from the name kept in the mesh.
 */
#include "framework/graphics/TModel.h"

#include <cstring>

#include "framework/core/TAssetManager.h"
#include "framework/core/TFile.h"

namespace {

constexpr char kMagic[4] = {'T', 'R', 'I', 'S'};
constexpr size_t kVertexBytes = 8 * 2;
constexpr size_t kTriangleBytes = 3 * 2;

// Little-endian: bytes 0x18 0xFC give 0xFC18, which Thousandths reads as -1000, that is -1.0.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Stored values are thousandths.
float Thousandths(const uint8_t* p) { return float(int16_t(U16(p))) / 1000.0f; }

}  // namespace

std::shared_ptr<TModel> TModel::Get(const TString& name) {
    TAssetManager* assets = TAssetManager::GetInstance();
    if (assets) {
        // An asset of another class under the name fails the cast, so the file is loaded anew.
        if (auto live = AssetCast<TModel>(assets->FindAsset(name).get())) return live;
    }
    auto model = std::make_shared<TModel>();
    // A failed load returns empty and registers nothing.
    if (!model->Load(name.CStr())) return nullptr;
    if (assets) assets->AddAsset(name, model);
    return model;
}

bool TModel::Load(const char* name) {
    mesh_.reset();
    const TString fileName = name ? name : "";
    if (fileName.Find(".mesh") < 0) return false;
    TFile file;
    if (!file.Open(fileName, kFileModeReadBinary)) return false;
    // The mesh exists before the magic is checked, so a wrong magic leaves an empty mesh rather
    // than null.
    mesh_ = std::make_unique<Mesh>();
    uint8_t header[8] = {};
    file.Read(header, sizeof header);
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return false;

    // With 3 vertices and 1 triangle the body is 3 x 16 + 1 x 6 = 54 bytes.
    const size_t vertexCount = U16(header + 4);
    const size_t triangleCount = U16(header + 6);
    // The counts are 16-bit, so this stays small whatever the file says; what it lacks stays 0.
    std::vector<uint8_t> body(vertexCount * kVertexBytes + triangleCount * kTriangleBytes, 0);
    if (!body.empty()) file.Read(body.data(), unsigned(body.size()));

    mesh_->vertices.resize(vertexCount);
    const uint8_t* at = body.data();
    for (Vertex& v : mesh_->vertices) {
        // Bytes 0 to 5 hold the position, 6 to 11 the normal and 12 to 15 the texture coordinates.
        v.position = TVec3(Thousandths(at), Thousandths(at + 2), Thousandths(at + 4));
        v.normal = TVec3(Thousandths(at + 6), Thousandths(at + 8), Thousandths(at + 10));
        v.textureCoordinates = TVec2(Thousandths(at + 12), Thousandths(at + 14));
        at += kVertexBytes;
    }
    mesh_->indices.resize(triangleCount * 3);
    // The indices follow straight after the last vertex, so at carries on from the vertex loop.
    for (uint16_t& index : mesh_->indices) {
        index = U16(at);
        at += 2;
    }
    mesh_->name = fileName;
    return true;
}

void TModel::Restore() {
    if (!mesh_) return;
    // The name is copied first because Load resets the mesh that owns it.
    const TString name = mesh_->name;
    Load(name.CStr());
}
