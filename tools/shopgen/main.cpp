// shopgen OUTPUT_FOLDER: writes every shop file of the shop table into OUTPUT_FOLDER and prints one
// manifest line per file (see tools/content/README.md).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/content/GeneratedFiles.h"
#include "tools/shopgen/ShopFileWriter.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: shopgen OUTPUT_FOLDER\n");
        return 2;
    }
    // Plain text from the table alone: no library shapes the bytes.
    GeneratedFiles files(argv[1], "shopgen", "none");
    bool ok = true;
    for (const shopgen::ShopRow& shop : shopgen::ShopTable()) {
        const std::string number = std::to_string(shop.number);
        ok = files.Write("data/shop_" + number + ".xml", Bytes(shopgen::StoryShopFile(shop))) && ok;
        ok = files.Write("data/shop_" + number + "_endless.xml", Bytes(shopgen::EndlessShopFile(shop))) && ok;
    }
    return ok ? 0 : 1;
}
