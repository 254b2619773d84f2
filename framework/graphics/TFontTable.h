// The program's vector fonts by name: each is loaded on first use and kept until FreeAll at
// shut-down, so text runs may hold plain pointers to them. A name that cannot be opened falls
// back to "fonts/default.mvec", then to the font built into the program, and keeps that fallback.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/core/TString.h"
#include "framework/graphics/TVectorFont.h"

class TFontTable {
public:
    // Reads a whole file by asset name; false when it cannot be opened or read in full.
    using FileReader = std::function<bool(const TString& name, std::vector<uint8_t>* bytes)>;

    static TFontTable& GetInstance();

    // The font of that name (null only when no font at all could be built).
    TVectorFont* GetFont(const TString& name);
    // Destroys every font and empties the table; the drawer's glyph cache, which is keyed by
    // outline addresses inside these fonts, is emptied with it.
    void FreeAll();

    // Swaps how files are read (tests count reads); null restores the file system's reader.
    void SetFileReader(FileReader reader);

    // The font image built into the program.
    static std::vector<uint8_t> BuiltInImage();

private:
    TFontTable();
    bool Read(const TString& name, std::vector<uint8_t>* bytes);

    std::map<TString, std::unique_ptr<TVectorFont>> fonts_;
    FileReader reader_;
};

// Reads a file through the file system's names and prefixes.
bool ReadWholeAssetFile(const TString& name, std::vector<uint8_t>* bytes);
