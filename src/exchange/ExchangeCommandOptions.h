#pragma once

#include "analysis/PropertySearchCondition.h"
#include "exchange/ExchangeCaseList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The conditions that the export, import and merge commands take after their folders: the fields
// of the property search dialog, each an option with a value, and the case-number range.
//   --court TEXT  --branch TEXT  --case-year-from ERA_YEAR  --case-year-to ERA_YEAR
//   --symbol-from TEXT  --symbol-to TEXT  --number-from NO  --number-to NO
//   --sale-category TEXT[,TEXT[,TEXT]]  --sale-count-from N  --sale-count-to N
//   --sale-from DATE  --sale-to DATE  --price-from YEN  --price-to YEN
//   --prefecture NAME  --municipality NAME  --location TEXT  --person TEXT  --kind TEXT
//   --type TEXT  --land-category TEXT  --income 有|無  --appraisal-from DATE  --appraisal-to DATE
// An era year or date is the era name followed by numbers: 令和3, 令和3/4, 令和3/4/1.
class ExchangeCommandOptions {
public:
    static const char *const kUsage;

    // Takes "--option VALUE" pairs; false, with the pair it cannot use in *refused, on an unknown
    // option, a missing value or a value of the wrong form.
    bool Parse(const QStringList &words, QString *refused);
    // The case list's filter, the era years and dates converted with the era master of the
    // master database. False, with the option in *refused, when an era is not in the master: the
    // condition would silently leave that bound out.
    bool Filter(ExchangeCaseFilter *filter, QString *refused) const;
    // The same with the eras given.
    bool Filter(const QList<EraRow> &eras, ExchangeCaseFilter *filter, QString *refused) const;

private:
    PropertySearchFields fields_;
    std::vector<std::pair<QString, QString>> eraOptions_;  // option and value of each era given
};
