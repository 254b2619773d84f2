#pragma once

#include <string>

#include "tools/shopgen/ShopTable.h"

namespace shopgen {

// "data/shop_N.xml": the shop's furniture and its story levels.
std::string StoryShopFile(const ShopRow& shop);
// "data/shop_N_endless.xml": the furniture with the endless stars, the first day as level 1 and
// the days that grow the floor.
std::string EndlessShopFile(const ShopRow& shop);

}  // namespace shopgen
