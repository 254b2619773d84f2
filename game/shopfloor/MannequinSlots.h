// Which garments a mannequin can wear together. Slots 0 and 1 hold two pieces worn together (a top
// and a bottom); slot 2 holds an outfit that takes the whole mannequin. A garment goes only into
// the slot of its mannequin type, so the type names the slot.
#pragma once

#include <array>

// Which of the three slots hold a garment.
using MannequinOccupancy = std::array<bool, 3>;

inline constexpr int kMannequinSlots = 3;
// Only garments of these item ids (the styled ones) can be put on a mannequin.
inline constexpr int kFirstMannequinItemId = 100;
inline constexpr int kLastMannequinItemId = 799;

inline bool IsMannequinSlot(int type) { return type >= 0 && type < kMannequinSlots; }

inline bool IsMannequinItemId(int itemId) {
    return itemId >= kFirstMannequinItemId && itemId <= kLastMannequinItemId;
}

// A garment of this type can go on as it is: its own slot is free, no outfit is worn, and an
// outfit needs a bare mannequin. A type that names no slot never fits.
inline bool CanPlaceInSlots(const MannequinOccupancy& occupied, int type) {
    if (!IsMannequinSlot(type)) return false;
    if (occupied[type] || occupied[2]) return false;
    return type != 2 || (!occupied[0] && !occupied[1]);
}

// A held garment of type held can take the place of a worn one of type worn: the slot the held one
// needs is free once the worn one is off.
inline bool CanSwapInSlots(const MannequinOccupancy& occupied, int worn, int held) {
    if (held == worn || worn == 2) return true;
    if (!IsMannequinSlot(worn) || !IsMannequinSlot(held)) return false;
    if (held == 2) return worn == 0 ? !occupied[1] : !occupied[0];
    if (held == 1) return !occupied[1];
    return !occupied[0];
}
