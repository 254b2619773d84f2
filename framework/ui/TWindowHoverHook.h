// Told of every hover over a window that does not handle hovering itself (tool tips and the like).
#pragma once

#include "framework/graphics/TRect.h"

class TWindow;

class TWindowHoverHook {
public:
    virtual ~TWindowHoverHook() = default;
    // The point is in the window's coordinates; true handles the hover.
    virtual bool OnHover(TWindow* window, const TPoint& p) = 0;
};
