/*
 * Turns what the user enters for a backup or a restore into texts, checks and a job request. The
 * kind given to the constructor chooses the branch in nearly every method, and Fields carries the
 * values between them. A run is meant to go from InitialFields through CheckFields and
 * Confirmation to Run, with Remember after a finished one. These are separate calls: Run neither
 * checks nor stores anything itself. The object keeps no state of a run, only what the constructor
 * was given.
 */
#include "maintenance/BackupRestoreModel.h"

#include "foundation/IniRoutines.h"
#include "foundation/NumberFormat.h"
#include "foundation/PathRoutines.h"
#include "foundation/ValueHelpers.h"

#include <QDir>

#include <cmath>

namespace {

const QString kSection = QStringLiteral("Path");

// A folder as the messages show it: native separators, no closing separator but a root's.
QString Shown(const QString &folder) {
    QString shown = QDir::toNativeSeparators(folder);
    // The length test keeps a lone "/" from becoming an empty text.
    if (shown.size() > 1 && (shown.endsWith(u'/') || shown.endsWith(u'\\'))) shown.chop(1);
    return shown;
}

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

BackupRestoreModel::BackupRestoreModel(const QString &appFolder, const QString &folder, Kind kind, const QString &base)
    : appFolder_(appFolder), folder_(folder), kind_(kind), base_(base) {}

QString BackupRestoreModel::SettingsFile(const QString &appFolder) { return AddPathSeparator(appFolder) + QStringLiteral("QvSystem.ini"); }

QString BackupRestoreModel::Caption() const {
    return (IsBackup() ? QStringLiteral("バックアップ") : QStringLiteral("復元")) + QStringLiteral("　[") + base_ + u']';
}

QString BackupRestoreModel::FirstLabel() const {
    return IsBackup() ? QStringLiteral("バックアップするフォルダ：") : QStringLiteral("復元ﾃﾞｰﾀの入っているフォルダ：");
}

QString BackupRestoreModel::SecondLabel() const { return IsBackup() ? QStringLiteral("バックアップ保存先：") : QStringLiteral("復元先フォルダ："); }

BackupRestoreModel::Fields BackupRestoreModel::InitialFields() const {
    const QString file = SettingsFile(appFolder_);
    // A missing key and an empty one both take the default.
    auto read = [&](const char *key, const QString &fallback) {
        // The fallback is applied here and not passed to ReadIniValue, so that a key stored with
        // an empty value gets it too.
        const QString value = ReadIniValue(kSection, QString::fromLatin1(key), file, QString());
        return value.isEmpty() ? fallback : value;
    };
    Fields fields;
    if (IsBackup()) {
        // The folder given to the constructor is shown, not the one remembered from the last run;
        // a restore does the same with its second field.
        fields.first = folder_;
        // The removable drive the pieces were meant for has no fixed name here: the user chooses.
        fields.second = read("BackupSaki", QString());
        // The number counts as ticked when it is not 0. The default "1" means that splitting is on
        // until a run with it switched off has been remembered.
        fields.divide = LeadingNumber(read("Divide", QStringLiteral("1"))) != 0;
        fields.size = FormatNumber(LeadingNumber(read("DivideSize", QStringLiteral("1.0"))), QStringLiteral("#0.0"));
        fields.subFolders = LeadingNumber(read("SubDir", QStringLiteral("0"))) != 0;
        fields.clearDestination = LeadingNumber(read("ClearDir", QStringLiteral("0"))) != 0;
    } else {
        // The splitting and clearing fields keep the defaults of Fields, as a restore does not use
        // them.
        fields.first = read("RestoreMoto", QString());
        fields.second = folder_;
    }
    return fields;
}

// Backup and restore write different keys of the same section, so neither overwrites what the
// other remembered. The texts are stored as typed, untrimmed; CheckFields and Run trim them when
// they use them.
void BackupRestoreModel::Remember(const Fields &fields) const {
    const QString file = SettingsFile(appFolder_);
    auto write = [&](const char *key, const QString &value) { WriteIniValue(kSection, QString::fromLatin1(key), file, value); };
    if (IsBackup()) {
        write("BackupMoto", fields.first);
        write("BackupSaki", fields.second);
        write("Divide", Flag(fields.divide));
        write("DivideSize", fields.size);
        write("SubDir", Flag(fields.subFolders));
        write("ClearDir", Flag(fields.clearDestination));
    } else {
        write("RestoreMoto", fields.first);
        write("RestoreSaki", fields.second);
    }
}

QString BackupRestoreModel::CheckFields(const Fields &fields) const {
    const QString firstName = IsBackup() ? QStringLiteral("バックアップ元") : QStringLiteral("復元元");
    const QString secondName = IsBackup() ? QStringLiteral("バックアップ先") : QStringLiteral("復元先");
    // Four lines: the field's name, the text exactly as typed, what is wrong with it and a hint.
    auto warning = [](const QString &name, const QString &text, const QString &fault) {
        return QStringList{name, text, fault, QStringLiteral("『参照』ボタンを使うと設定が簡単です。")}.join(u'\n');
    };
    const QString empty = QStringLiteral("が未入力です。設定してください。");
    const QString wrong = QStringLiteral("に誤りがあります。設定してください。");
    const QString first = fields.first.trimmed();
    const QString second = fields.second.trimmed();
    // The first field is settled completely before the second, so a restore with a wrong source
    // returns before it creates a target folder.
    if (first.isEmpty()) return warning(firstName, fields.first, empty);
    if (!FolderExists(first)) return warning(firstName, fields.first, wrong);
    if (second.isEmpty()) return warning(secondName, fields.second, empty);
    // The order of the tests matters: CreateFolderPath is reached only in a restore whose target
    // does not exist. A backup's destination must already be there.
    if (!FolderExists(second) && (IsBackup() || !CreateFolderPath(second))) return warning(secondName, fields.second, wrong);
    return QString();
}

QString BackupRestoreModel::Confirmation(const Fields &fields) const {
    if (!IsBackup()) return QStringLiteral("復元を実行します。\nよろしいですか？");
    QString text = QStringLiteral("バックアップを実行します。\n");
    // The blank lines set the notes apart from the question, so they are added only when there is
    // at least one note.
    const bool either = fields.subFolders || fields.clearDestination;
    if (either) text += u'\n';
    if (fields.subFolders) text += QStringLiteral("※サブフォルダもバックアップ対象となります。\n");
    if (fields.clearDestination) text += QStringLiteral("※バックアップ保存先を全て削除してバックアップします。\n");
    if (either) text += u'\n';
    return text + QStringLiteral("よろしいですか？");
}

qint64 BackupRestoreModel::PieceSize(const Fields &fields) {
    if (!fields.divide) return 0;
    // Rounded because the product may fall just below a whole number, and the cast would then lose
    // a byte: "1.44" is to give 1440000.
    const double bytes = std::round(LeadingNumber(fields.size) * 1000000.0);
    // A size that reads as nothing (or less) packs one piece; a huge one cannot split anything.
    if (!(bytes > 0)) return 0;
    // Converting a double beyond the range of qint64 is undefined. The limit lies below the
    // largest value, about 9.22e18, which also leaves room for rounding up to whole blocks later.
    return bytes >= 9.0e18 ? 0 : static_cast<qint64>(bytes);
}

QString BackupRestoreModel::DoneMessage() const {
    return IsBackup() ? QStringLiteral("バックアップが完了しました。") : QStringLiteral("復元が完了しました。");
}

// The three buttons the text explains match Delete, Keep and Cancel of BackupQuestions::Clear.
QString BackupRestoreModel::ClearDestinationQuestion(const QString &destination) {
    return Shown(destination) + QStringLiteral("\nの中身を削除します。よろしいですか？\n"
                                               "『はい』を押すと削除を実行してバックアップを行います。\n"
                                               "『いいえ』を押すと削除を実行せずにバックアップを行います。\n"
                                               "『キャンセル』を押すと処理を中断します。");
}

QString BackupRestoreModel::NextDiskQuestion(const QString &folder, int disk) {
    return Shown(folder) + QStringLiteral("に ") + QString::number(disk) + QStringLiteral("枚目のディスクをセットして[OK]をクリックして下さい。");
}

QString BackupRestoreModel::FreeSpaceQuestion(const QString &destination) {
    return Shown(destination) + QStringLiteral("ドライブの空き容量が足りません。\n別のディスクを挿入して[OK]ボタンをクリックして下さい。");
}

QString BackupRestoreModel::ReplaceQuestion(const QString &target) {
    return QStringLiteral("注意！\n'") + Shown(target) +
           QStringLiteral("'フォルダには既にデータが存在します。\nこの処理を実行すると復元データで上書きされます。\n\n処理を実行してもよろしいですか？");
}

// Hands the fields to the job of this kind and returns its outcome unchanged. Only the questions
// of that kind are used; the other set is ignored. CheckFields should have passed before, as
// nothing is checked here.
BackupSet::Outcome BackupRestoreModel::Run(const Fields &fields, const BackupQuestions &backupQuestions,
                                           const RestoreQuestions &restoreQuestions, QString *message) const {
    if (IsBackup()) {
        BackupRequest request;
        // Trimmed as in CheckFields, so that the folder used is the one that was checked.
        request.sourceFolder = fields.first.trimmed();
        request.destinationFolder = fields.second.trimmed();
        request.base = base_;
        request.pieceSize = PieceSize(fields);
        request.clearDestination = fields.clearDestination;
        request.subFolders = fields.subFolders;
        return BackupJob::Run(request, backupQuestions, message);
    }
    RestoreRequest request;
    request.sourceFolder = fields.first.trimmed();
    request.targetFolder = fields.second.trimmed();
    request.base = base_;
    request.appFolder = appFolder_;
    return RestoreJob::Run(request, restoreQuestions, message);
}
