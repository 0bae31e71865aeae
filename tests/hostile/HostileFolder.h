#pragma once

#include "HostileTexts.h"
#include "cases/CaseFolder.h"
#include "data/SqliteDatabase.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMap>
#include <QSet>

// The case fixture with one case per hostile input and per decoy: the text stands in every
// searched field of the case, of its one sale group and of that group's one land. Case i has
// code i + 1, its sale group 1000 + i + 1, its land 2000 + i + 1.
class HostileFolder : public CaseFolder {
protected:
    void SetUp() override {
        CaseFolder::SetUp();
        for (const HostileText &input : HostileTexts()) universe.append(input.text);
        for (const QString &decoy : DecoyTexts()) universe.append(decoy);
    }

    void seedUniverse() {
        for (qsizetype i = 0; i < universe.size(); ++i) {
            const qint32 code = qint32(i + 1);
            const QString &text = universe.at(i);
            exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, "
                                "F_JIKEN_NO, F_JIKEN_YYYY, F_HYOKA_YYYYMMDD, F_INPUT_CHK) VALUES (?,?,?,'令和',5,?,?,2023,?,0)"),
                 {code, text, text, text, text, QStringLiteral("2021/04/%1").arg(code % 28 + 1, 2, 10, QLatin1Char('0'))});
            exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_TANTO_NAME, F_OAZA, F_KEN, F_SIKU, "
                                "F_BAIKYAKU_KBN, F_BKN_SHURUI, F_HYOKA_YYYYMMDD) VALUES (?,?,'A',?,?,?,?,?,?,'2021/04/05')"),
                 {1000 + code, code, text, text, text, text, text, text});
            exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE, "
                                "F_SORT_NO, F_ROW) VALUES (?,?,?,'1',0,2,1,1)"),
                 {2000 + code, code, 1000 + code});
        }
    }

    // The case codes whose text meets the test.
    template <typename Test>
    QSet<qint32> codesWhere(Test test) const {
        QSet<qint32> codes;
        for (qsizetype i = 0; i < universe.size(); ++i)
            if (test(universe.at(i))) codes.insert(qint32(i + 1));
        return codes;
    }

    // Every row of every table of a database, to compare before and after.
    static QList<QStringList> Dump(SqliteDatabase &database) {
        QList<QStringList> all;
        QStringList tables;
        SqliteStatement names = database.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
        while (names.step()) tables.append(names.text(0));
        names = SqliteStatement();
        for (const QString &table : tables) {
            all.append({QStringLiteral("table"), table});
            SqliteStatement query = database.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(table));
            while (query.step()) {
                QStringList row{table};
                for (int c = 0; c < query.columnCount(); ++c) row.append(query.isNull(c) ? QStringLiteral("<null>") : query.text(c));
                all.append(row);
            }
        }
        return all;
    }

    // Every file under a folder with a hash of its bytes (database journals aside), to see that
    // nothing was made or changed where it should not be.
    static QMap<QString, QByteArray> Tree(const QString &root, const QStringList &skipped = {}) {
        QMap<QString, QByteArray> files;
        QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QStringLiteral("-journal"))) continue;
            const QString within = path + u'/';
            if (std::any_of(skipped.cbegin(), skipped.cend(), [&](const QString &s) { return within.startsWith(s); })) continue;
            QFile file(path);
            if (it.fileInfo().isDir() || !file.open(QIODevice::ReadOnly)) {
                files.insert(path, QByteArray("<folder>"));
                continue;
            }
            files.insert(path, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
        }
        return files;
    }

    QStringList universe;
};

// The paths whose presence or content differs between two trees.
inline std::string Changed(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after) {
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value()) changed.append(it.key());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key())) changed.append(it.key() + QStringLiteral(" (gone)"));
    return changed.join(u' ').toStdString();
}

template <typename Container>
QSet<qint32> CodeSet(const Container &codes) {
    return QSet<qint32>(codes.cbegin(), codes.cend());
}

inline std::string Shown(const QSet<qint32> &codes) {
    QList<qint32> sorted(codes.cbegin(), codes.cend());
    std::sort(sorted.begin(), sorted.end());
    QStringList texts;
    for (qint32 code : sorted) texts.append(QString::number(code));
    return texts.join(u' ').toStdString();
}
