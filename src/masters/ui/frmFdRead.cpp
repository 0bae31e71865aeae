/*
 * Asks for the folder of a land price medium, has LandPriceImport read it and passes the rows to
 * the caller's fill function. PrepareForm must run before ReadMedium, because it stores the fill
 * function, dialog number and prefecture that the reading uses; ShowForm does so and then runs the
 * dialog. The dialog writes no rows itself, and it stays open after a reading, with the outcome in
 * the status line or a message box.
 */
#include "masters/ui/frmFdRead.h"

#include "app/FormSettings.h"
#include "app/ui/BrowseForFolder.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenParts.h"
#include "foundation/FolderSettings.h"
#include "masters/LandPriceImport.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmFdRead::frmFdRead(QWidget *parent) : ScreenDialog(QStringLiteral("frmFdRead"), QStringLiteral("ＦＤ読込"), parent) {
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MakeSectionTitle(this, QStringLiteral("ＦＤ・CD 読込")));
    layout->addWidget(new QLabel(QStringLiteral("国土庁マスタデータのFD／CDを読み込みます。"), this));

    auto *source = new QGroupBox(QStringLiteral("データ取得元"), this);
    auto *sourceLayout = new QVBoxLayout(source);
    fileLabel_ = new QLabel(source);
    fileLabel_->setObjectName(QStringLiteral("lblFile"));
    sourceLayout->addWidget(fileLabel_);
    auto *line = new QHBoxLayout;
    folder_ = new QLineEdit(source);
    folder_->setObjectName(QStringLiteral("txtFolder"));
    // Wide enough for about 48 characters of the current font, so that a usual path can be read
    // whole.
    folder_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
    auto *browse = new QPushButton(QStringLiteral("参照(&R)"), source);
    browse->setObjectName(QStringLiteral("cmdBrowse"));
    browse->setAutoDefault(false);
    line->addWidget(folder_, 1);
    line->addWidget(browse);
    sourceLayout->addLayout(line);
    sourceLayout->addWidget(MakeNote(source, QStringLiteral("※『DataXX』のﾌｫﾙﾀﾞを指定してください。")));
    sourceLayout->addWidget(MakeNote(source, QStringLiteral("XXは数字です。")));
    layout->addWidget(source);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(status_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *start = new QPushButton(QStringLiteral("読込開始"), this);
    start->setObjectName(QStringLiteral("cmdOK"));
    // Enter starts the reading; the other two buttons give up auto-default so that they do not
    // take Enter over when focused.
    start->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    buttons->addWidget(start);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = BrowseForFolder(this, folder_->text(), QString());
        // An empty answer from the folder dialog keeps the path already entered.
        if (!chosen.isEmpty()) folder_->setText(chosen);
    });
    connect(start, &QPushButton::clicked, this, &frmFdRead::ReadMedium);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int frmFdRead::ShowForm(const GridFill &fill, int dialogNumber, int prefectureCode, const QString &prefectureName) {
    PrepareForm(fill, dialogNumber, prefectureCode, prefectureName);
    return exec();
}

// Sets up the dialog without running it. The folder used last comes back from the form settings,
// where ReadMedium put it.
void frmFdRead::PrepareForm(const GridFill &fill, int dialogNumber, int prefectureCode, const QString &prefectureName) {
    fill_ = fill;
    dialogNumber_ = dialogNumber;
    prefectureCode_ = prefectureCode;
    prefectureName_ = prefectureName;
    fileLabel_->setText(QStringLiteral("読込ファイル名：[%1]").arg(LandPriceImport::BaseName(dialogNumber)));
    folder_->setText(ReadFormSetting(objectName(), QStringLiteral("Folder"), QString()));
    PrepareFocusOrder();
}

// Checks the folder, reads, then ends in one of three ways: cancelled, refused with a message, or
// the rows handed over. The fill function is called in the last case only, so the caller's grid is
// untouched in the others.
void frmFdRead::ReadMedium() {
    const QString folder = folder_->text().trimmed();
    if (folder.isEmpty()) {
        ShowMessage(this, {QMessageBox::Information, QString(), LandPriceImport::kChooseFolderMessage, QMessageBox::Ok, QMessageBox::Ok});
        return;
    }
    // Stored before the reading, so the folder is offered again even when the reading is cancelled
    // or refused.
    WriteFormSetting(objectName(), QStringLiteral("Folder"), folder);
    status_->setText(QStringLiteral("読込を開始します。"));
    // Override cursors form a stack, so each set needs one restore on every path; the restore
    // right after Read serves all the outcomes below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const LandPriceImport::Rows read =
        LandPriceImport::Read(folder, Folders().appFolder + QStringLiteral("MST"), dialogNumber_, prefectureCode_, prefectureName_,
                              [this](const QString &question) {
                                  // The wait cursor is lifted while the question is open and set
                                  // again before returning, which leaves the stack as Read found
                                  // it for the final restore.
                                  QApplication::restoreOverrideCursor();
                                  const bool yes = ShowMessage(this, {QMessageBox::Question, QString(), question,
                                                                      QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}) == QMessageBox::Ok;
                                  QApplication::setOverrideCursor(Qt::WaitCursor);
                                  return yes;
                              });
    QApplication::restoreOverrideCursor();
    // Tested first, because the user who cancelled needs no message; the status is just cleared of
    // the starting text.
    if (read.cancelled) {
        status_->clear();
        return;
    }
    if (!read.refusal.isEmpty()) {
        status_->clear();
        // The refusal text itself tells the cases apart: a failed extraction shows as critical,
        // any other refusal as a warning.
        const bool failed = read.refusal == LandPriceImport::kExtractFailedMessage;
        ShowMessage(this, {failed ? QMessageBox::Critical : QMessageBox::Warning, QString(), read.refusal, QMessageBox::Ok, QMessageBox::Ok});
        return;
    }
    // The fill function is optional; without one the rows are dropped and the end is still
    // reported.
    if (fill_) fill_(read.rows);
    status_->setText(QStringLiteral("終了しました！"));
}
