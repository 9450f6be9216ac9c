#pragma once

// Sides: 1 friend of the player, 0 neutral, -1 enemy. Neutrals are hostile
// to nobody.
inline bool areHostile(int a, int b) { return a != 0 && b != 0 && a != b; }
