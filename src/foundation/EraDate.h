#pragma once

#include <QList>
#include <QString>

// Dates in the Japanese era calendar: an era name, a year of that era, a month and a day.

// One row of the era master T_WAREKI: F_COL1 (the era name) and F_COL2 (its first day as the
// eight digits yyyymmdd).
struct EraRow {
    QString name;
    QString firstDay;
};

// Year 1 shows as "元"; otherwise the year in the number format (with "#", 0 gives ""), or as
// plain digits when no format is given.
QString FormatEraYear(int year, const QString &format = QString());

// The display form, e.g. "令和 元年 5月 1日": year, month and day right-aligned in two characters.
// "" when the era name is empty and year, month and day are all 0.
QString FormatEraDate(const QString &eraName, int year, int month, int day);

// The Western date "yyyy/mm/dd" of an era date. `eras` is the era master as it stands; nullptr
// stands for no master database open. The database form reads the list from T_WAREKI of the
// open master database and calls this.
//
// "" when there is no era list, the era name is empty, or year, month or day is 0. Only the first
// Western year of the era takes part (first four characters of F_COL2, an era missing from the
// list counts from year 0), and the date is not checked: 平成31年5月1日 gives 2019/05/01.
QString EraToWesternDate(const QList<EraRow> *eras, const QString &eraName, int year, int month, int day);

// The Western year of an era year, as kept in F_JIKEN_YYYY: the date of 1 January of that year
// converted, its first four characters read as a number; 0 when the conversion gives "".
long EraToWesternYear(const QList<EraRow> *eras, const QString &eraName, int year);
