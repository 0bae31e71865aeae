#pragma once

#include <QList>

class clsOption;

// What the condominium screen computes: the price of each site line, their total, and the price
// of the unit's building. Factors of 0 count as not given where the rules say so; nothing divides
// by 0.
namespace CondominiumFigures {

// One line of the site grid: the land a unit's site right rests on.
struct SiteLine {
    double standardPrice = 0;     // 標準画地価格 (円／㎡)
    double individualRate = 0;    // 個別格差
    double builtOnRate = 0;       // 建付減価
    double shareNumerator = 0;    // 共有持分 (分子)
    double shareDenominator = 0;  // 共有持分 (分母)
    double rightNumerator = 0;    // 権利割合 (分子)
    double rightDenominator = 0;  // 権利割合 (分母)
    double leaseholdRate = 0;     // 借地権割合
    double area = 0;              // 地積 (㎡)
};

// 敷地利用権価格 of a line, rounded by "敷地利用権価格". A line without a right ratio is worth 0.
double SiteLinePrice(const SiteLine &line, const clsOption &options);
// 敷地利用権価格（計）: the line prices added up.
double SiteTotal(const QList<double> &linePrices);

struct Building {
    double replacementCost = 0;  // 再調達原価 (円／㎡)
    double floorArea = 0;        // 床面積 (㎡)
    double remainingRate = 0;    // 現価率
    double marketRate1 = 0;      // 市場性修正率1
};
// 建物の価格, rounded by "建物の価格"; a remaining rate of 0 makes it 0.
double BuildingPrice(const Building &building, const clsOption &options);

}  // namespace CondominiumFigures
