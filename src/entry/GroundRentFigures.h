#pragma once

#include <array>

class clsOption;

// What the ground-rent screen computes from what was typed: the land price the rent is judged on,
// the monthly rents and the yield. A factor of 0 counts as not given; nothing divides by 0.
struct GroundRentFigures {
    struct Typed {
        double standardPrice = 0;   // 標準画地価格 (円／㎡)
        double individualRate = 0;  // 個別格差
        double area = 0;            // 面積 (㎡)
        double annualRent = 0;      // 年額支払地代
        double initialRent = 0;     // 当初地代 (a year's amount)
        std::array<double, 3> revisedRents{};  // the amounts of the three rent revisions
    };

    double landPrice = 0;      // 土地価格, rounded by "借地価格"
    double monthlyRent = 0;    // 月額地代, whole yen
    double yield = 0;          // 地代利回り (％), rounded by "還元利回り"; 0 without a land price
    double initialMonthly = 0; // shown only, never stored
    std::array<double, 3> revisedMonthly{};

    static GroundRentFigures Compute(const Typed &typed, const clsOption &options);
};
