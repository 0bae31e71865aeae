#pragma once

class clsOption;

// What the building-rent screen computes: the year's total income and the two gross yields on the
// land and building prices. Without a price there is no yield (0); nothing divides by 0.
struct BuildingRentFigures {
    struct Typed {
        double letIncome = 0;     // 入居済分収益 (a year)
        double vacantIncome = 0;  // 空室想定収益 (a year)
        double landPrice = 0;     // 土地価格
        double buildingPrice = 0; // 建物価格
    };

    double totalIncome = 0;    // 年間総収益, not rounded
    double currentYield = 0;   // 現況粗利回り (％), rounded by "還元利回り"
    double assumedYield = 0;   // 想定粗利回り (％), rounded by "還元利回り"

    static BuildingRentFigures Compute(const Typed &typed, const clsOption &options);
};
