#pragma once

#include "foundation/ErrorInfo.h"

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// Every message the system shows goes through ShowMessage, so that tests can answer it.
struct MessageRequest {
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

using MessageInterceptor = std::function<QMessageBox::StandardButton(const MessageRequest &)>;

// While set, messages are handed to the interceptor instead of being shown.
void SetMessageInterceptor(MessageInterceptor interceptor);

QMessageBox::StandardButton ShowMessage(QWidget *owner, const MessageRequest &request);
QMessageBox::StandardButton ShowWarning(QWidget *owner, const QString &text);

// The standard error box: "エラー番号：" number, a blank, the description. Nothing for number 0.
void ShowErrorBox(QWidget *owner, const ErrorInfo &error);
// Only for a window that cannot be created or released; error numbers 7 and 50003 (out of
// memory) show the out-of-memory message instead.
void ShowFatalErrorBox(QWidget *owner, const ErrorInfo &error);
void ShowOutOfMemoryBox(QWidget *owner);

// Routes the messages of the core routines to these message boxes.
void InstallMessageBoxSink();
