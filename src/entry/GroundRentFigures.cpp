/*
 * Turns the typed ground-rent figures into a land price, monthly rents and a yield, without
 * touching the screen or the database.
 */
#include "entry/GroundRentFigures.h"

#include "entry/EntryFigureRounding.h"

#include <cstddef>

namespace {

// A year's amount per month, in whole yen rounded half up.
double monthly(double annual) { return RoundFigure(annual / 12.0, 0, 0); }

}  // namespace

GroundRentFigures GroundRentFigures::Compute(const Typed &typed, const clsOption &options) {
    GroundRentFigures figures;
    double land = typed.standardPrice;
    // A price of 100,000 with rate 0 and area 200 gives 20,000,000, not 0.
    if (typed.individualRate != 0) land *= typed.individualRate;
    if (typed.area != 0) land *= typed.area;
    figures.landPrice = RoundFigure(land, options, "借地価格");
    figures.monthlyRent = monthly(typed.annualRent);
    // Uses the rounded price, so the yield agrees with the price shown.
    if (figures.landPrice != 0)
        figures.yield = RoundFigure(typed.annualRent / figures.landPrice * 100.0, options, "還元利回り");
    figures.initialMonthly = monthly(typed.initialRent);
    for (std::size_t i = 0; i < typed.revisedRents.size(); ++i) figures.revisedMonthly[i] = monthly(typed.revisedRents[i]);
    return figures;
}
