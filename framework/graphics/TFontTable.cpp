/*
 * Loads vector fonts by name on first request and keeps each in a map owned by one table, so later
 * requests for that name return the same pointer. Bytes come through a swappable reader, by
 * default one that reads a whole asset file. A name that cannot be read falls back to the default
 * font file, then to the image compiled into the program. FreeAll empties the drawer's glyph cache
 * before it destroys the fonts.
 */
#include "framework/graphics/TFontTable.h"

#include "framework/core/DebugLog.h"
#include "framework/core/TFile.h"
#include "framework/graphics/BuiltInFontData.h"
#include "framework/graphics/TNgMiniVecDraw.h"

namespace {

const TString kDefaultName("__DEFAULT");
const TString kDefaultFile("fonts/default.mvec");

}  // namespace

bool ReadWholeAssetFile(const TString& name, std::vector<uint8_t>* bytes) {
    TFile file;
    if (!file.Open(name, 0)) return false;
    file.Seek(0, 2);
    const long size = file.Tell();
    file.Seek(0, 1);
    // A negative size from Tell counts as a failed read.
    if (size < 0) return false;
    bytes->assign(size_t(size), 0);
    if (size > 0 && file.Read(bytes->data(), unsigned(size)) != unsigned(size)) {
        DebugLog("Font file %s could not be read in full", name.CStr());
        bytes->clear();
    }
    return true;
}

TFontTable& TFontTable::GetInstance() {
    static TFontTable table;
    return table;
}

TFontTable::TFontTable() : reader_(ReadWholeAssetFile) {}

void TFontTable::SetFileReader(FileReader reader) { reader_ = reader ? std::move(reader) : FileReader(ReadWholeAssetFile); }

std::vector<uint8_t> TFontTable::BuiltInImage() { return {kBuiltInFont, kBuiltInFont + kBuiltInFontSize}; }

bool TFontTable::Read(const TString& name, std::vector<uint8_t>* bytes) { return reader_(name, bytes); }

TVectorFont* TFontTable::GetFont(const TString& name) {
    const auto found = fonts_.find(name);
    if (found != fonts_.end()) return found->second.get();

    std::vector<uint8_t> image;
    TString source = name;
    // This name never touches the file system.
    if (name == kDefaultName) {
        image = BuiltInImage();
    } else if (!Read(name, &image)) {
        DebugLog("Font not found: %s", name.CStr());
        source = kDefaultFile;
        // When the requested name is the default file itself, it is not read a second time.
        if (name == kDefaultFile || !Read(kDefaultFile, &image)) {
            // The source records where the image came from, but the map key stays the requested
            // name, so a missing name is not read again on later calls.
            source = kDefaultName;
            image = BuiltInImage();
        }
    }
    auto font = std::make_unique<TVectorFont>(std::move(image), source);
    // The pointer is taken before the move; the unique_ptr keeps the font's address fixed however
    // the map grows.
    TVectorFont* result = font.get();
    fonts_.emplace(name, std::move(font));
    return result;
}

void TFontTable::FreeAll() {
    // FindInstance does not make a drawer just to clear it.
    if (TNgMiniVecDraw* drawer = TNgMiniVecDraw::FindInstance()) drawer->ClearCache();
    fonts_.clear();
}
