/*
 * Checks the arithmetic behind the entry screens against tables of worked examples. The figures
 * are computed from typed values alone, with no database; where digit settings matter they come in
 * as a clsOption, which is default unless a test changes it. Many results are built from figures
 * already rounded, so the order of rounding and multiplying is part of what is checked. Zero
 * inputs need care: depending on the figure, a 0 is left out of a product, makes the result 0, or
 * prevents a division.
 */
#include "entry/BuildingRentFigures.h"
#include "entry/CoefficientFigures.h"
#include "entry/CondominiumFigures.h"
#include "entry/GroundRentFigures.h"
#include "entry/IncomeValueFigures.h"
#include "foundation/clsOption.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Worked out by hand with the default digit settings: land prices and building and site prices
// to thousands of yen (half up), the yield to one decimal place, monthly amounts to whole yen.
TEST(GroundRentFigures, WorkedExamples) {
    // In the first case the land price is 100000 × 0.9 × 200 = 18,000,000, the month is 540000 /
    // 12 = 45,000 and the yield is 540000 / 18,000,000 = 3 %. A factor of 0 is left out of the
    // product: without an area the price is 100000 × 0.9 = 90,000.
    const struct {
        const char *name;
        GroundRentFigures::Typed typed;
        double landPrice, monthlyRent, yield;
    } cases[] = {
        {"every factor given", {100000, 0.9, 200, 540000}, 18000000, 45000, 3},
        {"no individual rate", {100000, 0, 200, 540000}, 20000000, 45000, 2.7},
        {"no area", {100000, 0.9, 0, 3600}, 90000, 300, 4},
        {"land price rounded to thousands", {123456, 1, 1, 1000}, 123000, 83, 0.8},
        {"no land price gives no yield", {0, 0.9, 200, 540000}, 0, 45000, 0},
        {"a land price that rounds to 0", {0.4, 1, 1, 1200}, 0, 100, 0},
        {"half a yen a month rounds up", {0, 0, 0, 6}, 0, 1, 0},
        {"the largest rent", {0, 0, 0, 999999999999}, 0, 83333333333, 0},
    };
    const clsOption options;
    for (const auto &c : cases) {
        const GroundRentFigures figures = GroundRentFigures::Compute(c.typed, options);
        // The yield divides by this rounded price, so the test for zero has to follow the
        // rounding: 0.4 yen becomes 0 and must give no yield rather than a huge one.
        EXPECT_EQ(figures.landPrice, c.landPrice) << c.name;
        EXPECT_EQ(figures.monthlyRent, c.monthlyRent) << c.name;
        EXPECT_EQ(figures.yield, c.yield) << c.name;
    }
}

TEST(GroundRentFigures, MonthlyAmountsOfTheInitialRentAndTheRevisions) {
    GroundRentFigures::Typed typed;
    typed.initialRent = 50000;
    // Each amount is divided by 12 and rounded on its own: 100000 / 12 = 8333.33 gives 8333, and
    // 100006 / 12 = 8333.83 gives 8334. The initial 50000 / 12 = 4166.67 gives 4167.
    typed.revisedRents = {100000, 100006, 0};
    const GroundRentFigures figures = GroundRentFigures::Compute(typed, clsOption());
    EXPECT_EQ(figures.initialMonthly, 4167);
    EXPECT_EQ(figures.revisedMonthly[0], 8333);
    EXPECT_EQ(figures.revisedMonthly[1], 8334);
    EXPECT_EQ(figures.revisedMonthly[2], 0);
}

TEST(GroundRentFigures, FollowTheFoldersDigitSettings) {
    // The settings act one after the other. With whole yen the price stays 123456 and the yield,
    // cut at three decimals, is 0.81; a price still rounded to 123000 would give 0.813.
    clsOption options;
    options.SetKeta("借地価格", 0);  // whole yen
    options.SetKeta("還元利回り", 3);
    options.SetRound("還元利回り", 1);  // cut, not rounded
    const GroundRentFigures figures = GroundRentFigures::Compute({123456, 1, 1, 1000}, options);
    EXPECT_EQ(figures.landPrice, 123456);
    EXPECT_EQ(figures.yield, 0.81);  // 0.81002...
}

