/*
 * Checks that text and bound values stay in step when conditions are joined, and that an empty
 * condition on either side adds no stray AND or value.
 */
#include "data/SqlCondition.h"

#include <gtest/gtest.h>

TEST(SqlCondition, ReadsWithItsValuesInPlaceAndJoinsWithAnd) {
    SqlCondition condition{QStringLiteral("F_SIBU = ?"), {QStringLiteral("O'Hara")}};
    condition.andWith({});
    condition.andWith({QStringLiteral("F_JIKEN_YYYY >= ? AND F_NO <= ?"), {2021, 1.5}});
    EXPECT_EQ(condition.text, "F_SIBU = ? AND F_JIKEN_YYYY >= ? AND F_NO <= ?");
    EXPECT_EQ(condition.inlined(), "F_SIBU = 'O''Hara' AND F_JIKEN_YYYY >= 2021 AND F_NO <= 1.5");
    SqlCondition empty;
    empty.andWith(condition);
    EXPECT_EQ(empty.values.size(), 3);
}
