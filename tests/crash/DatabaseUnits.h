#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

// What a database holds, read through a plain connection of the engine (none of the system's
// own opening steps), as units that a change must take from their old content to their new one
// whole: the whole file, each case by its business key, or each master. A unit's value is a
// digest with its row counts, so a failure can say which tables differ.
class DatabaseUnits {
public:
    enum class Mode {
        Whole,          // one unit: every table (for a change that is one transaction)
        Cases,          // a unit per case, codes replaced by their rank within the case
        Masters,        // a unit per master table with its catalogue row
        IntegrityOnly,  // a work file whose content does not matter
    };

    // The master catalogue stamp the fixtures start from: any other value is a new stamp.
    static QString FixtureStamp() { return QStringLiteral("2000/01/01 00:00:00"); }

    // "ok", or what the engine's integrity check (or the opening) said.
    static QString Integrity(const QString &path) {
        Connection db(path);
        if (!db.handle) return QStringLiteral("cannot open: ") + db.problem;
        QStringList lines;
        const bool read = db.each(QStringLiteral("PRAGMA integrity_check"), [&](const QList<QByteArray> &row) { lines.append(QString::fromUtf8(row.value(0))); });
        if (!read) return QStringLiteral("integrity check failed: ") + db.lastMessage();
        return lines.join(u'\n');
    }

    // The units of the file, their names prefixed with `name`; false with *problem when the file
    // cannot be read whole.
    static bool Read(const QString &path, const QString &name, Mode mode, const std::function<QString(int)> &masterTable,
                     QMap<QString, QByteArray> *units, QString *problem) {
        if (mode == Mode::IntegrityOnly) return true;
        Connection db(path);
        if (!db.handle) {
            *problem = db.problem;
            return false;
        }
        QMap<QString, Table> tables;
        QStringList schema;
        const bool listed = db.each(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"),
                                    [&](const QList<QByteArray> &row) {
                                        schema.append(QString::fromUtf8(row.value(0) + '|' + row.value(1) + '|' + row.value(2)));
                                        if (row.value(0) == "table") tables.insert(QString::fromUtf8(row.value(1)), Table());
                                    });
        for (auto it = tables.begin(); listed && it != tables.end(); ++it)
            if (!db.readTable(it.key(), &it.value())) {
                *problem = it.key() + QStringLiteral(": ") + db.lastMessage();
                return false;
            }
        if (!listed) {
            *problem = db.lastMessage();
            return false;
        }
        std::sort(schema.begin(), schema.end());
        if (mode == Mode::Whole) {
            units->insert(name, digestOf(schema.join(u'\n'), tables));
        } else if (mode == Mode::Cases) {
            readCases(name, tables, units);
        } else {
            readMasters(name, tables, masterTable, units);
        }
        return true;
    }

private:
    // A row as the engine writes it out: the columns that hold codes (or a case's key, or a
    // master's stamp) one by one, every other column in one line made by the engine itself.
    struct Row {
        QStringList columns;  // shared by the rows of a table
        QList<QByteArray> values;  // of the columns named in *columns
        QByteArray rest;
        QByteArray column(const QString &name) const {
            const qsizetype i = columns.indexOf(name);
            return i < 0 ? QByteArray() : values.at(i);
        }
        QByteArray line() const {
            QByteArray all = rest;
            for (const QByteArray &value : values) all += '\x1f' + value;
            return all;
        }
    };
    struct Table {
        QStringList columns;
        QList<Row> rows;
    };

    static const QStringList &codeColumns() {
        static const QStringList columns = {QStringLiteral("F_CODE"),          QStringLiteral("F_LINK_CODE"),
                                            QStringLiteral("F_OLD_CODE"),      QStringLiteral("F_GROUP_CODE"),
                                            QStringLiteral("F_HYOJUN_CODE"),   QStringLiteral("F_BUKKEN_CODE"),
                                            QStringLiteral("F_SANSHO_BUKKEN_CODE"), QStringLiteral("F_TOTI_BUKKEN_CODES")};
        return columns;
    }

