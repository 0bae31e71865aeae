#pragma once

#include "cases/NewRecordDialogModel.h"

#include <QList>

// The property dialog: the key of a T_BUKKEN row, or of a T_SHUEKI row when the calling screen
// is the income screen (kind 6).
class BukkenDialogModel : public NewRecordDialogModel {
public:
    struct SaleGroup {
        QString name;  // F_GROUP
        qint32 code;   // its F_CODE, which becomes F_GROUP_CODE
    };

    static constexpr int kIncomeKind = 6;

    // The entries of the kind list for the kind of the calling screen ("2-土地", ...); none for
    // a kind no screen passes.
    static QStringList KindItems(int callerKind);

    // Opens the databases, lists the case's sale groups and, in rename mode, reads the row's
    // key. False after reporting an error.
    bool Open(DialogMode mode, const QString &folder, qint32 caseCode, qint32 code, int callerKind);

    // A sale group and a kind must be chosen, then the property number is checked.
    bool Validate() const override;

    qint32 CaseCode() const { return caseCode_; }
    int CallerKind() const { return callerKind_; }
    bool IsIncomeRecord() const { return callerKind_ == kIncomeKind; }
    QString TableName() const;
    // The case's sale groups in F_GROUP order.
    const QList<SaleGroup> &SaleGroups() const { return groups_; }

    qint32 groupCode = 0;  // F_GROUP_CODE, 0 when none is chosen
    QString bukkenNo;      // F_BUKKEN_NO
    qint32 edaNo = 0;      // F_EDA_NO, kept as stored
    int kind = 0;          // F_BUKKEN_TYPE, 0 when none is chosen

protected:
    std::unique_ptr<TableClass> newRow() const override;
    void fillKey(TableClass &row) const override;
    bool afterWrite(SqliteDatabase &db, const TableClass &row, qint32 previousGroup, ErrorInfo &error) override;

private:
    bool loadSaleGroups();

    qint32 caseCode_ = 0;
    int callerKind_ = 0;
    QList<SaleGroup> groups_;
};
