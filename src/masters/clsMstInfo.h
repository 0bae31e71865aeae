#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class SqliteDatabase;
struct MasterCatalogueEntry;

// Kinds of master (KbnMstCode); a positive value is a divided list under that catalogue number.
namespace MstKind {
constexpr qint32 kPlain = 0;
constexpr qint32 kText = -1;   // a choice is inserted at the cursor
constexpr qint32 kFixed = -2;  // users add no entries from the drop-down list
}  // namespace MstKind

// The master catalogue: every pick list of the system with its table and columns, and the list
// routines through which screens read and extend masters.
//
// A master is named by vIndexOrKey: a catalogue number (any numeric variant, returned as it is),
// or a string equal to an entry's Key or TableName (first match in catalogue order). Databases
// are passed as pointers; null stands for a database that is not open.
class clsMstInfo {
public:
    // Holds this system's catalogue.
    clsMstInfo();

    int Count() const { return static_cast<int>(entries_.size()); }
    // 0 when a string names no entry.
    int GetIndex(const QVariant &vIndexOrKey) const;
    QString Key(const QVariant &vIndexOrKey) const;
    QString TableName(const QVariant &vIndexOrKey) const;
    qint32 KbnMstCode(const QVariant &vIndexOrKey) const;
    qint32 Cols(const QVariant &vIndexOrKey) const;
    QString ColTitle(const QVariant &vIndexOrKey) const;
    QString ColLength(const QVariant &vIndexOrKey) const;

    // Replaces the entries with the appraisal-report system's catalogue, so that its keys can be
    // looked up. Only for an instance of its own, never the shared one.
    void SetMstInfo_Hyoka();

    // F_COL<column> of the first row of division lngKbn whose F_COL1 is the text of lngCode;
    // "" when there is none. Turns a code into its content.
    QString GetMstList(SqliteDatabase *db, const QVariant &vIndexOrKey, qint32 lngCode, qint32 lngKbn,
                       int column) const;
    // F_COL<column> of every row (of division lngKbn when it is not 0) into strArray, in the
    // order the rows were added; the number of rows.
    int GetMstListArray(QStringList &strArray, SqliteDatabase *db, const QVariant &vIndexOrKey, qint32 lngKbn,
                        int column) const;
    // The item list of a grid's combo cells: the rows of division lngKbn joined by tabs, each
    // F_COL<lngOnlyCol> (F_COL1 when lngOnlyCol < 1), with "-" F_COL2 when blnCodeMst is set.
    QString GetMstCboList(SqliteDatabase *db, const QVariant &vIndexOrKey, qint32 lngKbn, bool blnCodeMst,
                          int lngOnlyCol) const;
    // The items a list control gets from a master: F_COL<column> of every row (of division lngKbn
    // when it is not 0); column 1 of a code master reads "13-東京都" (the eras only the name).
    QStringList MstListItems(SqliteDatabase *db, const QVariant &vIndexOrKey, qint32 lngKbn, int column) const;
    // Reverse registration of typed values: appends them as the last row of division lngKbn
    // unless such a row exists, and never a text CP932 cannot hold. True when a row was appended.
    bool AddMst(SqliteDatabase *db, const QVariant &vIndexOrKey, qint32 lngKbn, const QString &strValue1,
                const QString &strValue2 = QString(), const QString &strValue3 = QString(),
                const QString &strValue4 = QString()) const;

private:
    struct Entry {
        QString key;
        QString tableName;
        qint32 kbnMstCode = 0;
        qint32 cols = 0;
        QString colTitle;
        QString colLength;
    };
    void load(const std::vector<MasterCatalogueEntry> &entries);
    // The entry named, or null.
    const Entry *entry(const QVariant &vIndexOrKey) const;

    std::vector<Entry> entries_;
};

// The catalogue the whole application shares.
clsMstInfo &MstInfo();
