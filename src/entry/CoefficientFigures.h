#pragma once

// What the coefficient screen computes: for each standard lot its coefficient and assessed
// price, and for a sale group with a building the transaction coefficient of its land. Rounding
// is half up; a division by 0 gives 0.
namespace CoefficientFigures {

struct StandardLot {
    double coefficient = 0;    // 標準画地係数, to 11 decimals
    double assessedPrice = 0;  // 標準画地査定価格, whole yen
};
// From 標準画地価格 (円／㎡), the group's 一括価格 and its 一括売却価格.
StandardLot StandardLotFigures(double standardPrice, double lumpSumPrice, double salePrice);

struct Transaction {
    double baseTotal = 0;         // 基礎価格合計, not rounded
    double coefficient = 0;       // 取引価格係数, to 11 decimals
    double landPrice = 0;         // 土地の取引価格 (円／㎡), whole yen
    double landTotal = 0;         // 土地の取引価格総額, whole yen
};
// From 土地の基礎価格合計, 建物の基礎価格合計, 土地の地積合計 and 一括売却価格.
Transaction TransactionFigures(double landBase, double buildingBase, double landArea, double salePrice);

}  // namespace CoefficientFigures
