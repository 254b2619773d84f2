// A script file compiled once and kept as an asset: running the same file again while somebody
// holds its code does not parse it again. The asset manager holds only a weak reference, so the
// cache lasts as long as the code is held.
#pragma once

#include <memory>
#include <string>

#include "framework/core/TAsset.h"
#include "framework/core/TString.h"

class TScriptCode : public TAsset {
public:
    static TAssetClassKey TypeKey() {
        static const char key = 0;
        return &key;
    }

    // The code of a script file: the live asset of that name, else the file compiled now (and
    // registered under its name). Empty for an empty name and on a compile error, whose message
    // goes to *errorText when given. luaPath is the search path the compiler's state is given
    // ("assets/?;../?;?" when empty).
    static std::shared_ptr<TScriptCode> Get(const TString& fileName, const TString& luaPath, TString* errorText);

    explicit TScriptCode(std::string chunk) : chunk_(std::move(chunk)) {}

    const char* GetClassName() const override { return "TScriptCode"; }
    bool IsKindOf(TAssetClassKey classKey) const override {
        return classKey == TypeKey() || TAsset::IsKindOf(classKey);
    }

    // The precompiled chunk; it may hold zero bytes, so always use it with its length.
    const std::string& GetCode() const { return chunk_; }
    size_t GetLength() const { return chunk_.size(); }

private:
    std::string chunk_;
};
