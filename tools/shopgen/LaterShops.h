#pragma once

#include "tools/shopgen/ShopTable.h"

namespace shopgen {

// Shop `number` (2 to 5) from the first shop's rows: its own wall, floor and music, the same
// stations, and ten levels that start where the first shop's story had got to, with higher goals
// and quicker customers.
ShopRow LaterShop(int number, const ShopRow& first);

}  // namespace shopgen
