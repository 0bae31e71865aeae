#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The CSV files the analysis screens write: CP932, CR LF after every line, texts quoted, numbers bare.
namespace AnalysisCsv {

// A text field: quotes doubled, line breaks left out (one must not split the record).
QString Quoted(QString text);
// The lines as the file's bytes; false, with the character, when CP932 cannot hold one.
bool Encode(const QStringList &lines, QByteArray *bytes, QString *refused = nullptr);

}  // namespace AnalysisCsv
