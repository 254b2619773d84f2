/*
 * Marks the root screen opaque for the window manager's drawing.
 */
#include "framework/ui/TScreen.h"

TScreen::TScreen() { AddFlags(kWindowCovers); }