TEST(CondominiumFigures, SiteLinePrices) {
    using CondominiumFigures::SiteLine;
    // The share and the right are fractions that treat zero differently. A share with 0 above or
    // below the line is left out, but a right with a 0, or a leasehold ratio of 0, makes the line
    // worth nothing. With every factor, 200000 × 0.95 × 0.9 × 1/4 × 3/10 × 0.6 × 80 = 615,600,
    // which rounds to 616,000.
    const struct {
        const char *name;
        SiteLine line;
        double price;
    } cases[] = {
        // standard, individual, built-on, share n/d, right n/d, leasehold, area
        {"half a share of the whole right", {100000, 1, 1, 1, 2, 1, 1, 1, 50}, 2500000},
        {"factors of 0 are left out", {100000, 0, 0, 0, 0, 1, 1, 1, 0}, 100000},
        {"a share of 0 is left out", {100000, 1, 1, 0, 3, 1, 1, 1, 10}, 1000000},
        {"every factor", {200000, 0.95, 0.9, 1, 4, 3, 10, 0.6, 80}, 616000},  // 615600
        {"no right ratio: worth nothing", {100000, 1, 1, 1, 2, 0, 1, 1, 50}, 0},
        {"no right denominator: worth nothing", {100000, 1, 1, 1, 2, 1, 0, 1, 50}, 0},
        {"no share denominator: share left out", {100000, 1, 1, 1, 0, 1, 1, 1, 50}, 5000000},
        {"no leasehold ratio: worth nothing", {100000, 1, 1, 1, 1, 1, 1, 0, 50}, 0},
    };
    const clsOption options;
    for (const auto &c : cases) EXPECT_EQ(CondominiumFigures::SiteLinePrice(c.line, options), c.price) << c.name;
    // The total adds line prices that are already rounded: 2,500,000 + 0 + 616,000.
    EXPECT_EQ(CondominiumFigures::SiteTotal({2500000, 0, 616000}), 3116000);
    EXPECT_EQ(CondominiumFigures::SiteTotal({}), 0);
}

TEST(CondominiumFigures, BuildingPrices) {
    using CondominiumFigures::Building;
    // With every factor, 250000 × 72.5 × 0.6 × 0.9 = 9,787,500, rounded half up to 9,788,000. A
    // missing floor area or market rate is left out, while a remaining rate of 0 is a real value
    // and brings the price to 0.
    const struct {
        const char *name;
        Building building;
        double price;
    } cases[] = {
        {"every factor", {250000, 72.5, 0.6, 0.9}, 9788000},
        {"no floor area", {250000, 0, 0.6, 0.9}, 135000},
        {"no market rate", {250000, 72.5, 0.6, 0}, 10875000},
        {"a remaining rate of 0 makes it 0", {250000, 72.5, 0, 0.9}, 0},
    };
    const clsOption options;
    for (const auto &c : cases) EXPECT_EQ(CondominiumFigures::BuildingPrice(c.building, options), c.price) << c.name;
}

TEST(BuildingRentFigures, TotalIncomeAndGrossYields) {
    // The two prices are added before dividing: 6,000,000 / 100,000,000 is 6 % for the current
    // income, and 7,000,000 gives 7 % with the vacant units included. The zero test belongs on the
    // sum, since 5,000,000 and -5,000,000 are each nonzero but cancel out.
    const struct {
        const char *name;
        BuildingRentFigures::Typed typed;
        double total, current, assumed;
    } cases[] = {
        {"let and vacant units", {6000000, 1000000, 50000000, 50000000}, 7000000, 6, 7},
        {"no prices give no yields", {6000000, 1000000, 0, 0}, 7000000, 0, 0},
        {"yields to one decimal", {1000000, 0, 30000000, 0}, 1000000, 3.3, 3.3},
        {"prices that cancel out", {1000000, 0, 5000000, -5000000}, 1000000, 0, 0},
    };
    const clsOption options;
    for (const auto &c : cases) {
        const BuildingRentFigures figures = BuildingRentFigures::Compute(c.typed, options);
        EXPECT_EQ(figures.totalIncome, c.total) << c.name;
        EXPECT_EQ(figures.currentYield, c.current) << c.name;
        EXPECT_EQ(figures.assumedYield, c.assumed) << c.name;
    }
}

