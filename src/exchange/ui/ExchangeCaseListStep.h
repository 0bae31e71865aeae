#pragma once

#include "exchange/ExchangeCaseList.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

// Step 2 of the case-exchange wizards: the cases of the wizard's source, each ticked, under the
// buttons "全表示(&V)", "検索(&S)..." and the three selection buttons, with their count beside.
// The wizard says how its cases are read; the last search's filter stays until "全表示".
class ExchangeCaseListStep : public QWidget {
    Q_OBJECT
public:
    // Reads the cases a filter lets through; false, with the reason in error, when they cannot be read.
    using CaseReader = std::function<bool(const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases, ErrorInfo *error)>;

    ExchangeCaseListStep(CaseReader reader, QWidget *parent);

    // The cases again, through the filter of the last search.
    void Relist();
    // "全表示(&V)": every case, the search forgotten.
    void ListAll();
    // "検索(&S)...": the property search; a confirmed one lists the cases it lets through, a
    // cancelled one leaves the list as it is.
    void Search();

    QTreeWidget *List() const { return list_; }
    int ListedCount() const;
    int TickedCount() const;
    // The ticked cases in list order.
    std::vector<CaseListRow> ChosenRows() const;

private:

    CaseReader reader_;
    ExchangeCaseFilter filter_;
    std::vector<CaseListRow> rows_;
    QTreeWidget *list_;
    QLabel *count_;
    QList<QPushButton *> tickButtons_;
};
