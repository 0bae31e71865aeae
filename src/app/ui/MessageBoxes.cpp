/*
 * Builds the different kinds of message and sends them all through ShowMessage, which either asks
 * the interceptor or runs a modal box. The core routines know no widgets; they reach these boxes
 * through the two handlers that InstallMessageBoxSink registers.
 */
#include "app/ui/MessageBoxes.h"

#include "foundation/MessageSink.h"

#include <QApplication>

namespace {

// A static inside the function is created on first use, so it is ready even for a call made during
// static initialization. An empty function means that no interceptor is set.
MessageInterceptor &interceptor() {
    static MessageInterceptor instance;
    return instance;
}

const QString kSupportContact = QStringLiteral("Quorvel サポート窓口");

}  // namespace

void SetMessageInterceptor(MessageInterceptor handler) { interceptor() = std::move(handler); }

QMessageBox::StandardButton ShowMessage(QWidget *owner, const MessageRequest &request) {
    MessageRequest shown = request;
    // The title is filled in before the interceptor is asked, so it receives the same title a user
    // would see.
    if (shown.title.isEmpty()) shown.title = ApplicationTitle();
    if (interceptor()) return interceptor()(shown);
    QMessageBox box(shown.icon, shown.title, shown.text, shown.buttons, owner);
    // NoButton leaves the choice of default button to Qt.
    if (shown.defaultButton != QMessageBox::NoButton) box.setDefaultButton(shown.defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton ShowWarning(QWidget *owner, const QString &text) {
    return ShowMessage(owner, {QMessageBox::Warning, QString(), text, QMessageBox::Ok, QMessageBox::Ok});
}

void ShowErrorBox(QWidget *owner, const ErrorInfo &error) {
    if (!error.isError()) return;
    ShowMessage(owner, {QMessageBox::Critical, QString(),
                        QStringLiteral("エラー番号：%1 %2").arg(error.number).arg(error.description),
                        QMessageBox::Ok, QMessageBox::Ok});
}

void ShowFatalErrorBox(QWidget *owner, const ErrorInfo &error) {
    // Handled first, so these two numbers never show the contact text. Unlike ShowErrorBox, this
    // routine does not ask isError(), so number 0 also produces a box.
    if (error.number == 7 || error.number == 50003) {
        ShowOutOfMemoryBox(owner);
        return;
    }
    // The description is inserted last, so a "%1" inside it is not taken for a placeholder.
    const QString text = QStringLiteral("このﾒｯｾｰｼﾞの内容を\n%1迄ご連絡ください。\n\nｴﾗｰ番号：%2\nｴﾗｰ原因：%3\n")
                             .arg(kSupportContact)
                             .arg(error.number)
                             .arg(error.description);
    ShowMessage(owner, {QMessageBox::Warning, QStringLiteral("致命的ｴﾗｰ"), text, QMessageBox::Ok, QMessageBox::Ok});
}

void ShowOutOfMemoryBox(QWidget *owner) {
    const QString text = QStringLiteral("ﾒﾓﾘが不足しています。\n他のｱﾌﾟﾘｹｰｼｮﾝを終了するか\n"
                                        "これ以上『ﾒｯｾｰｼﾞ登録ﾌｫｰﾑ』を開かないで下さい。\n");
    ShowMessage(owner, {QMessageBox::Warning, QString(), text, QMessageBox::Ok, QMessageBox::Ok});
}

void InstallMessageBoxSink() {
    SetMessageSink([](const UserMessage &message) {
        // Looked up for each message, since the active window changes; with none active the box
        // has no owner.
        QWidget *owner = QApplication::activeWindow();
        switch (message.kind) {
        case MessageKind::Error: ShowErrorBox(owner, message.error); break;
        case MessageKind::Plain: ShowMessage(owner, {QMessageBox::NoIcon, QString(), message.text, QMessageBox::Ok, QMessageBox::Ok}); break;
        case MessageKind::Warning: ShowWarning(owner, message.text); break;
        case MessageKind::Information:
            ShowMessage(owner, {QMessageBox::Information, QString(), message.text, QMessageBox::Ok, QMessageBox::Ok});
            break;
        }
    });
    // No is the default button, and any answer other than Yes counts as no, including closing the
    // box with Escape.
    SetQuestionAnswerer([](const QString &text) {
        return ShowMessage(QApplication::activeWindow(), {QMessageBox::Question, QString(), text,
                                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No}) == QMessageBox::Yes;
    });
}
