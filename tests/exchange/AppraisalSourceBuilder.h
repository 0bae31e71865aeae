/*
 * Builds an SQLite file with the tables the import reads and fills it row by row. The constructor
 * creates the file and its tables. All rows then go through insert(), which takes its column names
 * from the keys of a map, and report(), node() and of() only set the linking columns before
 * calling it. A report's code is F_CODE in T_PROPATY and F_LINK_CODE in the rows below it, while
 * F_BUKKEN_CODE names one of its nodes. One connection stays open until close() or destruction,
 * and a step that fails ends the program through check().
 */
#pragma once

#include "data/SqliteDatabase.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>

// A database of the appraisal-report system for the tests, as an SQLite file: the tables and
// columns the import reads (the detail tables with a column of their own that this system lacks).
class AppraisalSourceBuilder {
public:
    explicit AppraisalSourceBuilder(const QString &path) {
        db_ = SqliteDatabase::open(path, SqliteDatabase::Mode::Create);
        // db_ is dereferenced from here on, so a failed open has to stop at this point.
        check(db_ != nullptr, path);
        // Each pair is a table name and its column list, put into CREATE TABLE as it stands. The
        // columns have no type, so SQLite converts nothing: a number bound as text stays text. No
        // key is declared either, so a duplicate code goes in without an error.
        static const char *const tables[][2] = {
            {"T_PROPATY", "F_CODE, F_KEY, F_FOLDER, F_UPDATE, F_DELETE"},
            {"T_TREE", "F_CODE, F_LINK_CODE, F_TITLE, F_BUKKEN_TYPE, F_ROW, F_PARENT_NO, F_GROUP_NO, F_TOTI_TYPE, F_SORT_NO, F_KAKUTI_NO"},
            {"T_HYODAI", "F_LINK_CODE, F_BUKKEN_CODE, F_SAIBAN_NAME, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO, "
                         "F_HYOKA_NENGO, F_HYOKA_NEN, F_HYOKA_TUKI, F_HYOKA_HI, F_TANTO_NAME, F_HYOKA_TYPE"},
            {"T_GROUP", "F_LINK_CODE, F_BUKKEN_CODE, F_IKKATU_CHK, F_IKKATU_KAKAKU, F_SHOZAI_IT, F_MANSION_NAME, F_TATE_YOTO, F_KOSU, "
                        "F_KOZO_IT, F_SIYO_IT, F_SETUBI_IT, F_KANRI_KETAI_BUN"},
            {"T_TOTI", "F_LINK_CODE, F_BUKKEN_CODE, F_SHOZAI, F_TIBAN, F_HYOJUN_KAKAKU, F_KOBETU_RITU, F_TISEKI_CALC, F_TATE_RITU, "
                       "F_TOTI_SIJO_RITU, F_SIJO_RITU, F_KISO_KAKAKU, F_HYOKAGAKU, F_HYOJUN_CODE"},
            {"T_TATE", "F_LINK_CODE, F_BUKKEN_CODE, F_SHOZAI, F_SHURUI, F_KOZO, F_SAICHITATU_GENKA, F_YUKA_MEN_CALC, F_SAIYO_GENKA_CHK, "
                       "F_GENKA_RITU, F_TEI_GENKA_RITU, F_SONOTA_GENKA_RITU, F_ZANKA_RITU, F_KAN_GENKA, F_TATE_SIJO_RITU, F_SIJO_RITU, "
                       "F_KISO_KAKAKU, F_HYOKAGAKU, F_SIKITI_KAKAKU"},
            {"T_MAN", "F_LINK_CODE, F_BUKKEN_CODE, F_KOZO, F_SAICHITATU_GENKA, F_YUKA_MEN_CALC, F_SAIYO_GENKA_CHK, F_GENKA_RITU, "
                      "F_TEI_GENKA_RITU, F_SONOTA_GENKA_RITU, F_ZANKA_RITU, F_KAN_GENKA, F_TATE_SIJO_RITU, F_SIJO_RITU, F_KISO_KAKAKU, "
                      "F_HYOKAGAKU, F_KOBETU_RITU, F_ITI, F_MADORI"},
            {"T_SETUMEN", "F_LINK_CODE, F_BUKKEN_CODE, F_ROW, F_DORO, F_FUKUIN, F_KENTIKU_KIJUN"},
            {"T_KANI", "F_LINK_CODE, F_BUKKEN_CODE, F_KUIKI_KBN_CODE, F_KUIKI_KBN, F_YOTO_TIIKI_CODE, F_YOTO_TIIKI, F_KENPEI_RITU1, "
                       "F_KENPEI_RITU2, F_YOSEKI_RITU1, F_YOSEKI_RITU2, F_BOKA_TIIKI_CODE, F_BOKA_TIIKI, F_SONOTA_KISEI, F_KANRI_UMU, "
                       "F_KANRI_NAME"},
            {"T_YUKAMEN", "F_LINK_CODE, F_BUKKEN_CODE, F_MEN_KBN, F_SITA"},
            {"T_HYOJUN", "F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_JIREI_NAME1, F_HYOJUN_KAKAKU, F_OWN_NOTE"},
            {"T_KOBETU", "F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_KAKUSA_KBN, F_COL, F_ROW, F_YOIN_JOKEN, F_KAKUSA, F_OWN_NOTE"},
            {"T_KENTIKU", "F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_ROW, F_DATE_TYPE, F_KEN_NENGO, F_KEN_NEN, F_HON_ZEN_NEN, F_OWN_NOTE"},
            {"T_SIKITI", "F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_ROW, F_SANSHO_BUKKEN_CODE, F_HYOJUN_CODE, F_TISEKI, F_OWN_NOTE"},
            {"T_SHUEKI", "F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_HYOKA_KBN, F_SO_SHUEKI, F_SHUEKI_KAKAKU, F_OLD_CODE, F_OWN_NOTE"},
        };
        for (const auto &table : tables)
            check(db_->exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(QString::fromLatin1(table[0]), QString::fromLatin1(table[1]))),
                  QString::fromLatin1(table[0]));
    }

    // Columns and values come from the same map, and a QMap gives its keys and its values in the
    // same ascending key order, so the n-th mark gets the value of the n-th column. F_KEY and
    // F_CODE become (F_CODE,F_KEY) VALUES (?,?). The map needs at least one entry, as SQLite takes
    // no empty column list.
    void insert(const QString &table, const QVariantMap &values) {
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i) marks.append(QStringLiteral("?"));
        SqliteStatement statement = db_->prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, values.keys().join(u','), marks.join(u',')));
        for (const QVariant &value : values) statement.bind(value);
        const bool inserted = statement.exec();
        check(inserted, table + QStringLiteral(": ") + (inserted ? QString() : db_->takeError(statement).description));
    }
    // A report with its header node (code 1) and header row.
    void report(qint32 code, const QVariantMap &header) {
        // report(7, ...) leaves F_CODE 7 here, node 1 with F_LINK_CODE 7 in T_TREE, and a T_HYODAI
        // row with F_LINK_CODE 7 and F_BUKKEN_CODE 1.
        insert(QStringLiteral("T_PROPATY"), {{QStringLiteral("F_CODE"), code}, {QStringLiteral("F_KEY"), QStringLiteral("報告書%1").arg(code)}});
        node(code, 1, 0, QString());
        QVariantMap row = header;
        row.insert(QStringLiteral("F_LINK_CODE"), code);
        row.insert(QStringLiteral("F_BUKKEN_CODE"), 1);
        insert(QStringLiteral("T_HYODAI"), row);
    }
    // The four columns set here win over the same keys in more. Code 1 is already used by
    // report(), so further nodes of that report need other codes; the table itself would accept a
    // second 1.
    void node(qint32 report, qint32 code, int type, const QString &title, const QVariantMap &more = {}) {
        QVariantMap row = more;
        row.insert(QStringLiteral("F_LINK_CODE"), report);
        row.insert(QStringLiteral("F_CODE"), code);
        row.insert(QStringLiteral("F_BUKKEN_TYPE"), type);
        row.insert(QStringLiteral("F_TITLE"), title);
        // The caller may choose the row; otherwise it is the code, so node 3 stands in row 3.
        if (!row.contains(QStringLiteral("F_ROW"))) row.insert(QStringLiteral("F_ROW"), code);
        insert(QStringLiteral("T_TREE"), row);
    }
    // A row of a node table of a report's node.
    void of(const QString &table, qint32 report, qint32 node, QVariantMap values) {
        // values is the caller's map by value, so the two linking columns can be written over it
        // without changing the original.
        values.insert(QStringLiteral("F_LINK_CODE"), report);
        values.insert(QStringLiteral("F_BUKKEN_CODE"), node);
        insert(table, values);
    }
    // insert() uses db_ without testing it, so no row may be added after this.
    void close() { db_.reset(); }

private:
    // A fixture that cannot be made ends the test program: nothing after it would mean anything.
    static void check(bool ok, const QString &what) {
        if (!ok) qFatal("cannot make the source database: %s", qPrintable(what));
    }

    std::unique_ptr<SqliteDatabase> db_;
};
