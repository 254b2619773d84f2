// The tint table: the colours that grey garment, button and wish pictures are drawn in, by tint id,
// read from "data/tints.xml" when a level starts.
#pragma once

#include "framework/core/TColor.h"

// Adds the tints of "data/tints.xml" to the table; a later tint of the same id replaces the colour.
// A missing file or one without "tints" changes nothing.
void LoadTints();

// The tint's colour with its channels as the file gives them, 0..255 (not the 0..1 of TColor
// elsewhere). An id not in the table is entered as transparent black (0, 0, 0, 0).
TColor GetTint(int id);

// The tint as a drawing colour: each channel truncated to an integer and divided by 255.
TColor GetTintDrawColor(int id);

// Empties the table (tests, and a fresh start).
void ClearTints();
