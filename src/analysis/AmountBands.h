#pragma once

#include "data/SqlCondition.h"

#include <QString>

#include <array>
#include <optional>

// The six appraisal-amount bands of the sale-status analysis: band 1 "…円未満", bands 2 to 6
// "…円以上", each named by the amount typed for it (0 when none). A sale group's lump-sum price
// (empty read as 0) falls in the last band, from band 6 back to band 2, whose amount it reaches;
// otherwise in band 1. The list of a band asks for exactly the prices counted in it.
class AmountBands {
public:
    static constexpr int kCount = 6;

    explicit AmountBands(const std::array<double, kCount> &amounts = {});

    // Bands count from 1.
    QString Name(int band) const;
    double Amount(int band) const;
    int BandOf(double price) const;
    // The band of a name as the list's drop-down shows it; 0 for none. Bands of one name have one
    // amount and only the last of them counts anything (nothing typed: all but band 1 are "円以上"),
    // so the name stands for that last one.
    int BandNamed(const QString &name) const;
    // The prices of a band as a bound condition on the lump-sum price.
    SqlCondition Condition(int band) const;

private:
    std::array<double, kCount> amounts_{};
};

// The sale rate of a row: 100 × sold / (sold + unsold), half away from zero to one decimal;
// nothing when neither was counted.
std::optional<double> SaleRate(qint64 sold, qint64 unsold);
