/*
 * Works out condominium prices as running products that end in RoundFigure, while the site total
 * sums the line prices without rounding again. Optional factors are skipped when 0, but the right
 * ratio and the building's remaining rate multiply in every case, so a 0 there makes the price 0.
 */
#include "entry/CondominiumFigures.h"

#include "entry/EntryFigureRounding.h"

#include <cmath>

namespace CondominiumFigures {

double SiteLinePrice(const SiteLine &line, const clsOption &options) {
    double value = line.standardPrice;
    if (line.individualRate != 0) value *= line.individualRate;
    if (line.builtOnRate != 0) value *= line.builtOnRate;
    if (line.shareDenominator != 0) {
        const double share = line.shareNumerator / line.shareDenominator;
        if (share != 0) value *= share;
    }
    // Without a denominator the right ratio cannot be worked out, and the line is worth 0.
    double rightFactor = 0;
    if (line.rightNumerator != 0 && line.rightDenominator != 0)
        rightFactor = line.leaseholdRate * (line.rightNumerator / line.rightDenominator);
    value *= rightFactor;
    if (line.area != 0) value *= line.area;
    return RoundFigure(value, options, "敷地利用権価格");
}

double SiteTotal(const QList<double> &linePrices) {
    double total = 0;
    for (double price : linePrices) total += price;
    return std::isfinite(total) ? total : 0;
}

double BuildingPrice(const Building &building, const clsOption &options) {
    double value = building.replacementCost;
    if (building.floorArea != 0) value *= building.floorArea;
    value *= building.remainingRate;
    if (building.marketRate1 != 0) value *= building.marketRate1;
    return RoundFigure(value, options, "建物の価格");
}

}  // namespace CondominiumFigures
