// The customers' floor of the play screen: its objects, effects, particles, floor clock and
// generator, the level's money, stars and docks, and the fashion tips it keeps.
#pragma once

class CCustomerFloor;

// Null while no play screen exists.
CCustomerFloor* PlayStateFloor();
