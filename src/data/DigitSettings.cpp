/*
 * Supplies the rows and cell choices of a settings grid and carries them to and from the options
 * table of one folder. Open comes first and keeps the connection in db_; Load then lays stored
 * values over the defaults and notes a failed read in loadFailure_, which Save consults before it
 * writes. Without an open database Load still gives the defaults, while Save refuses. A successful
 * Save ends by loading the current options again from the same folder.
 */
#include "data/DigitSettings.h"

#include "data/OptionsStore.h"
#include "data/SqliteDatabase.h"
#include "data/TableClasses.h"
#include "foundation/clsOption.h"

#include <QStringList>

namespace {

// Rows count from 1, as the items of clsOption do; these nine are offered a down/up choice where
// the others have one fixed entry.
bool isPriceRow(int row) { return (row >= 1 && row <= 7) || row == 20 || row == 21; }

}  // namespace

QList<DigitSettings::Row> DigitSettings::Defaults() {
    clsOption defaults;
    QList<Row> rows;
    for (int i = 1; i <= defaults.ArrayCount(); ++i)
        rows.append({defaults.Naiyo(i), defaults.Settei(i), defaults.KetaKbn(i), defaults.Keta(i), defaults.Round(i), defaults.Waseki(i)});
    return rows;
}

QString DigitSettings::SetteiChoices(int row) { return row == 11 ? QStringLiteral("0-考慮しない\t1-考慮する") : QString(); }

QString DigitSettings::KetaKbnChoices(int row) {
    if (row < 1 || row > clsOption::kItemCount) return QString();
    if (isPriceRow(row)) return QStringLiteral("0-下\t1-上");
    return row == 19 ? QStringLiteral("2-少数点") : QStringLiteral("2-小数点");
}

QString DigitSettings::RoundChoices(int row) {
    if (row < 1 || row > clsOption::kItemCount) return QString();
    const QString three = QStringLiteral("0-四捨五入\t1-切り捨て\t2-切り上げ");
    if ((row >= 8 && row <= 12) || row == 17) return three;
    // Rows 8 to 12 and 17 stop at choice 2; row 13, for example, also gets 3 to 5.
    return three + QStringLiteral("\t3-上ｎ桁四捨五入\t4-上ｎ桁切り捨て\t5-上ｎ桁切り上げ");
}

QString DigitSettings::WasekiChoices(int row) { return row == 9 || row == 11 ? QStringLiteral("0-総和\t1-相乗積") : QString(); }

bool DigitSettings::Open(const QString &folder) {
    // Lets go of the folder opened before, which counts as one closing of its file.
    Close();
    folder_ = folder;
    return OpenDatabaseByKind(db_, folder, DatabaseKind::kOptions, true);
}

void DigitSettings::Close() {
    if (db_) CloseDatabase(db_, true);
    db_.reset();
}

QList<DigitSettings::Row> DigitSettings::Load(QString *error) {
    QList<Row> rows = Defaults();
    // Forgetting the earlier failure lets a later good load make Save possible again.
    loadFailure_.clear();
    if (!db_) return rows;
    ClsTOption stored;
    for (Row &row : rows) {
        stored.Clear();
        stored.SetCOLDATA(QStringLiteral("F_LINK_CODE"), 0);
        stored.SetCOLDATA(QStringLiteral("F_BUKKEN_CODE"), 0);
        stored.SetCOLDATA(QStringLiteral("F_NAIYO"), row.naiyo);
        ErrorInfo failure;
        if (!stored.ReadSecond(*db_, &failure)) {
            // False without an error means that no row is stored for the item, so its default
            // stays.
            if (!failure.isError()) continue;
            loadFailure_ = failure.description;
            if (error) *error = loadFailure_;
            // Rows overlaid so far are dropped, so the caller gets pure defaults and not a
            // mixture.
            return Defaults();
        }
        row.settei = stored.Long(QStringLiteral("F_SETTEI1"));
        row.ketaKbn = stored.Long(QStringLiteral("F_KETA_KBN"));
        row.keta = stored.Long(QStringLiteral("F_KETA"));
        row.round = stored.Long(QStringLiteral("F_ROUND"));
        row.waseki = stored.Long(QStringLiteral("F_WASEKI"));
    }
    return rows;
}

bool DigitSettings::Save(const QList<Row> &rows, QString *error) {
    auto fail = [&](const QString &message) {
        if (error) *error = message;
        return false;
    };
    if (!db_) return fail(QStringLiteral("%1 の設定ファイルを開けません。").arg(folder_));
    if (!loadFailure_.isEmpty()) return fail(QStringLiteral("設定を読み込めなかったため、保存しません。\r\n") + loadFailure_);
    {
        // The block ends the transaction before LoadOptions below reads the settings again.
        SqliteTransaction transaction(*db_);
        if (!transaction.isActive()) return fail(db_->lastError().description);
        ClsTOption stored;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const Row &row = rows.at(i);
            stored.Clear();
            stored.SetCOLDATA(QStringLiteral("F_LINK_CODE"), 0);
            stored.SetCOLDATA(QStringLiteral("F_BUKKEN_CODE"), 0);
            stored.SetCOLDATA(QStringLiteral("F_NAIYO"), row.naiyo);
            // Read before the new values are set: a read after them would put the stored values
            // back.
            stored.ReadSecond(*db_);
            // F_ROW counts from 1, so the row at index 0 is stored as 1.
            stored.SetCOLDATA(QStringLiteral("F_ROW"), static_cast<qint32>(i + 1));
            stored.SetCOLDATA(QStringLiteral("F_SETTEI1"), static_cast<qint32>(row.settei));
            stored.SetCOLDATA(QStringLiteral("F_KETA_KBN"), row.ketaKbn);
            stored.SetCOLDATA(QStringLiteral("F_KETA"), static_cast<qint32>(row.keta));
            stored.SetCOLDATA(QStringLiteral("F_ROUND"), static_cast<qint32>(row.round));
            stored.SetCOLDATA(QStringLiteral("F_WASEKI"), row.waseki);
            if (!stored.UpdateSecond(*db_)) return fail(db_->lastError().description);
        }
        if (!transaction.commit()) return fail(db_->lastError().description);
    }
    LoadOptions(CurrentOptions(), folder_);
    return true;
}
