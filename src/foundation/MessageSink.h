#pragma once

#include "foundation/ErrorInfo.h"

#include <QString>

#include <functional>

// Where core routines that must tell the user something send it. The application installs a
// sink that shows message boxes; without one (tools, tests) messages go to standard error.
enum class MessageKind {
    Error,        // the standard error box: "エラー番号：" number and description
    Plain,        // an OK box without icon
    Warning,
    Information,
};

struct UserMessage {
    MessageKind kind = MessageKind::Error;
    QString text;       // for Plain, Warning and Information
    ErrorInfo error;    // for Error
};

using MessageSinkFunction = std::function<void(const UserMessage &)>;

void SetMessageSink(MessageSinkFunction sink);
void ReportMessage(const UserMessage &message);
// The standard error box; nothing for error number 0.
void ReportError(const ErrorInfo &error);
void ReportText(MessageKind kind, const QString &text);

// Yes/No questions that core routines must put to the user before an irreversible step (No is
// preselected). Without an answerer (tools, tests) every question is answered No.
using QuestionFunction = std::function<bool(const QString &text)>;
void SetQuestionAnswerer(QuestionFunction answerer);
bool AskUser(const QString &text);
