/*
 * Decodes the one-byte commands of an outline stream. OperandBytes gives each command's operand
 * size and returns -1 for kEnd and any unknown byte, which both end the stream. Read decodes one
 * command from that size and steps past it. IsComplete uses the sizes alone to check that a buffer
 * holds a whole stream.
 */
#include "framework/graphics/OutlineStream.h"

namespace OutlineStream {

int OperandBytes(uint8_t op) {
    switch (op) {
        case kNewLayer: return 0;
        case kLeftFill:
        case kRightFill: return 1;
        case kMoveTo:
        case kLineTo: return 4;
        case kCurveTo: return 8;
        case kDefineColour: return 3;
        default: return -1;
    }
}

Command Read(const uint8_t*& p) {
    Command c;
    const int operands = OperandBytes(*p);
    if (operands < 0 || *p == kEnd) return c;
    c.op = *p;
    const uint8_t* at = p + 1;
    switch (c.op) {
        case kLeftFill:
        case kRightFill: c.style = at[0]; break;
        case kMoveTo:
        case kLineTo:
            c.x[1] = ReadCoordinate(at);
            c.y[1] = ReadCoordinate(at + 2);
            break;
        case kCurveTo:
            c.x[0] = ReadCoordinate(at);
            c.y[0] = ReadCoordinate(at + 2);
            c.x[1] = ReadCoordinate(at + 4);
            c.y[1] = ReadCoordinate(at + 6);
            break;
        case kDefineColour: c.rgb[0] = at[0], c.rgb[1] = at[1], c.rgb[2] = at[2]; break;
        default: break;
    }
    p = at + operands;
    return c;
}

bool IsComplete(const uint8_t* stream, size_t size) {
    size_t at = 0;
    while (at < size) {
        const int operands = OperandBytes(stream[at]);
        // A terminating byte was reached with every earlier operand inside the buffer.
        if (operands < 0) return true;
        at += 1 + size_t(operands);
        // The last command's operands run past the buffer.
        if (at > size) return false;
    }
    // The bytes ran out before any terminating byte.
    return false;
}

}  // namespace OutlineStream
