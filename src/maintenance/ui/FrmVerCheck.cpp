/*
 * Builds a fixed-size dialog that shows the message of a version file and opens the maker's page
 * or the download in the browser. The constructor wires the widgets once; Prepare then fills in
 * what depends on the mode, and Disp adds the modal loop. The tick is read from the settings in
 * Prepare and written back in done, so Prepare has to run before the window closes, or an unticked
 * box overwrites the stored choice.
 */
#include "maintenance/ui/FrmVerCheck.h"

#include "foundation/ErrorInfo.h"
#include "foundation/AppSettingsStore.h"
#include "maintenance/BrowsableAddress.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kSettingsSection = QStringLiteral("FrmVerCheck");
const QString kExeOpenKey = QStringLiteral("ExeOpen");

QPushButton *addButton(QHBoxLayout *row, QWidget *owner, const char *name, const QString &caption) {
    auto *button = new QPushButton(caption, owner);
    button->setObjectName(QString::fromLatin1(name));
    // Buttons in a QDialog are auto-default unless told otherwise, and the focused one would then
    // take Enter away from the close button.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

}  // namespace

FrmVerCheck::FrmVerCheck(VersionFile versionFile, UpdateCheckSettings settings, QWidget *parent)
    : QDialog(parent), versionFile_(std::move(versionFile)), settings_(std::move(settings)) {
    setObjectName(QStringLiteral("FrmVerCheck"));
    setWindowTitle(QStringLiteral("最新バージョン情報"));
    // Closed by its button only, so the tick is always stored the same way.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // Plain text: the message comes from the server and must not render markup or links.
    message_ = new QPlainTextEdit(this);
    message_->setObjectName(QStringLiteral("txtMsg"));
    message_->setReadOnly(true);
    message_->setMinimumSize(420, 160);
    exeOpen_ = new QCheckBox(QStringLiteral("起動時に最新バージョン情報を表示しない"), this);
    exeOpen_->setObjectName(QStringLiteral("chkExeOpen"));

    auto *buttons = new QHBoxLayout;
    homePage_ = addButton(buttons, this, "cmdHomePage", ApplicationTitle() + QStringLiteral(" ホームページへ"));
    download_ = addButton(buttons, this, "cmdDownload", QStringLiteral("ダウンロード"));
    buttons->addStretch();
    QPushButton *close = addButton(buttons, this, "cmdClose", QStringLiteral("閉じる"));
    close->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(exeOpen_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The address is fixed for the life of the window, so the click handler holds its own copy; an
    // invalid one leaves the button disabled.
    const QUrl makerPage = settings_.makerPageUrl();
    homePage_->setEnabled(makerPage.isValid());
    connect(homePage_, &QPushButton::clicked, this, [makerPage] { QDesktopServices::openUrl(makerPage); });
    // The address is looked up at click time, since Prepare sets it after this connection is made.
    connect(download_, &QPushButton::clicked, this, [this] {
        if (downloadUrl_.isValid()) QDesktopServices::openUrl(downloadUrl_);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void FrmVerCheck::Prepare(int mode) {
    message_->setPlainText(versionFile_.Message(mode));
    downloadUrl_ = BrowsableAddress(versionFile_.DownloadUrl(mode));
    download_->setEnabled(downloadUrl_.isValid());
    // The fallback is an empty string, so with nothing stored the box starts unticked; only "1"
    // ticks it.
    exeOpen_->setChecked(GetAppSetting(kSettingsSection, kExeOpenKey, QString()).trimmed() == QLatin1String("1"));
}

void FrmVerCheck::Disp(int mode) {
    Prepare(mode);
    exec();
}

// QDialog sends both accept and reject through here, so Escape stores the tick just as the button
// does.
void FrmVerCheck::done(int result) {
    SaveAppSetting(kSettingsSection, kExeOpenKey, exeOpen_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::done(result);
}
