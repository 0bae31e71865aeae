/*
 * Collects the texts to choose from for a key, from one of two databases. Keys known to
 * propertyColumnOf are answered by a query on the caller's case database; the others open the
 * master database for the length of the call. Either way an unavailable database gives an empty
 * list.
 */
#include "masters/MasterChoices.h"

#include "data/MduDBCom.h"
#include "masters/clsMstInfo.h"

namespace {

// The property column behind a key, or "" for a master.
QString propertyColumnOf(const QString &key) {
    if (key == QStringLiteral("最寄り駅名") || key == QLatin1String("F_EKI_NAME")) return QStringLiteral("g.F_EKI_NAME");
    if (key == QStringLiteral("マンション名") || key == QLatin1String("F_MAN_NAME")) return QStringLiteral("b.F_MAN_NAME");
    return QString();
}

}  // namespace

QStringList MasterChoices(SqliteDatabase *caseDb, const QString &key, qint32 division, const SqlCondition &condition) {
    const QString column = propertyColumnOf(key);
    QStringList choices;
    if (!column.isEmpty()) {
        if (!caseDb) return choices;
        // The column is one of two fixed names, so it can go into the SQL text. The <> '' test
        // also drops the NULLs that the left join yields for properties without a matching row.
        QString sql = QStringLiteral("SELECT %1 FROM T_BUKKEN b LEFT JOIN T_BAIKYAKU g ON b.F_GROUP_CODE = g.F_CODE "
                                     "LEFT JOIN T_JIKEN j ON b.F_LINK_CODE = j.F_CODE WHERE %1 <> ''")
                          .arg(column);
        // The brackets keep an OR inside the condition from bypassing the non-empty test.
        if (!condition.isEmpty()) sql += QStringLiteral(" AND (") + condition.text + u')';
        sql += QStringLiteral(" GROUP BY %1").arg(column);
        SqliteStatement query = caseDb->prepare(sql);
        for (const QVariant &value : condition.values) query.bind(value);
        while (query.step()) choices.append(query.text(0));
        return choices;
    }
    DatabasePtr masters;
    if (!OpenDatabaseByKind(masters, QStringLiteral("M"), DatabaseKind::kMaster, false)) return choices;
    choices = MstInfo().MstListItems(masters.get(), key, division, division != 0 ? 2 : 1);
    CloseDatabase(masters, true);
    return choices;
}
