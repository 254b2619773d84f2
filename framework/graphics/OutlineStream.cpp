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

bool IsComplete(const uint8_t* stream, size_t size) {
    size_t at = 0;
    while (at < size) {
        const int operands = OperandBytes(stream[at]);
        if (operands < 0) return true;
        at += 1 + size_t(operands);
        if (at > size) return false;
    }
    return false;
}

}  // namespace OutlineStream
