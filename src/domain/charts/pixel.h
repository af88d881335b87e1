#pragma once
#include <algorithm>
#include <cmath>

// Truncates a pixel coordinate toward zero; values that are not numbers or lie far outside any
// surface are pinned so that the conversion stays defined. Coordinates are worked out in double
// precision from the float ranges, so that a value on a range's end maps exactly onto the plot's
// border.
inline int toPixel(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double limit = 1.0e9;
    return static_cast<int>(std::clamp(value, -limit, limit));
}
