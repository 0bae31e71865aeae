/*
 * Checks RoundValue(value, kind, digits) against fixed results. Kinds 0, 1 and 2 round half away
 * from zero, cut off, and round up in size at a position: 3 means thousands, 0 units, -2
 * hundredths. Kinds 3, 4 and 5 apply the same three rules to a number of leading digits. The
 * expected values include the effects of single precision, so they are not always what exact
 * arithmetic gives.
 */
#include "foundation/RoundValue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RoundValue, WorkedExamples) {
    const struct {
        long kind;
        int digits;
        double input, expected;
    } cases[] = {
        {0, 0, 1234.5, 1235},
        {0, 0, -1234.5, -1235},
        {0, 3, 123456, 123000},
        {0, 3, 123500, 124000},
        {0, -2, 0.125, 0.13},
        {0, -2, 1.005, 1.01},
        {0, -2, 2.675, 2.68},
        {1, 0, 1234.9, 1234},
        {1, 0, -1234.9, -1234},
        {1, 3, 123999, 123000},
        {1, -2, 0.129, 0.12},
        {1, -2, 0.29, 0.29},
        {2, 0, 1.1, 1},
        {2, 0, 1.05, 1},
        {2, 0, -1.1, -1},
        {2, 3, 123001, 123000},
        {2, 3, 123100, 124000},
        {2, -2, 0.121, 0.13},
        {3, 3, 1234567, 1230000},
        {3, 3, 1235000, 1240000},
        {3, 3, 987, 987},
        {3, 3, 98.7, 99},
        {3, 3, -1234567, -1230000},
        {4, 2, 1234567, 1200000},
        {4, 2, 1299999, 1200000},
        {5, 2, 1234567, 1300000},
        {5, 2, 1205000, 1200000},
        {5, 2, 1210000, 1300000},
        {0, 3, 123456789012, 123456792000},
        {0, -1, 12345678.9, 12345679.2},
    };
    // The comparison is exact, so scaling back must end on the very double that the literal stands
    // for. The last two rows of the table show single precision at work: 123456789 becomes
    // 123456792 before it is scaled back.
    for (const auto &c : cases)
        EXPECT_EQ(RoundValue(c.input, c.kind, c.digits), c.expected)
            << "kind " << c.kind << ", digits " << c.digits << ", input " << c.input;
}

TEST(RoundValue, ZeroStaysZeroForEveryKindAndPosition) {
    for (long kind = 0; kind <= 5; ++kind)
        for (int digits : {-11, -2, 0, 3, 12}) {
            // Negative zero compares equal to 0.0, so the sign bit needs a check of its own.
            const double result = RoundValue(0.0, kind, digits);
            EXPECT_EQ(result, 0.0);
            EXPECT_FALSE(std::signbit(result)) << kind << " " << digits;
        }
}

TEST(RoundValue, NegativeValuesMirrorPositiveOnes) {
    const struct {
        long kind;
        int digits;
        double input;
    } cases[] = {
        {0, -2, 2.675}, {1, -2, 0.129}, {2, -2, 0.121}, {2, 3, 123100},
        {3, 2, 98.7},   {4, 2, 1299999}, {5, 2, 1210000}, {0, -11, 0.123456789012345},
    };
    // This compares the function with itself and shows symmetry alone; the amounts are fixed by
    // the worked examples.
    for (const auto &c : cases)
        EXPECT_EQ(RoundValue(-c.input, c.kind, c.digits), -RoundValue(c.input, c.kind, c.digits))
            << "kind " << c.kind << ", digits " << c.digits << ", input " << c.input;
}

TEST(RoundValue, SignificantDigitsNeverKeepDecimals) {
    // Fewer integer digits than asked for: whole units, by the kind's own rule.
    EXPECT_EQ(RoundValue(98.4, 3, 3), 98);
    EXPECT_EQ(RoundValue(0.6, 3, 3), 1);
    EXPECT_EQ(RoundValue(98.7, 4, 5), 98);
    // 98.05 plus 0.9 is 98.95, which is cut to 98, whereas 98.2 plus 0.9 is 99.1 and gives 99.
    EXPECT_EQ(RoundValue(98.05, 5, 5), 98);  // the 0.9 addend does not lift a small fraction
    EXPECT_EQ(RoundValue(98.2, 5, 5), 99);
}

TEST(RoundValue, TheSingleStepAbsorbsRepresentationErrorsOfScaledValues) {
    // 0.57 * 100 is 56.99999999999999 in double precision; truncation keeps 0.57.
    EXPECT_EQ(RoundValue(0.57, 1, -2), 0.57);
    // Likewise 1.15 * 100 falls just short of 115 in double precision, and single precision brings
    // it back to 115.
    EXPECT_EQ(RoundValue(1.15, 1, -2), 1.15);
    // Rounding to units works in double precision, so no such help there.
    EXPECT_EQ(RoundValue(0.9999999, 1, 0), 0);
}

TEST(RoundValue, ValuesBelowTheRoundingPositionBecomeZero) {
    EXPECT_EQ(RoundValue(499, 0, 3), 0);
    EXPECT_EQ(RoundValue(-499, 0, 3), 0);
    EXPECT_FALSE(std::signbit(RoundValue(-499, 0, 3)));
    // Ten to the power of 400 is beyond the range of a double; the result must still be 0 and not
    // a NaN.
    EXPECT_EQ(RoundValue(12345, 0, 400), 0);
}

TEST(RoundValue, LeavesValuesItCannotRound) {
    EXPECT_EQ(RoundValue(1e300, 0, -2), 1e300);  // scaled value beyond single precision
    // The kinds run from 0 to 5; for others the input comes back unchanged.
    EXPECT_EQ(RoundValue(1234.5, 6, 0), 1234.5);
    EXPECT_EQ(RoundValue(1234.5, -1, 0), 1234.5);
}

}  // namespace
