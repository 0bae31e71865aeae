/*
 * Edits the title of one data folder and writes it to two places: row 1 of the folder's own title
 * database, and the row of the catalogue that carries the folder's number. Open comes first, since
 * it sets the folder, its number and the connections that Load, Save and the code lookups use.
 * Load fills the public fields, the screen changes them, and Save stores them. A failed read stays
 * in loadFailure_ and blocks Save until a later Load resets it.
 */
#include "cases/TitleEntryModel.h"

#include "cases/CaseRoutines.h"
#include "cases/TitleRow.h"
#include "data/DbError.h"
#include "data/TableClasses.h"
#include "foundation/MessageSink.h"
#include "maintenance/DataFolders.h"
#include "masters/clsMstInfo.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// Shared by all models in the process, so a save through one is noticed by screens that hold
// another.
quint64 savedCount = 0;

const QString kPrefectures = QStringLiteral("県ｺｰﾄﾞ");
const QString kMunicipalities = QStringLiteral("市区町村");

}  // namespace

TitleEntryModel::~TitleEntryModel() { Close(); }

// Exactly four digits count: "0003" gives 3, while "003", "00031" and "0000" give 0, as does a
// number above kLastFolderNumber. Save takes 0 to mean there is nothing to write.
int TitleEntryModel::FolderNumberOf(const QString &folder) {
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QString name = QDir(folder).dirName();
    if (!fourDigits.match(name).hasMatch()) return 0;
    const int number = name.toInt();
    return number <= DataFolders::kLastFolderNumber ? number : 0;
}

bool TitleEntryModel::Open(const QString &folder) {
    Close();
    // Set before anything can fail, so that Save can still name the folder when its database did
    // not open.
    folder_ = folder;
    number_ = FolderNumberOf(folder);
    Clear();
    if (folder.isEmpty()) return false;  // no data folder chosen yet: nothing to edit
    OpenDatabaseByKind(masterDb_, folder, DatabaseKind::kMaster, false);
    if (OpenDatabaseByKind(titleDb_, folder, DatabaseKind::kTitle, true)) return true;
    ReportError({DbError::kGeneral, QStringLiteral("%1 の表題データベースを開けません。").arg(folder)});
    return false;
}

void TitleEntryModel::Close() {
    CloseDatabase(titleDb_, true);
    CloseDatabase(masterDb_, true);
}

void TitleEntryModel::Clear() {
    title.clear();
    kenCode = 0;
    kenName.clear();
    sikuCode = 0;
    siku.clear();
}

bool TitleEntryModel::Load(int number) {
    Clear();
    loadFailure_ = ErrorInfo();
    if (number == 0) return true;
    if (!titleDb_) return false;
    ClsTTitle row;
    row.SetCOLDATA(QStringLiteral("F_ROW"), 1);
    // False means either no such row or a failed read; only loadFailure_ tells the two apart.
    if (!row.ReadSecond(*titleDb_, &loadFailure_)) {
        if (!loadFailure_.isError()) return true;  // a folder without a title yet
        ReportError(loadFailure_);
        return false;
    }
    title = row.Text(QStringLiteral("F_TITLE"));
    kenCode = row.Long(QStringLiteral("F_KEN_CODE"));
    kenName = row.Text(QStringLiteral("F_KEN_NAME"));
    sikuCode = row.Number(QStringLiteral("F_SIKU_CODE"));
    siku = row.Text(QStringLiteral("F_SIKU"));
    return true;
}

// Both copies get the same five fields and differ only in F_ROW: for ".../Dat/0003/" it is 1 in
// the folder and 3 in the catalogue.
bool TitleEntryModel::writeRow(SqliteDatabase &db, qint32 rowNumber) {
    ClsTTitle row;
    row.SetCOLDATA(QStringLiteral("F_ROW"), rowNumber);
    row.ReadSecond(db);  // a found row keeps its code
    row.SetCOLDATA(QStringLiteral("F_TITLE"), title);
    row.SetCOLDATA(QStringLiteral("F_KEN_CODE"), kenCode);
    row.SetCOLDATA(QStringLiteral("F_KEN_NAME"), kenName);
    row.SetCOLDATA(QStringLiteral("F_SIKU_CODE"), sikuCode);
    row.SetCOLDATA(QStringLiteral("F_SIKU"), siku);
    if (row.UpdateSecond(db)) return true;
    ReportError(LastConnectionError(db));
    return false;
}

bool TitleEntryModel::Save() {
    if (number_ == 0) return true;
    if (!titleDb_) {
        ReportError({DbError::kGeneral, QStringLiteral("%1 の表題データベースを開けません。").arg(folder_)});
        return false;
    }
    if (loadFailure_.isError()) {
        ReportError({loadFailure_.number, QStringLiteral("表題を読み込めなかったため、保存しません。\r\n") + loadFailure_.description});
        return false;
    }
    if (!writeRow(*titleDb_, 1)) return false;

    DatabasePtr catalogue;
    if (!OpenDatabaseByKind(catalogue, DataFolders::DatRoot(), DatabaseKind::kTitle, true)) {
        ReportError({DbError::kGeneral, QStringLiteral("%1 の一覧を開けません。").arg(DataFolders::DatRoot())});
        return false;
    }
    const bool written = writeRow(*catalogue, number_);
    CloseDatabase(catalogue, true);
    if (!written) return false;

    ReadTitleRow(CurrentTitle(), folder_, 1);
    // Counted after CurrentTitle() has been read again, and only when both rows were written, so a
    // changed count means the new title is in place.
    ++savedCount;
    return true;
}

quint64 TitleEntryModel::SavedCount() { return savedCount; }

QString TitleEntryModel::PrefectureName(qint32 code) const {
    return MstInfo().GetMstList(masterDb_.get(), kPrefectures, code, 0, 2);
}

QString TitleEntryModel::MunicipalityName(double code, qint32 prefecture) const {
    return MstInfo().GetMstList(masterDb_.get(), kMunicipalities, static_cast<qint32>(code), prefecture, 2);
}

QStringList TitleEntryModel::PrefectureItems() const { return MstInfo().MstListItems(masterDb_.get(), kPrefectures, 0, 1); }

QStringList TitleEntryModel::MunicipalityItems(qint32 prefecture) const {
    if (prefecture == 0) return {};
    return MstInfo().MstListItems(masterDb_.get(), kMunicipalities, prefecture, 1);
}
