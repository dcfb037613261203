/*
 * Rescales a value by its relative position in the input range: 5 in 0 to 10, mapped onto 100 to
 * 200, gives 100 + 0.5 * 100 = 150.
 */
#include "services/data/range_mapping.h"

namespace ovl {

float mapRange(float value, float inputMin, float inputMax, float outputMin, float outputMax)
{
    if (inputMax == inputMin) return outputMin;
    return outputMin + (value - inputMin) / (inputMax - inputMin) * (outputMax - outputMin);
}

float mapRangeClamped(float value, float inputMin, float inputMax, float outputMin, float outputMax)
{
    float r = mapRange(value, inputMin, inputMax, outputMin, outputMax);
    if (r < outputMin) return outputMin;
    if (r > outputMax) return outputMax;
    return r;
}

}  // namespace ovl
