#pragma once

#include "data/SqlCondition.h"
#include "foundation/EraDate.h"

#include <QList>
#include <QString>

#include <array>

// An era date bound as typed: era, year, month and day (0 where left empty).
struct EraDateBound {
    QString nengo{};
    int nen = 0;
    int tuki = 0;
    int hi = 0;
};

// What the three panels of the property search hold. Texts as typed (not trimmed), numbers 0
// where left empty.
struct PropertySearchFields {
    // Case panel.
    QString saiban{};  // court, contained
    QString sibu{};    // head office or branch, contained
    QString jikenNengoFrom{};
    int jikenNenFrom = 0;
    QString jikenKigoFrom{};
    QString jikenNoFrom{};  // handed back apart, no condition of its own
    QString jikenNengoTo{};
    int jikenNenTo = 0;
    QString jikenKigoTo{};
    QString jikenNoTo{};

    // Sale panel.
    std::array<QString, 3> baikyakuKbn{};  // any of them
    qint64 kaisuFrom = 0;
    qint64 kaisuTo = 0;
    EraDateBound baikyakuFrom{};
    EraDateBound baikyakuTo{};
    double kakakuFrom = 0;
    double kakakuTo = 0;

    // Property panel.
    qint32 kenCode = 0;  // only fills the name; the name is matched
    QString ken{};
    qint32 sikuCode = 0;
    QString siku{};
    QString oaza{};  // location, contained
    QString tantoName{};
    QString bknShurui{};
    QString bknRuikei{};
    QString totiShubetu{};
    QString shuekiUmu{};  // 有 / 無 in one of its spellings; anything else adds nothing
    EraDateBound hyokaFrom{};
    EraDateBound hyokaTo{};
};

// The condition of the filled fields joined with AND, over the case table joined to its sale
// groups and properties: court, branch, case years, case symbols, sale categories, sale counts,
// sale dates, sale prices, prefecture, municipality, location, person in charge, kind, type,
// land category, income flag, appraisal dates. Every column is named bare but the appraisal
// date, which the case table has too. A date bound needs its era and year; an empty month or
// day widens a "from" bound to the 1st and a "to" bound to month 12 and day 31. `eras` is the
// era master (nullptr: none open, no year or date converts). Every typed value is bound.
SqlCondition BuildPropertySearchCondition(const PropertySearchFields &fields, const QList<EraRow> *eras);

// The code of a code master's list entry "13-東京都": the number before its first "-" (a leading
// "-" is a minus sign); -1 when the entry holds no "-".
qint32 CodeOfMasterEntry(const QString &entry);
