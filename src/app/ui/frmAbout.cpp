/*
 * Builds a dialog with the application title, the version and the program's directory, plus a
 * button that closes it and one that runs the update check. The constructor creates and connects
 * everything; ShowForm runs the dialog modally and returns once it is closed.
 */
#include "app/ui/frmAbout.h"

#include "app/ui/frmSplash.h"
#include "foundation/ErrorInfo.h"
#include "foundation/FolderSettings.h"
#include "maintenance/ui/CheckForUpdate.h"

#include <QGridLayout>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>

frmAbout::frmAbout(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *title = new QLabel(ApplicationTitle(), this);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    title->setFont(font);
    auto *version = new QLabel(frmSplash::VersionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    // Where the program itself is installed; the data live in the application folder.
    auto *folder = new QLabel(QStringLiteral("インストールフォルダ：") + QDir::toNativeSeparators(QCoreApplication::applicationDirPath()), this);
    folder->setObjectName(QStringLiteral("lblFolder"));
    // Lets the user select the path with the mouse and copy it.
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *check = new QPushButton(QStringLiteral("最新バージョンチェック"), this);
    check->setObjectName(QStringLiteral("cmdCheck"));
    // Push buttons in a QDialog are auto-default, so this one would take Enter from OK whenever it
    // had the focus.
    check->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(title, 0, 0, 1, 2);
    layout->addWidget(version, 1, 0, 1, 2);
    layout->addWidget(folder, 2, 0, 1, 2);
    layout->addWidget(check, 3, 0);
    layout->addWidget(ok, 3, 1);
    // Ties the dialog to its size hint: it grows with a long folder path and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The check waits for the server; a second press meanwhile would ask again inside the first.
    connect(check, &QPushButton::clicked, this, [this, check] {
        check->setEnabled(false);
        CheckForUpdate(this, false);
        check->setEnabled(true);
    });
}

void frmAbout::ShowForm() { exec(); }
