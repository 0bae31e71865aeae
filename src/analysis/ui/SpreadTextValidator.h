#pragma once

#include "analysis/SpreadCellFormat.h"

#include <QValidator>

// The editor of a text cell: takes only the cell's characters up to its maximum length (CP932
// bytes) and puts letters into the cell's case as they are typed.
class SpreadTextValidator : public QValidator {
    Q_OBJECT
public:
    SpreadTextValidator(const SpreadCellFormat &format, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;

private:
    SpreadCellFormat format_;
};
