#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

// Step 2 of the master wizards: the masters (or master files), each ticked, with the three
// selection buttons and the count. A searchable list also has "全表示(&V)" and "検索(&S)...",
// whose panel asks for words of the master's name.
class MasterListStep : public QWidget {
    Q_OBJECT
public:
    struct Item {
        int master = 0;  // catalogue number
        QString path;    // the file the item stands for, if any
    };
    // The items for a search text ("" for all).
    using Reader = std::function<QList<Item>(const QString &search)>;

    MasterListStep(Reader reader, bool searchable, QWidget *parent);

    // The items again, for the last search.
    void Relist();
    void ListAll();
    // Shows the search panel in place of the list.
    void OpenSearch();
    // "検索開始(&F)": the items for the words typed, the list shown again.
    void Find();

    QTreeWidget *List() const { return list_; }
    int ListedCount() const;
    int TickedCount() const;
    // The ticked items in list order.
    QList<Item> Chosen() const;

private:
    QWidget *makeSearchPanel();
    void showList();

    Reader reader_;
    QString search_;
    QList<Item> items_;
    QStackedWidget *pages_;
    QTreeWidget *list_;
    QLineEdit *searchText_ = nullptr;
    QLabel *count_;
    QList<QPushButton *> tickButtons_;
};
