#pragma once

#include "app/ui/ScreenForm.h"
#include "cases/TitleEntryModel.h"

class EntryFieldHelp;
class NumberField;
class frmListBox;
class QLabel;
class QLineEdit;
class QScrollArea;

// The title of the current data folder ("データの入力 > 表題の入力"): its free-text title and
// the office's default prefecture and municipality.
class frmF10 : public ScreenForm {
    Q_OBJECT
public:
    explicit frmF10(QWidget *parent = nullptr);

    // Opens the screen for the data folder given first (the current data folder when none is).
    void ShowForm(const QVariantList &arguments = {}) override;
    // Clears the fields and, for a folder number other than 0, reads the title.
    Q_INVOKABLE void Load_Data(int number);
    // Writes the title to the folder and to the catalogue of data folders.
    Q_INVOKABLE void Save_Data();

    TitleEntryModel &Model() { return model_; }
    // The drop-down list of the code fields' masters; null until the screen is opened.
    frmListBox *ListBox() const;
    // Shows page i + 1 at the top of the page area.
    void SelectJumpPanel(int index);

protected:
    bool OnClosing() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lookUpPrefecture();
    void lookUpMunicipality();

    TitleEntryModel model_;
    EntryFieldHelp *help_ = nullptr;
    QLabel *folderLabel_;
    QLabel *jumpPanel_;
    QScrollArea *pageArea_;
    QWidget *page_;
    QLineEdit *title_;
    NumberField *kenCode_;
    QLineEdit *kenName_;
    NumberField *sikuCode_;
    QLineEdit *siku_;
    bool loading_ = false;
    bool closed_ = false;
};
