/*
 * Derives coefficients from prices and prices from coefficients, each step working on the rounded
 * result of the one before.
 */
#include "entry/CoefficientFigures.h"

#include "entry/EntryFigureRounding.h"

#include <cmath>

namespace CoefficientFigures {

namespace {

constexpr long kHalfUp = 0;
// Negative digits count decimals, so -11 keeps eleven of them and 0 rounds to whole yen.
constexpr int kCoefficientDigits = -11;
constexpr int kWholeYen = 0;

// Also turns an overflowing or undefined quotient into 0, so no infinity reaches the rounding from
// here.
double Divided(double value, double divisor) {
    if (divisor == 0) return 0;
    const double quotient = value / divisor;
    return std::isfinite(quotient) ? quotient : 0;
}

}  // namespace

StandardLot StandardLotFigures(double standardPrice, double lumpSumPrice, double salePrice) {
    StandardLot lot;
    lot.coefficient = RoundFigure(Divided(standardPrice, lumpSumPrice), kHalfUp, kCoefficientDigits);
    // The assessed price follows the coefficient as shown, not the unrounded ratio.
    lot.assessedPrice = RoundFigure(lot.coefficient * salePrice, kHalfUp, kWholeYen);
    return lot;
}

Transaction TransactionFigures(double landBase, double buildingBase, double landArea, double salePrice) {
    Transaction figures;
    const double total = landBase + buildingBase;
    figures.baseTotal = std::isfinite(total) ? total : 0;
    // The land's share of the base total, spread over its area: 6,000,000 of 10,000,000 on 100 ㎡
    // gives 0.006.
    figures.coefficient = RoundFigure(Divided(Divided(landBase, figures.baseTotal), landArea), kHalfUp, kCoefficientDigits);
    figures.landPrice = RoundFigure(salePrice * figures.coefficient, kHalfUp, kWholeYen);
    // Starts from the rounded price per ㎡, so the total agrees with the price shown.
    figures.landTotal = RoundFigure(landArea * figures.landPrice, kHalfUp, kWholeYen);
    return figures;
}

}  // namespace CoefficientFigures
