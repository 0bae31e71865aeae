/*
 * Turns the typed amounts, rates and corrections of an income valuation into rounded figures and
 * keeps no state between calls. MethodOf maps the stored selector to a method. Capitalise divides
 * one net income by a rate, while Discount adds the present value of a resale price to a sum of
 * yearly present values that its caller has already formed; DiscountYear gives the figure for a
 * single year. Trial values are rounded to whole yen, final values by the options passed in.
 */
#include "entry/IncomeValueFigures.h"

#include "entry/EntryFigureRounding.h"

#include <cmath>

namespace IncomeValueFigures {

namespace {

// Half up to whole yen, or to that many decimals.
double Yen(double value) { return RoundFigure(value, 0, 0); }
double Decimals(double value, int decimals) { return RoundFigure(value, 0, -decimals); }

}  // namespace

Method MethodOf(double stored) {
    if (stored == 1) return Method::GrossYield;
    if (stored == 2) return Method::NetOfExpenses;
    if (stored == 3) return Method::Dcf;
    return Method::NetOfExpenseRatio;
}

// Both results are rounded from the same unrounded v, so the option does not work on an already
// rounded trial value. Gross 1,200,000 at expense ratio 0.25 gives net 900,000, and a rate of 5
// then gives 18,000,000.
CapitalisedValue Capitalise(const Capitalisation &typed, const clsOption &options) {
    CapitalisedValue value;
    double net = typed.netIncome;
    switch (typed.method) {
    case Method::NetOfExpenseRatio:
        if (typed.expenseRatio != 0) {
            const double factor = 1 - typed.expenseRatio;
            // An expense ratio of 1 makes the factor 0, which counts as not given, so the gross
            // income stays whole.
            net = Yen(factor != 0 ? typed.grossIncome * factor : typed.grossIncome);
        } else {
            value.netIncomeTyped = true;
        }
        value.netIncome = net;
        break;
    case Method::NetOfExpenses:
        net = typed.grossIncome - typed.totalExpenses;
        value.netIncome = std::isfinite(net) ? net : 0;
        break;
    case Method::GrossYield:
    case Method::Dcf:
        // The gross income is capitalised; the net-income field keeps what it holds.
        net = typed.grossIncome;
        value.netIncome = typed.netIncome;
        break;
    }
    double v = net;
    if (typed.rentCorrection != 0) v *= typed.rentCorrection;
    if (typed.rate != 0) v /= typed.rate / 100;
    if (typed.otherCorrection != 0) v *= typed.otherCorrection;
    value.trialValue = Yen(v);
    value.incomeValue = RoundFigure(v, options, "収益価格");
    return value;
}

DiscountedValue Discount(const Discounting &typed, const clsOption &options) {
    DiscountedValue value;
    double reversion = typed.yearNetIncome;
    if (typed.terminalRate != 0) reversion /= typed.terminalRate / 100;
    value.trialReversion = Yen(reversion);
    value.reversion = RoundFigure(reversion, options, "復帰価格");
    // Resale at the start of year n lies n - 1 full years ahead: n = 11 at 5 % gives 1 / 1.05^10 =
    // 0.61391.
    value.factor = Decimals(1 / std::pow(1 + typed.discountRate / 100, typed.resaleYear - 1), 5);
    value.reversionPresentValue = Yen(value.reversion * value.factor);
    value.trialValue = Yen(typed.netIncomesPresentValue + value.reversionPresentValue);
    value.incomeValue = RoundFigure(value.trialValue, options, "収益価格");
    // Shares of nothing mean nothing: 0 rather than the bare amounts.
    if (value.incomeValue != 0) {
        // Measured against the rounded income value, so the two shares need not add up to 100.
        value.netIncomesShare = Decimals(typed.netIncomesPresentValue / value.incomeValue * 100, 1);
        value.reversionShare = Decimals(value.reversionPresentValue / value.incomeValue * 100, 1);
    }
    return value;
}

DiscountedYear DiscountYear(int year, double netIncome, double discountRate) {
    DiscountedYear discounted;
    discounted.factor = Decimals(1 / std::pow(1 + discountRate / 100, year), 5);
    discounted.presentValue = Yen(netIncome * discounted.factor);
    return discounted;
}

}  // namespace IncomeValueFigures
