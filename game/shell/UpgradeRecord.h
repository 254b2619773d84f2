// One upgrade of the catalogue, as the upgrade screen lists it and hands it to the purchase
// pop-up.
#pragma once

#include <cstdint>

#include "framework/core/TString.h"

struct UpgradeRecord {
    // The size word that comes with the record when the upgrade screen opens the pop-up.
    static constexpr uint32_t kHandOverSize = 24;

    // A group number, a point and the grade within the group ("3.1"); also the name of the
    // upgrade's button and the last part of its ownership preference.
    TString key;
    // The price. An inactive upgrade costs nothing and is not for sale.
    int32_t value = 0;
    // String-table labels.
    TString title;
    TString body;
    // The pop-up's preview picture (or animation, or a floor or decor mark).
    TString texture;
    // The station the upgrade improves, by its name on the floor ("Doodazzler"); empty for one that
    // improves what every day has.
    TString station;
    bool active = false;
};
