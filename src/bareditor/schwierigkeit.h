#pragma once
// The overall difficulty of a bar from its four category difficulties. Free functions, so the
// composer's repair of old bar records can use them without the bar editor.
#include <cstdint>

// `GesamtProblemBerechnen`: the fourth root of the product of (1 + x/100) over the four
// categories, times half their sum, floored, at most 200. The order of a, b, c, d is free.
int32_t GesamtProblemBerechnen(int32_t a, int32_t b, int32_t c, int32_t d);

// `Min`: a when a < b and both are above 0, else b.
int32_t Min(int32_t a, int32_t b);
