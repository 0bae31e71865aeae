/*
 * Rounds figures by kind and digits, testing for a finite number both before and after RoundValue;
 * the option overload only looks up its settings.
 */
#include "entry/EntryFigureRounding.h"

#include "foundation/RoundValue.h"
#include "foundation/clsOption.h"

#include <cmath>

double RoundFigure(double value, long kind, int digits) {
    if (!std::isfinite(value)) return 0;
    const double rounded = RoundValue(value, kind, digits);
    return std::isfinite(rounded) ? rounded : 0;
}

double RoundFigure(double value, const clsOption &options, const char *item) {
    return RoundFigure(value, options.Round(item), static_cast<int>(options.RoundKeta(item)));
}