// Income values worked out by hand; the income value to thousands ("収益価格"), the reversion
// value to three significant digits ("復帰価格").
TEST(IncomeValueFigures, CapitalisingTheNetIncome) {
    using namespace IncomeValueFigures;
    // The first case takes 10,000,000 × (1 − 0.2) = 8,000,000 and divides by 5 % to get
    // 160,000,000. A ratio of 1 would leave no income and is skipped. The trial value is in whole
    // yen and the income value in thousands, as 123456 / 0.05 = 2,469,120 and 2,469,000 show. In
    // the last case, 900,000 × 1.1 × 0.9 = 891,000.
    const struct {
        const char *name;
        Capitalisation typed;
        double net, trial, income;
        bool typedNet;
    } cases[] = {
        {"① expense ratio", {Method::NetOfExpenseRatio, 10000000, 0.2, 0, 0, 1, 5, 1}, 8000000, 160000000, 160000000, false},
        {"① no expense ratio: the typed net", {Method::NetOfExpenseRatio, 10000000, 0, 0, 123456, 1, 5, 1}, 123456, 2469120,
         2469000, true},
        {"① expense ratio 1 is skipped", {Method::NetOfExpenseRatio, 10000000, 1, 0, 0, 0, 5, 0}, 10000000, 200000000,
         200000000, false},
        {"② gross yield, net left alone", {Method::GrossYield, 10000000, 0.3, 5, 77, 0, 8, 0}, 77, 125000000, 125000000, false},
        {"③ expenses, net not rounded", {Method::NetOfExpenses, 10000000, 0, 3000000.4, 0, 0, 0, 0}, 6999999.6, 7000000,
         7000000, false},
        {"a rate of 0 leaves the net undivided", {Method::NetOfExpenseRatio, 1000000, 0.1, 0, 0, 1.1, 0, 0.9}, 900000, 891000,
         891000, false},
    };
    const clsOption options;
    for (const auto &c : cases) {
        const CapitalisedValue value = Capitalise(c.typed, options);
        EXPECT_EQ(value.netIncome, c.net) << c.name;
        EXPECT_EQ(value.trialValue, c.trial) << c.name;
        EXPECT_EQ(value.incomeValue, c.income) << c.name;
        // True just for the case where the net income is the number typed in; the gross-yield case
        // leaves its typed 77 alone without setting it.
        EXPECT_EQ(value.netIncomeTyped, c.typedNet) << c.name;
    }
    EXPECT_EQ(MethodOf(3), Method::Dcf);
    // A number that names no method falls back to the expense-ratio method.
    EXPECT_EQ(MethodOf(7), Method::NetOfExpenseRatio);
}

TEST(IncomeValueFigures, DiscountingTheReversion) {
    using namespace IncomeValueFigures;
    const clsOption options;
    // Year 5 at 6 %: 1 / 1.06^4 = 0.792093...; reversion 5,000,000 / 0.05 = 100,000,000.
    DiscountedValue value = Discount({5, 20000000, 5000000, 5, 6}, options);
    // The factor is rounded to five decimals before it is used: 100,000,000 × 0.79209 =
    // 79,209,000, whereas the unrounded factor would give 79,209,366. Adding the 20,000,000 of net
    // incomes gives 99,209,000, of which they make up 20.2 %.
    EXPECT_EQ(value.factor, 0.79209);
    EXPECT_EQ(value.trialReversion, 100000000);
    EXPECT_EQ(value.reversion, 100000000);
    EXPECT_EQ(value.reversionPresentValue, 79209000);
    EXPECT_EQ(value.trialValue, 99209000);
    EXPECT_EQ(value.incomeValue, 99209000);
    EXPECT_EQ(value.netIncomesShare, 20.2);
    EXPECT_EQ(value.reversionShare, 79.8);
    // The exponent is the resale year less one, so a resale in year 1 is not discounted at all.
    EXPECT_EQ(Discount({1, 0, 100, 0, 6}, options).factor, 1) << "resale in year 1";
    value = Discount({5, 0, 0, 5, 6}, options);
    EXPECT_EQ(value.incomeValue, 0);
    EXPECT_EQ(value.netIncomesShare, 0) << "no income value, no share";
    EXPECT_EQ(Discount({5, 1000, 1000, 5, -100}, options).factor, 0) << "a rate of -100 % divides by 0";
}

// The years before the resale, each discounted from its end: the DCF dialog's lines.
TEST(IncomeValueFigures, DiscountingTheYearsBeforeTheResale) {
    // Here the exponent is the year itself, unlike the reversion above: year 4 has the factor
    // 0.79209 that a resale in year 5 has. The amount uses the rounded factor, so 1,750,000 ×
    // 0.79209 = 1,386,157.5 becomes 1,386,158. A rate of -100 % gives a divisor of 0 and both
    // figures become 0.
    const struct {
        int year;
        double income, rate, factor, presentValue;
    } cases[] = {
        {1, 1600000, 6, 0.9434, 1509440},    {2, 1650000, 6, 0.89, 1468500},  {3, 1700000, 6, 0.83962, 1427354},
        {4, 1750000, 6, 0.79209, 1386158},   {3, 1000000, 0, 1, 1000000},     {2, 1000000, -100, 0, 0},
    };
    for (const auto &c : cases) {
        const IncomeValueFigures::DiscountedYear discounted = IncomeValueFigures::DiscountYear(c.year, c.income, c.rate);
        EXPECT_EQ(discounted.factor, c.factor) << c.year << " at " << c.rate;
        EXPECT_EQ(discounted.presentValue, c.presentValue) << c.year << " at " << c.rate;
    }
}

