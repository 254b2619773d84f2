// The built-in mouse cursor as PNG file bytes, built into the program.
#pragma once

extern const unsigned char kSystemCursorPng[];
extern const unsigned kSystemCursorPngSize;
