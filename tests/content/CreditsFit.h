#pragma once

#include <filesystem>

#include "ContentCheck.h"

namespace content {

// The credits window lays out its left column, right column and headings independently, so a
// piece that wraps pushes its block a row off the others: every piece of the credits file must
// lay out as one line in its block, at the font, size and widths that "scripts/credits.lua" gives
// the window.
Problems CheckCreditsFit(const std::filesystem::path& assets);

}  // namespace content
