#include "analysis/AmountBands.h"

#include "foundation/NumberFormat.h"
#include "foundation/RoundValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kPrice = QStringLiteral("IFNULL(T_BAIKYAKU.F_IKKATU_KAKAKU, 0)");

}  // namespace

AmountBands::AmountBands(const std::array<double, kCount> &amounts) : amounts_(amounts) {}

QString AmountBands::Name(int band) const {
    if (band < 1 || band > kCount) return QString();
    const double amount = amounts_[size_t(band - 1)];
    return (amount != 0 ? FormatNumber(amount, QStringLiteral("#,##0")) : QString()) +
           (band == 1 ? QStringLiteral("円未満") : QStringLiteral("円以上"));
}

double AmountBands::Amount(int band) const { return band >= 1 && band <= kCount ? amounts_[size_t(band - 1)] : 0; }

int AmountBands::BandOf(double price) const {
    for (int band = kCount; band >= 2; --band)
        if (Amount(band) <= price) return band;
    return 1;
}

int AmountBands::BandNamed(const QString &name) const {
    for (int band = kCount; band >= 1; --band)
        if (Name(band) == name) return band;
    return 0;
}

SqlCondition AmountBands::Condition(int band) const {
    if (band < 1 || band > kCount) return {QStringLiteral("0"), {}};
    // A price below every later band's amount stays in this band: the upper bound is the least of
    // them, so that the list holds exactly what was counted, whatever order the amounts were typed in.
    double below = std::numeric_limits<double>::infinity();
    for (int later = std::max(band + 1, 2); later <= kCount; ++later) below = std::min(below, Amount(later));
    SqlCondition condition;
    // Amounts are whole yen.
    if (band >= 2) condition.andWith({kPrice + QStringLiteral(" >= ?"), {qlonglong(std::llround(Amount(band)))}});
    if (below != std::numeric_limits<double>::infinity())
        condition.andWith({kPrice + QStringLiteral(" < ?"), {qlonglong(std::llround(below))}});
    return condition;
}

std::optional<double> SaleRate(qint64 sold, qint64 unsold) {
    if (sold + unsold == 0) return std::nullopt;
    return RoundValue(100.0 * double(sold) / double(sold + unsold), 0, -1);
}