// Worked out by hand; the coefficients are rounded half up to 11 decimals, with the single-precision
// step of the rounding kept (1 / 3 keeps only what a float holds of 33333333333.8).
TEST(CoefficientFigures, StandardLots) {
    // The coefficient is 200000 / 40,000,000 = 0.005, and times the sale price it gives 250,000.
    // The last case shows the rounded coefficient being carried on: 0.33333334016 × 3,000,000,000
    // gives 1,000,000,020, where an exact third would give 1,000,000,000.
    const struct {
        const char *name;
        double standardPrice, lumpSum, salePrice;
        double coefficient, assessedPrice;
    } cases[] = {
        {"a worked lot", 200000, 40000000, 50000000, 0.005, 250000},
        {"no lump sum divides by nothing", 200000, 0, 50000000, 0, 0},
        {"no sale price", 200000, 40000000, 0, 0.005, 0},
        {"no standard price", 0, 40000000, 50000000, 0, 0},
        {"single precision in the rounding", 1, 3, 3000000000, 0.33333334016, 1000000020},
    };
    for (const auto &c : cases) {
        const CoefficientFigures::StandardLot lot = CoefficientFigures::StandardLotFigures(c.standardPrice, c.lumpSum, c.salePrice);
        EXPECT_EQ(lot.coefficient, c.coefficient) << c.name;
        EXPECT_EQ(lot.assessedPrice, c.assessedPrice) << c.name;
    }
}

TEST(CoefficientFigures, LandTransactions) {
    // The land's part of the base total is spread over its area: 30,000,000 / 40,000,000 / 200 =
    // 0.00375. Times the sale price of 32,000,000 this is 120,000 per unit of area, and over 200
    // units 24,000,000. With land only, the total returns the whole sale price. A missing base
    // total or area gives a coefficient of 0 instead of a division by zero.
    const struct {
        const char *name;
        double landBase, buildingBase, landArea, salePrice;
        double baseTotal, coefficient, landPrice, landTotal;
    } cases[] = {
        {"a worked group", 30000000, 10000000, 200, 32000000, 40000000, 0.00375, 120000, 24000000},
        {"no base prices", 0, 0, 200, 32000000, 0, 0, 0, 0},
        {"no land area", 30000000, 10000000, 0, 32000000, 40000000, 0, 0, 0},
        {"no sale price", 30000000, 10000000, 200, 0, 40000000, 0.00375, 0, 0},
        {"land only", 30000000, 0, 200, 32000000, 30000000, 0.005, 160000, 32000000},
    };
    for (const auto &c : cases) {
        const CoefficientFigures::Transaction figures =
            CoefficientFigures::TransactionFigures(c.landBase, c.buildingBase, c.landArea, c.salePrice);
        EXPECT_EQ(figures.baseTotal, c.baseTotal) << c.name;
        EXPECT_EQ(figures.coefficient, c.coefficient) << c.name;
        EXPECT_EQ(figures.landPrice, c.landPrice) << c.name;
        EXPECT_EQ(figures.landTotal, c.landTotal) << c.name;
    }
}

TEST(EntryFigures, NoInfinityOrNanReachesAField) {
    // Multiplying or adding two of these overflows a double to infinity, and so does dividing one
    // by 1e-300. Each figure has to come out as 0 in that case, and figures derived from it must
    // not turn into NaN.
    const double huge = std::numeric_limits<double>::max();
    const GroundRentFigures rent = GroundRentFigures::Compute({huge, huge, huge, huge}, clsOption());
    EXPECT_EQ(rent.landPrice, 0);
    EXPECT_EQ(rent.yield, 0);
    EXPECT_EQ(CondominiumFigures::BuildingPrice({huge, huge, 1, 1}, clsOption()), 0);
    EXPECT_EQ(CoefficientFigures::StandardLotFigures(huge, 1e-300, huge).coefficient, 0);
    const CoefficientFigures::Transaction transaction = CoefficientFigures::TransactionFigures(huge, huge, 1e-300, huge);
    EXPECT_EQ(transaction.baseTotal, 0);
    EXPECT_EQ(transaction.landTotal, 0);
}

}  // namespace
