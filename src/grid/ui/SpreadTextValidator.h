#pragma once

#include "grid/SpreadCellFormat.h"

#include <QValidator>

// The editor of a text cell, or of the text typed into a drop-down cell: takes only the cell's
// characters up to its maximum length (CP932 bytes), takes out those CP932 cannot hold, and puts
// letters into the cell's case as they are typed.
class SpreadTextValidator : public QValidator {
    Q_OBJECT
public:
    SpreadTextValidator(const SpreadCellFormat &format, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;

signals:
    // Typed, pasted or set text held a character CP932 cannot hold; it was taken out.
    void characterRefused(const QString &character);

private:
    SpreadCellFormat format_;
};
