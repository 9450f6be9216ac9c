#pragma once

#include <climits>
#include <cmath>

// Whole numbers from data files, scripts and long games kept within the
// range of int: past an end the result is that end, so no sum, centre or
// conversion can overflow.

// Truncates toward zero; beyond the int range the nearest end of it, NaN 0.
// Every float converts to double exactly, so floats use it too.
inline int truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

// A 64-bit value held within the int range.
inline int clampToInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// a + b, held within the int range.
inline int saturatingAdd(int a, int b) { return clampToInt(static_cast<long long>(a) + b); }
