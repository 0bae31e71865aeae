#pragma once

#include "foundation/ErrorInfo.h"

#include <QString>

#include <optional>
#include <vector>

class SqliteDatabase;

// One property the picker offers.
struct PropertyPickerEntry {
    qint32 code = 0;   // F_CODE
    int kind = 0;      // F_BUKKEN_TYPE
    QString label;     // the property's number as the entry screens show it
    QString icon;      // icon key of its kind; "" for a kind without one
    bool ticked = false;
};

// The properties of one case (and of one sale group, or all of them) of one kind family, to
// choose one or to tick several. What the picker hands back: the chosen codes on "open", the
// codes it was given on cancel.
class PropertyPickerModel {
public:
    // Lists the rows of T_BUKKEN of the case by F_ROW: kind 2 stands for the land family 2, 10
    // and 12, any other kind for itself; group 0 takes every sale group. Entries whose code is
    // among defaultCodes ("5,7,99") are ticked; codes not listed are skipped. No database or
    // case 0 lists nothing. False (nothing listed) when the rows cannot be read.
    bool Load(SqliteDatabase *db, qint32 caseCode, int kind, qint32 groupCode, const QString &defaultCodes,
              ErrorInfo *error = nullptr);

    const std::vector<PropertyPickerEntry> &Entries() const { return entries_; }
    void SetTicked(int row, bool ticked);

    // The ticked codes in list order joined by ","; "" when none is ticked.
    QString TickedCodes() const;
    // The code of the entry at row; nothing when no entry is selected (row out of the list).
    std::optional<QString> SelectedCode(int row) const;
    // What a cancel hands back: the codes given, unchanged.
    const QString &DefaultCodes() const { return defaultCodes_; }

private:
    std::vector<PropertyPickerEntry> entries_;
    QString defaultCodes_;
};
