// An upgrade catalogue and a shop file of any content, read as the upgrade screen reads them. The
// input is "data/upgrades.xml", a NUL byte, then the shop file; the first byte also says which
// upgrades the player owns. The shop's locks are read, the catalogue loaded without them, the
// shop's pictures chosen, and every key the screen knows looked up and captioned.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "game/shell/UpgradeCatalogue.h"

namespace {

constexpr const char* kCatalogue = "data/upgrades.xml";
constexpr const char* kShop = "data/shop_1.xml";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        InitDebugLog(nullptr);
        ResetFileNames();
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    const auto* split = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t catalogueSize = split ? std::size_t(split - data) : size;
    const std::size_t shopSize = split ? size - catalogueSize - 1 : 0;
    RegisterMemoryFile(kCatalogue, data, static_cast<unsigned>(catalogueSize));
    RegisterMemoryFile(kShop, split ? split + 1 : data, static_cast<unsigned>(shopSize));

    const std::uint8_t owned = data[0];
    TXmlNode root;
    root.Load(kShop);
    std::vector<TString> locks;
    ShopPictures pictures;
    if (TXmlNode* shop = root.FindChild("shop")) {
        locks = ReadUpgradeLocks(*shop);
        pictures = ReadShopPictures(*shop, [owned](const TString& key) { return (UpgradeGroupOf(key) & owned) != 0; });
    }
    UpgradeCatalogue catalogue;
    catalogue.LoadFile(kCatalogue, locks);
    for (const char* key : kAllUpgradeKeys) {
        if (const UpgradeRecord* record = catalogue.Find(key)) {
            const TString caption = TString::Format("%s\n%d", record->title.CStr(), record->value);
            if (record->value < 0) __builtin_trap();
            (void)caption;
        }
    }
    for (const auto& [group, records] : catalogue.GetGroups())
        for (const UpgradeRecord& record : records)
            if (UpgradeGroupOf(record.key) != group) __builtin_trap();

    RegisterMemoryFile(kCatalogue, nullptr, 0);
    RegisterMemoryFile(kShop, nullptr, 0);
    return 0;
}
