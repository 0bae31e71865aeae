/*
 * Adds up the year's income and expresses it as percentages of the combined price.
 */
#include "entry/BuildingRentFigures.h"

#include "entry/EntryFigureRounding.h"

#include <cmath>

BuildingRentFigures BuildingRentFigures::Compute(const Typed &typed, const clsOption &options) {
    BuildingRentFigures figures;
    const double total = typed.letIncome + typed.vacantIncome;
    figures.totalIncome = std::isfinite(total) ? total : 0;
    const double prices = typed.landPrice + typed.buildingPrice;
    // The total is already set, so a missing price costs only the yields, which keep their 0.
    if (prices == 0 || !std::isfinite(prices)) return figures;
    figures.currentYield = RoundFigure(typed.letIncome / prices * 100, options, "還元利回り");
    figures.assumedYield = RoundFigure(figures.totalIncome / prices * 100, options, "還元利回り");
    return figures;
}
