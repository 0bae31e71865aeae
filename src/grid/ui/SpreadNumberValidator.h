#pragma once

#include "grid/SpreadCellFormat.h"

#include <QValidator>

// The editor of a number cell: keeps every key that can be part of a number, so that it shows
// exactly what was typed; what the cell does not take (more decimals than it shows, a value
// outside its range) stays in the editor and cannot be committed (SpreadNumberInputState).
class SpreadNumberValidator : public QValidator {
    Q_OBJECT
public:
    SpreadNumberValidator(const SpreadCellFormat &format, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;

    const SpreadCellFormat &format() const { return format_; }

signals:
    // A key no number has in it (a letter, a second point) was typed or pasted; it stayed out.
    void keyRefused();

private:
    SpreadCellFormat format_;
};
