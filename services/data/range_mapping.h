#pragma once

namespace ovl {

// Maps a value linearly from one range onto another; values outside the
// input range extrapolate. An empty input range (minimum equal to maximum)
// maps every value to the output minimum rather than dividing by zero.
float mapRange(float value, float inputMin, float inputMax, float outputMin, float outputMax);

// mapRange, then clamped: below the output minimum gives the output minimum,
// otherwise above the output maximum gives the output maximum (the minimum
// test comes first, which matters for a reversed output range).
float mapRangeClamped(float value, float inputMin, float inputMax, float outputMin, float outputMax);

}  // namespace ovl
