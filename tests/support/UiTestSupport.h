#pragma once

#include "app/QtTranslations.h"
#include "app/ui/EnterKeyRouter.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenRegistry.h"
#include "support/TestAppFolder.h"

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// What every screen test needs once: its own user settings, Qt's Japanese texts, the
// application's Enter rule and message boxes, and the screens registered. Messages go to `log`
// (their texts), each answered with what `answer` holds at that moment.
inline void PrepareScreenTests(const QString &settingsFolder, QStringList *log, const QMessageBox::StandardButton *answer) {
    RedirectUserSettings(settingsFolder);
    QtTranslations::Install(QCoreApplication::instance());
    EnterKeyRouter::Install();
    InstallMessageBoxSink();
    RegisterAllScreens();
    SetMessageInterceptor([log, answer](const MessageRequest &request) {
        log->append(request.text);
        return *answer;
    });
}

// Acts on the dialog of that class once it is the application's modal window, as a user would
// after it opened; a dialog the actions leave open is rejected with a warning, so that the test
// fails instead of hanging.
template <typename Dialog>
void WhenModalOpens(QObject *owner, std::function<void(Dialog *)> act) {
    auto *poll = new QTimer(owner);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        dialog->activateWindow();
        QApplication::setActiveWindow(dialog);
        if (!QTest::qWaitForWindowActive(dialog)) qWarning("the dialog is not active");
        act(dialog);
        if (dialog->isVisible()) {
            qWarning("the dialog was left open");
            dialog->reject();
        }
    });
    poll->start();
}
