#pragma once

// Rounding of every computed price, rate and ratio.
//
// kind 0 half away from zero, 1 toward zero, 2 "up" (adds 0.9, so not a true ceiling): digits is
// the position, 0 units, n > 0 the 10^n place, n < 0 the n-th decimal.
// kind 3, 4, 5 do the same keeping `digits` significant digits, never any decimals.
double RoundValue(double value, long kind, int digits);
