#pragma once

#include "foundation/ErrorInfo.h"

#include <QList>
#include <QString>

#include <optional>

class SqliteDatabase;

// Routines the entry screens share that need no widgets. Failures are reported by the result
// (0, "", false) and, where asked for, in *error.

// Property kinds (F_BUKKEN_TYPE) the entry screens name.
namespace BukkenKind {
inline constexpr int kAny = -1;
inline constexpr int kHyoka = 0;
inline constexpr int kGroup = 1;
inline constexpr int kToti = 2;
inline constexpr int kTate = 3;
inline constexpr int kFuzoku = 4;
inline constexpr int kMan = 5;
inline constexpr int kShueki = 6;
inline constexpr int kHyojun = 9;
inline constexpr int kSikiti = 10;
inline constexpr int kHijun = 11;
inline constexpr int kManSikiti = 12;
inline constexpr int kKyoyo = 14;
}  // namespace BukkenKind

// Code of the first row (by F_ROW, F_SORT_NO, F_BUKKEN_NO, F_EDA_NO) of the case and sale group
// whose kind is of kind's family: 2, 10 or 12 for a land kind, 3 or 4 for a building kind,
// exactly kind otherwise; a negative kind takes any kind. Kind 6 searches T_SHUEKI, all others
// T_BUKKEN. 0 when there is none.
qint32 FindFirstBukken(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, int kind, ErrorInfo *error = nullptr);

// Number of rows of the case, of the sale group unless groupCode is 0 and of exactly this kind
// unless kind is -1; kind 6 counts T_SHUEKI, others T_BUKKEN. 0 on failure.
qint32 CountBukken(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, int kind, ErrorInfo *error = nullptr);

// F_BUKKEN_NO of the T_BUKKEN rows of the case and sale group (of this kind unless -1, of this
// standard lot unless hyojunCode is 0) by F_ROW, F_SORT_NO, F_BUKKEN_NO, F_EDA_NO, empty numbers
// skipped, joined by ",".
QString BukkenNoList(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, int kind, qint32 hyojunCode,
                     ErrorInfo *error = nullptr);

// Sum (AF_TOTAL) of a number column over the T_BUKKEN rows of the case and sale group of exactly
// this kind; 0 when there are none or on failure.
double SumBukken(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, int kind, const QString &column,
                 ErrorInfo *error = nullptr);

// F_GROUP of the sale group with this code; "" when there is none.
QString GroupName(SqliteDatabase &db, qint32 code);

// F_BUKKEN_NO of the property; a numeric number other than 0 is followed by "-" and F_EDA_NO.
// "" when there is no such property.
QString BukkenLabel(SqliteDatabase &db, qint32 code);

// Property codes written as a list joined by "," (F_TOTI_BUKKEN_CODES): the entries that are whole
// numbers above 0, in their order; anything else is no code and left out.
QList<qint32> PropertyCodes(const QString &list);
// The labels (BukkenLabel) of the properties, empty labels skipped, joined by ",".
QString BukkenLabels(SqliteDatabase &db, const QList<qint32> &codes);

// Land properties (kinds 2, 10 and 12) of the case and sale group priced from the standard lot
// (F_HYOJUN_CODE), in the order of F_ROW, F_SORT_NO, F_BUKKEN_NO, F_EDA_NO.
QList<qint32> LinkedLands(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, qint32 lotCode, ErrorInfo *error = nullptr);
// Makes the properties of the case and sale group listed in landCodes (PropertyCodes) the ones
// priced from the standard lot, at its price: every other property of the group that was lets
// go of it (F_HYOJUN_CODE and F_HYOJUN_KAKAKU 0). Runs inside the caller's transaction.
bool LinkStandardLot(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, qint32 lotCode, const QString &landCodes,
                     double price, ErrorInfo *error = nullptr);

// Stores the number of T_SHUEKI rows of the case and sale group in the group's F_SHUEKI_COUNT.
// False when the count or the write fails; a missing sale group is left alone (true).
bool RecountShueki(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, ErrorInfo *error = nullptr);

// The heading texts of an entry screen.
struct EntryHeading {
    QString caseKey;    // branch, blank, era, year, symbol, "第", number, "号"
    QString address;    // prefecture to lot number of the sale group, without line breaks
    QString hyokaDate;  // the case's valuation date in the era form
};
// The heading of the case and sale group; nothing when the case does not exist. A missing sale
// group gives an empty address.
std::optional<EntryHeading> SetCaseHeading(SqliteDatabase &db, qint32 caseCode, qint32 groupCode);

// Deleting. Each call is one transaction: every selected record goes with the rows that hang on
// it, or, on any failure, nothing changes. Records are deleted from the last code to the first.
//
// A sale group takes its properties (T_BUKKEN) with their breakdown, construction and site lines
// (T_KOBETU, T_KENTIKU, T_SIKITI), and its standard lots (T_HYOJUN) and income rows (T_SHUEKI).
bool DeleteSaleGroups(SqliteDatabase &db, qint32 caseCode, const QList<qint32> &groupCodes, ErrorInfo *error = nullptr);
// A property (T_BUKKEN) takes its T_KOBETU, T_KENTIKU and T_SIKITI rows; standard lots that
// listed it drop its code and label.
bool DeleteProperties(SqliteDatabase &db, qint32 caseCode, const QList<qint32> &codes, ErrorInfo *error = nullptr);
// Income rows (T_SHUEKI); the sale group of each is recounted in the same transaction.
// Standard lots (T_HYOJUN); the properties priced from them let go of them.
bool DeleteStandardLots(SqliteDatabase &db, qint32 caseCode, const QList<qint32> &codes, ErrorInfo *error = nullptr);
bool DeleteShuekiRows(SqliteDatabase &db, qint32 caseCode, const QList<qint32> &codes, ErrorInfo *error = nullptr);