    class Connection {
    public:
        explicit Connection(const QString &path) {
            // Read-write, so that the engine plays back a hot journal as any program would.
            if (sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
                problem = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory");
                sqlite3_close(handle);
                handle = nullptr;
            }
            if (handle) sqlite3_busy_timeout(handle, 2000);
        }
        ~Connection() { sqlite3_close(handle); }
        Connection(const Connection &) = delete;
        Connection &operator=(const Connection &) = delete;

        // Each row's columns as text (Null as "\x01null").
        bool each(const QString &sql, const std::function<void(const QList<QByteArray> &)> &take) {
            sqlite3_stmt *statement = nullptr;
            if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) return false;
            QList<QByteArray> values;
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
                values.clear();
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                    values.append(text ? QByteArray(text, sqlite3_column_bytes(statement, i)) : QByteArrayLiteral("\x01null"));
                }
                take(values);
            }
            sqlite3_finalize(statement);
            return rc == SQLITE_DONE;
        }
        // Every row of a table; the columns of codes, keys and stamps apart, every other column
        // in one line.
        bool readTable(const QString &name, Table *table) {
            sqlite3_stmt *statement = nullptr;
            if (sqlite3_prepare_v2(handle, QStringLiteral("SELECT * FROM \"%1\"").arg(name).toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
                return false;
            QList<int> apart;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const QString column = QString::fromUtf8(sqlite3_column_name(statement, i));
                if (!codeColumns().contains(column) && column != QLatin1String("F_UPDATE") && column != QLatin1String("F_KEY")) continue;
                table->columns.append(column);
                apart.append(i);
            }
            const bool stamped = table->columns.contains(QStringLiteral("F_UPDATE")) && table->columns.contains(QStringLiteral("F_KEY"));
            const qsizetype stampAt = table->columns.indexOf(QStringLiteral("F_UPDATE"));
            static const char *const caseKey[] = {"F_SAIBAN", "F_SIBU", "F_JIKEN_NENGO", "F_JIKEN_NEN", "F_JIKEN_KIGO", "F_JIKEN_NO"};
            QList<int> keyColumns;
            if (name == QLatin1String("T_JIKEN")) {
                for (const char *column : caseKey)
                    for (int i = 0; i < sqlite3_column_count(statement); ++i)
                        if (qstrcmp(sqlite3_column_name(statement, i), column) == 0) keyColumns.append(i);
                table->columns.append(QStringLiteral("key"));
            }
            auto text = [statement](int i) {
                const auto *value = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                return value ? QByteArray(value, sqlite3_column_bytes(statement, i)) : QByteArrayLiteral("\x01null");
            };
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
                Row row;
                row.columns = table->columns;
                for (int i = 0, next = 0; i < sqlite3_column_count(statement); ++i) {
                    if (next < apart.size() && apart.at(next) == i) {
                        row.values.append(text(i));
                        ++next;
                        continue;
                    }
                    const auto *value = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                    if (value) row.rest.append(value, sqlite3_column_bytes(statement, i));
                    else row.rest.append("\x01null");
                    row.rest.append('\x1f');
                }
                // A master's update stamp is the time of the change: only whether it is new counts.
                if (stamped) row.values[stampAt] = row.values.at(stampAt) == FixtureStamp().toUtf8() ? "old stamp" : "new stamp";
                if (!keyColumns.isEmpty()) {
                    QByteArray key;
                    for (int i : std::as_const(keyColumns)) key += text(i) + ' ';
                    row.values.append(key.trimmed());
                }
                table->rows.append(row);
            }
            sqlite3_finalize(statement);
            return rc == SQLITE_DONE;
        }
        QString lastMessage() const { return QString::fromUtf8(sqlite3_errmsg(handle)); }

        sqlite3 *handle = nullptr;
        QString problem;
    };

    // Sorted lines with a count per part, digested.
    static QByteArray digestOf(const QString &schema, const QMap<QString, Table> &tables) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(schema.toUtf8());
        QStringList counts;
        for (auto it = tables.begin(); it != tables.end(); ++it) {
            QList<QByteArray> lines;
            for (const Row &row : it->rows) lines.append(row.line());
            counts.append(QStringLiteral("%1 %2").arg(it.key()).arg(lines.size()));
            addSorted(hash, it.key(), lines);
        }
        return counts.join(QStringLiteral(", ")).toUtf8() + " #" + hash.result().toHex().left(12);
    }
    static void addSorted(QCryptographicHash &hash, const QString &part, QList<QByteArray> lines) {
        std::sort(lines.begin(), lines.end());
        hash.addData(QByteArray("\n[") + part.toUtf8() + "]\n");
        for (const QByteArray &line : std::as_const(lines)) {
            hash.addData(line);
            hash.addData("\n");
        }
    }

    static const QStringList &caseChildTables() {
        static const QStringList tables = {QStringLiteral("T_BAIKYAKU"), QStringLiteral("T_HYOJUN"), QStringLiteral("T_BUKKEN"),
                                           QStringLiteral("T_KOBETU"),   QStringLiteral("T_KENTIKU"), QStringLiteral("T_SHUEKI"),
                                           QStringLiteral("T_SIKITI")};
        return tables;
    }

    // The rows of one case by table, and each referenced table's codes by rank, so that a case
    // copied under new codes reads the same.
    struct CaseRows {
        Row kase;
        QMap<QString, QList<Row>> byTable;
        QHash<QString, QHash<QByteArray, int>> ranks;  // table -> code -> rank

        void rank() {
            for (auto it = byTable.begin(); it != byTable.end(); ++it) {
                std::sort(it->begin(), it->end(),
                          [](const Row &a, const Row &b) { return a.column(QStringLiteral("F_CODE")).toLongLong() < b.column(QStringLiteral("F_CODE")).toLongLong(); });
                QHash<QByteArray, int> &codes = ranks[it.key()];
                for (int i = 0; i < it->size(); ++i) codes.insert(it->at(i).column(QStringLiteral("F_CODE")), i + 1);
            }
        }
        QByteArray ref(const QString &table, const QByteArray &code) const {
            if (code.isEmpty() || code == "0" || code.startsWith('\x01')) return QByteArrayLiteral("0");
            const int rank = ranks.value(table).value(code);
            return rank ? '#' + QByteArray::number(rank) : QByteArrayLiteral("?");
        }
        QByteArray canonical(const QString &table, const Row &row) const {
            QByteArray line = row.rest;
            for (int i = 0; i < row.columns.size(); ++i) {
                const QString &column = row.columns.at(i);
                const QByteArray &value = row.values.at(i);
                line += '\x1f';
                if (column == QLatin1String("F_LINK_CODE") || column == QLatin1String("F_OLD_CODE") || column == QLatin1String("key")) continue;
                if (column == QLatin1String("F_CODE")) line += table == QLatin1String("T_JIKEN") ? QByteArray() : ref(table, value);
                else if (column == QLatin1String("F_GROUP_CODE")) line += ref(QStringLiteral("T_BAIKYAKU"), value);
                else if (column == QLatin1String("F_HYOJUN_CODE")) line += ref(QStringLiteral("T_HYOJUN"), value);
                else if (column == QLatin1String("F_SANSHO_BUKKEN_CODE")) line += ref(QStringLiteral("T_BUKKEN"), value);
                else if (column == QLatin1String("F_BUKKEN_CODE")) {
                    // A lot typed on the coefficient screen names its sale group here.
                    const QByteArray property = ref(QStringLiteral("T_BUKKEN"), value);
                    line += property != "?" ? property : 'g' + ref(QStringLiteral("T_BAIKYAKU"), value);
                } else if (column == QLatin1String("F_TOTI_BUKKEN_CODES")) {
                    QList<QByteArray> lands;
                    for (const QByteArray &land : value.split(',')) if (!land.trimmed().isEmpty()) lands.append(ref(QStringLiteral("T_BUKKEN"), land.trimmed()));
                    line += lands.join(',');
                } else line += value;
            }
            return line;
        }
        QByteArray digest() const {
            QCryptographicHash hash(QCryptographicHash::Sha1);
            hash.addData(canonical(QStringLiteral("T_JIKEN"), kase));
            QStringList counts;
            for (auto it = byTable.begin(); it != byTable.end(); ++it) {
                QList<QByteArray> lines;
                for (const Row &row : *it) lines.append(canonical(it.key(), row));
                counts.append(QStringLiteral("%1 %2").arg(it.key()).arg(lines.size()));
                addSorted(hash, it.key(), lines);
            }
            return counts.join(QStringLiteral(", ")).toUtf8() + " #" + hash.result().toHex().left(12);
        }
    };

    static void readCases(const QString &name, QMap<QString, Table> &tables, QMap<QString, QByteArray> *units) {
        QHash<QByteArray, CaseRows> cases;  // by case code
        QHash<QByteArray, QString> keyOf;
        QMap<QString, int> keysSeen;
        for (const Row &row : tables.value(QStringLiteral("T_JIKEN")).rows) {
            QString unit = QString::fromUtf8(row.column(QStringLiteral("key")));
            if (const int seen = keysSeen[unit]++) unit += QStringLiteral(" (%1)").arg(seen + 1);
            keyOf.insert(row.column(QStringLiteral("F_CODE")), unit);
            cases[row.column(QStringLiteral("F_CODE"))].kase = row;
        }
        QMap<QString, Table> orphans;
        for (const QString &table : caseChildTables())
            for (const Row &row : tables.value(table).rows) {
                const QByteArray link = row.column(QStringLiteral("F_LINK_CODE"));
                if (cases.contains(link)) cases[link].byTable[table].append(row);
                else orphans[table].rows.append(row);
            }
        for (auto it = cases.begin(); it != cases.end(); ++it) {
            for (const QString &table : caseChildTables()) it->byTable[table];
            it->rank();
            units->insert(name + QStringLiteral(" case ") + keyOf.value(it.key()), it->digest());
        }
        units->insert(name + QStringLiteral(" rows of no case"), digestOf(QString(), orphans));
        for (auto it = tables.begin(); it != tables.end(); ++it)
            if (it.key() != QLatin1String("T_JIKEN") && !caseChildTables().contains(it.key()))
                units->insert(name + QStringLiteral(" table ") + it.key(), digestOf(QString(), {{it.key(), *it}}));
    }

    static void readMasters(const QString &name, QMap<QString, Table> &tables, const std::function<QString(int)> &masterTable,
                            QMap<QString, QByteArray> *units) {
        const QString catalogue = QStringLiteral("T_PROPATY");
        QMap<QString, Table> left = tables;
        QHash<QByteArray, Row> stamps;
        for (const Row &row : tables.value(catalogue).rows) stamps.insert(row.column(QStringLiteral("F_CODE")), row);
        left.remove(catalogue);
        Table unclaimed;
        QSet<QByteArray> claimed;
        for (int n = 1;; ++n) {
            const QString table = masterTable(n);
            if (table.isEmpty()) break;
            if (!tables.contains(table)) continue;
            Table stamp;
            if (stamps.contains(QByteArray::number(n))) stamp.rows.append(stamps.value(QByteArray::number(n)));
            claimed.insert(QByteArray::number(n));
            units->insert(name + QStringLiteral(" master ") + table, digestOf(QString(), {{table, tables.value(table)}, {catalogue, stamp}}));
            left.remove(table);
        }
        for (const Row &row : tables.value(catalogue).rows)
            if (!claimed.contains(row.column(QStringLiteral("F_CODE")))) unclaimed.rows.append(row);
        left.insert(catalogue, unclaimed);
        for (auto it = left.begin(); it != left.end(); ++it)
            units->insert(name + QStringLiteral(" table ") + it.key(), digestOf(QString(), {{it.key(), *it}}));
    }
};
