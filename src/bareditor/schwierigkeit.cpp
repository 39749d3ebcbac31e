/*
 * Combines four category difficulties into one overall value between 0 and 200, and picks the
 * smaller of two values when both are positive.
 */
#include "bareditor/schwierigkeit.h"

#include <cmath>

int32_t GesamtProblemBerechnen(int32_t a, int32_t b, int32_t c, int32_t d)
{
    const double p = (1 + a / 100.0) * (1 + b / 100.0) * (1 + c / 100.0) * (1 + d / 100.0);
    const double x = std::floor(std::sqrt(std::sqrt(p)) * (double(a) + b + c + d) / 2.0);
    if (x > 200)
        return 200;
    if (x < 0)
        return 0;
    return static_cast<int32_t>(x);
}

int32_t Min(int32_t a, int32_t b)
{
    return (a < b && a > 0 && b > 0) ? a : b;
}
