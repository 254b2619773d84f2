// The window types the game's scripts make by name ("MenuState{ ... }"), in the order they are
// registered. A screen whose class has not been written yet is a plain window until it is.
#pragma once

#include <array>

#include "framework/ui/TWindow.h"

class TWindowManager;

struct GameWindowType {
    const char* name;
    TWindowCreateFunc create;
};

const std::array<GameWindowType, 16>& GameWindowTypes();

// Each type, in the table's order; a later registration of a name replaces an earlier one, so
// "TextEdit" gives scripts the game's own class.
void RegisterGameWindowTypes(TWindowManager& windows);
