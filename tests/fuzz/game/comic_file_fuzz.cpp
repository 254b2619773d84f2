// A comics file of any content read as the comic screen reads it: the input is "data/comics.xml",
// and the comic before and after every level of every shop (and a few out of range) is looked up.
#include <cstddef>
#include <cstdint>

#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "game/shell/ComicCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        InitDebugLog(nullptr);
        ResetFileNames();
        return true;
    }();
    (void)ready;
    RegisterMemoryFile("data/comics.xml", data, static_cast<unsigned>(size));
    LoadComic(ComicMoment::kBeforeLevel, 0, 0);
    TXmlNode document;
    document.Load("data/comics.xml");
    for (int shop = -1; shop <= 5; ++shop) {
        for (int level = -1; level <= 10; ++level) {
            FindComic(document, ComicMoment::kBeforeLevel, shop, level);
            FindComic(document, ComicMoment::kAfterLevel, shop, level);
        }
    }
    RegisterMemoryFile("data/comics.xml", nullptr, 0);
    return 0;
}
