// The drawing-command language of vector outlines (glyphs of vector fonts and the shapes the
// drawer builds). A stream is a sequence of one-byte commands with their operands, numbers
// little-endian, coordinates signed 16-bit in 1/128 units of the outline's own space:
//   1 new layer   2 u8 left fill style   3 u8 right fill style   4 i16 x, y move to
//   5 i16 x, y line to   6 i16 cx, cy, x, y quadratic curve to   7 u8 r, g, b define colour
//   8 end
// Any other command byte ends the outline as 8 does.
#pragma once

#include <cstddef>
#include <cstdint>

namespace OutlineStream {

enum Op : uint8_t {
    kNewLayer = 1,
    kLeftFill = 2,
    kRightFill = 3,
    kMoveTo = 4,
    kLineTo = 5,
    kCurveTo = 6,
    kDefineColour = 7,
    kEnd = 8,
};

// One command with its operands decoded.
struct Command {
    uint8_t op = kEnd;      // any byte that ends the outline reads as kEnd
    uint8_t style = 0;      // fill styles
    int16_t x[2] = {0, 0};  // points: the end point last (a curve's control point first)
    int16_t y[2] = {0, 0};
    uint8_t rgb[3] = {0, 0, 0};  // colour definitions
};

// Reads the command at p and moves p past it; at an end p stays where it is.
Command Read(const uint8_t*& p);

// Bytes of operands behind a command; -1 for a byte that ends the outline.
int OperandBytes(uint8_t op);

// Whether the stream reaches its end within size bytes, every operand included.
bool IsComplete(const uint8_t* stream, size_t size);

inline int16_t ReadCoordinate(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

}  // namespace OutlineStream
