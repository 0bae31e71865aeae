#pragma once

#include "analysis/SpreadCellFormat.h"

#include <QValidator>

// The editor of a number cell: digits, a sign when the range has negative numbers and no more
// decimals than the cell shows; a value outside the range cannot be committed.
class SpreadNumberValidator : public QValidator {
    Q_OBJECT
public:
    SpreadNumberValidator(const SpreadCellFormat &format, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;

private:
    SpreadCellFormat format_;
};
