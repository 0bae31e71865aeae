#include "foundation/RoundValue.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace {

// Digits of the integer part of |value|; an integer part 0 counts one digit.
long long integerDigits(double value) {
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, "%.0f", std::trunc(std::fabs(value)));
    return length > 0 ? length : 1;
}

}  // namespace

double RoundValue(double value, long kind, int digits) {
    if (value == 0.0) return 0.0;

    // The addend is held in single precision: 0.9 is really 0.89999997615814208984375, which is
    // what makes kind 2 drop a fraction of exactly 0.1 at whole units.
    float addend;
    switch (kind) {
    case 0:
    case 3:
        addend = 0.5f;
        break;
    case 2:
    case 5:
        addend = 0.9f;
        break;
    case 1:
    case 4:
        addend = 0.0f;
        break;
    default:
        return value;  // no rule to apply
    }
    const double h = std::signbit(value) ? -double(addend) : double(addend);

    long long position = digits;
    if (kind >= 3) {
        position = integerDigits(value) - static_cast<long long>(digits);
        if (position < 0) position = 0;
    }

    // -0.0 + 0.0 is +0.0: a value truncated to nothing reads as a plain 0.
    if (position == 0) return std::trunc(value + h) + 0.0;

    const double scale = std::pow(10.0, static_cast<double>(position < 0 ? -position : position));
    const double scaled = position < 0 ? value * scale + h : value / scale + h;
    // Beyond the single-precision range the double has no fraction left at the rounding position,
    // so there is nothing to round (and the conversion to float would be undefined).
    if (std::isfinite(value) && !(std::fabs(scaled) <= double(FLT_MAX))) return value;

    // The single-precision step is part of the rule: it absorbs representation errors such as
    // 0.29 * 100 = 28.999999999999996.
    const double kept = std::trunc(double(static_cast<float>(scaled)));
    if (kept == 0.0) return 0.0;
    return position < 0 ? kept / scale : kept * scale;
}
