#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// An option item, addressed either by its number (1 .. ArrayCount) or by its name (Naiyo),
// compared exactly.
class OptionItem {
public:
    OptionItem(int number) : number_(number) {}
    OptionItem(const QString &name) : name_(name), byName_(true) {}
    OptionItem(const char *name) : OptionItem(QString::fromUtf8(name)) {}

    bool byName() const { return byName_; }
    int number() const { return number_; }
    const QString &name() const { return name_; }

private:
    int number_ = 0;
    QString name_;
    bool byName_ = false;
};

// The digit settings of a data folder: 21 named items, each with the digit class, digits and
// rounding kind by which its quantity is rounded and shown.
//
// Readers take an optional ok flag: an item that is not in the list sets it false and reads 0
// (or ""), and callers decide how to report it. Writers ignore such an item.
class clsOption {
public:
    static constexpr long kItemCount = 21;

    clsOption();

    // Discards every item and builds the default items.
    void SetDefault();
    long ArrayCount() const { return static_cast<long>(items_.size()); }

    // 999999999999, with Keta decimal nines when the item keeps decimals.
    double MaxValue(const OptionItem &item, bool *ok = nullptr) const;
    double MinValue(const OptionItem &item, bool *ok = nullptr) const;
    // "###,###,##0", with "." and Keta zeros when the item keeps decimals.
    QString FormatString(const OptionItem &item, bool *ok = nullptr) const;
    // The digits argument of RoundValue: decimals count as negative positions.
    long RoundKeta(const OptionItem &item, bool *ok = nullptr) const;

    // A stored kind below 0 reads as 0.
    long Round(const OptionItem &item, bool *ok = nullptr) const;
    long Settei(const OptionItem &item, bool *ok = nullptr) const;
    long Keta(const OptionItem &item, bool *ok = nullptr) const;
    int Waseki(const OptionItem &item, bool *ok = nullptr) const;
    QString Naiyo(const OptionItem &item, bool *ok = nullptr) const;
    int KetaKbn(const OptionItem &item, bool *ok = nullptr) const;

    void SetRound(const OptionItem &item, long value);
    void SetSettei(const OptionItem &item, long value);
    void SetKeta(const OptionItem &item, long value);
    void SetWaseki(const OptionItem &item, int value);
    void SetNaiyo(const OptionItem &item, const QString &value);
    void SetKetaKbn(const OptionItem &item, int value);

    // Fills item `row` from a stored row's values as read from the database: Null and "" read 0
    // (Naiyo ""), texts are read by their leading number. Rows outside 1 .. ArrayCount are ignored.
    void SetItem(int row, const QVariant &naiyo, const QVariant &settei, const QVariant &ketaKbn,
                 const QVariant &keta, const QVariant &round, const QVariant &waseki);

private:
    struct Item {
        QString naiyo;
        long settei = 0;
        int ketaKbn = 0;
        long keta = 0;
        long round = 0;
        int waseki = 0;
    };

    // The item's index in items_, or -1 when there is none.
    qsizetype indexOf(const OptionItem &item) const;
    const Item *find(const OptionItem &item, bool *ok) const;
    Item *find(const OptionItem &item);
    static bool keepsDecimals(const Item &item);

    QList<Item> items_;
};

// The settings of the current data folder, for the whole program: the defaults until a data
// folder's settings are loaded into it.
clsOption &CurrentOptions();
