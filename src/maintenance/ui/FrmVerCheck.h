#pragma once

#include "maintenance/UpdateCheckSettings.h"
#include "maintenance/VersionFile.h"

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// "最新バージョン情報": the server's message about a newer version, with the ways to get it.
class FrmVerCheck : public QDialog {
    Q_OBJECT
public:
    FrmVerCheck(VersionFile versionFile, UpdateCheckSettings settings, QWidget *parent = nullptr);

    // Fills the window for mode 0 (after the check at start-up) or another mode (on demand) and
    // shows it modally.
    void Disp(int mode);
    // Disp without showing, for a look at the window.
    void Prepare(int mode);

    void done(int result) override;

private:
    VersionFile versionFile_;
    UpdateCheckSettings settings_;
    QPlainTextEdit *message_;
    QCheckBox *exeOpen_;
    QPushButton *homePage_;
    QPushButton *download_;
    QUrl downloadUrl_;
};
