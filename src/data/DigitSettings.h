#pragma once

#include "data/MduDBCom.h"

#include <QList>
#include <QString>

// The rules of the digit-settings screen: the 21 option items of a data folder as rows, their
// choice lists, and saving them to T_OPTION of the folder's Options.mdb.
class DigitSettings {
public:
    struct Row {
        QString naiyo;
        long settei = 0;
        int ketaKbn = 0;
        long keta = 0;
        long round = 0;
        int waseki = 0;
    };

    // The default items in their order (row 1 first).
    static QList<Row> Defaults();
    // The tab-separated choices of a row's cells; "" where the row has none.
    static QString SetteiChoices(int row);
    static QString KetaKbnChoices(int row);
    static QString RoundChoices(int row);
    static QString WasekiChoices(int row);

    DigitSettings() = default;
    ~DigitSettings() { Close(); }
    DigitSettings(const DigitSettings &) = delete;
    DigitSettings &operator=(const DigitSettings &) = delete;

    // Opens the folder's settings database, created when missing.
    bool Open(const QString &folder);
    void Close();
    const QString &Folder() const { return folder_; }
    bool IsOpen() const { return db_ != nullptr; }

    // The defaults, each overlaid with the stored row of the same item name. A read that fails
    // gives the defaults and says why in error.
    QList<Row> Load(QString *error = nullptr);
    // Writes every row by its item name in one transaction (a stored row keeps its code), then
    // reloads the current settings so the new rounding is in force at once. Refused while the
    // last load failed: the defaults shown would be written over the stored settings.
    bool Save(const QList<Row> &rows, QString *error = nullptr);

private:
    QString folder_;
    QString loadFailure_;
    DatabasePtr db_;
};
