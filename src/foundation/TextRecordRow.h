#pragma once

#include <QString>
#include <QVariant>

// A row that can be written to and read from a text record file: columns 1 to ItemCount, each
// with a type name (see ColumnValue) and a value. Every table class is such a row.
class TextRecordRow {
public:
    virtual ~TextRecordRow() = default;
    virtual int ItemCount() const = 0;
    virtual QString ColType(int column) const = 0;
    virtual QVariant COLDATA(int column) const = 0;
    virtual void SetCOLDATA(int column, const QVariant &value) = 0;
};
