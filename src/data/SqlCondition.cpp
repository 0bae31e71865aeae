/*
 * Joins conditions while keeping the marks and their values in the same order.
 */
#include "data/SqlCondition.h"

void SqlCondition::andWith(const SqlCondition &other) {
    if (other.isEmpty()) return;
    // Neither side is put in parentheses, so a text with an OR at its top level must bring its
    // own.
    text = isEmpty() ? other.text : text + QStringLiteral(" AND ") + other.text;
    values += other.values;
}

QString SqlCondition::inlined() const {
    QString shown;
    qsizetype next = 0;
    for (const QChar c : text) {
        // Marks beyond the last value stay as they are.
        if (c != u'?' || next >= values.size()) {
            shown += c;
            continue;
        }
        const QVariant &value = values.at(next++);
        const bool number = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
                            value.typeId() == QMetaType::Double || value.typeId() == QMetaType::UInt;
        shown += number ? value.toString() : u'\'' + value.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    return shown;
}
