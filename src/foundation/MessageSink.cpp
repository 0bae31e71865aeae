/*
 * Passes messages and questions to functions that the application installs. ReportError and
 * ReportText merely fill a UserMessage; ReportMessage then drops empty errors and chooses between
 * the sink and standard error.
 */
#include "foundation/MessageSink.h"

#include <QTextStream>

namespace {

// Built on first use, so a sink can be installed even while other static objects are still being
// constructed.
MessageSinkFunction &sink() {
    static MessageSinkFunction instance;
    return instance;
}

QuestionFunction &answerer() {
    static QuestionFunction instance;
    return instance;
}

}  // namespace

void SetQuestionAnswerer(QuestionFunction function) { answerer() = std::move(function); }

// Calling an empty std::function throws, so it is tested first.
bool AskUser(const QString &text) { return answerer() && answerer()(text); }

void SetMessageSink(MessageSinkFunction function) { sink() = std::move(function); }

void ReportMessage(const UserMessage &message) {
    // Dropped ahead of the sink, so callers may report a result without checking it for an error.
    if (message.kind == MessageKind::Error && !message.error.isError()) return;
    if (sink()) {
        sink()(message);
        return;
    }
    QTextStream err(stderr);
    if (message.kind == MessageKind::Error)
        err << QStringLiteral("エラー番号：%1 %2").arg(message.error.number).arg(message.error.description) << Qt::endl;
    else
        err << message.text << Qt::endl;
}

void ReportError(const ErrorInfo &error) { ReportMessage({MessageKind::Error, QString(), error}); }

void ReportText(MessageKind kind, const QString &text) { ReportMessage({kind, text, ErrorInfo()}); }
