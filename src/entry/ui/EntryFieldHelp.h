#pragma once

#include <QObject>
#include <QPointer>
#include <QList>
#include <QString>

#include <functional>

class FieldDropDownList;
class FocusOrderOwner;
class QAbstractButton;
class QMenu;
class QWidget;
class ScreenForm;
class SqliteDatabase;
class frmListBox;

// The master help of an entry screen's fields: the drop-down list beside the focused field,
// Up/Down into it, picking an entry, Escape or a click outside closing it, the right-click menu "編集(&E)" with "マスタ表示(&M)" and
// "マスタへ逆登録", and the master button beside a notes field. Fields are TextField,
// NumberField or MultiLineTextField widgets.
class EntryFieldHelp : public QObject {
    Q_OBJECT
public:
    // The division (section code) a divided master is restricted to, read when the list is shown.
    using Division = std::function<qint32()>;
    // Runs the code-to-name look-up of a numeric field after it got a code from the master.
    using LookUp = std::function<void(QWidget *field)>;
    // Picks an entry of a master on the master screen; "" when nothing is picked. Tests replace it.
    using MasterPicker = std::function<QString(const QString &master, qint32 division)>;

    EntryFieldHelp(ScreenForm *screen, SqliteDatabase *mstDb, const QString &folder);
    ~EntryFieldHelp() override;

    // The field offers its master (catalogue key, e.g. "県ｺｰﾄﾞ"); every field gets the edit menu.
    // Attaching a field again replaces its master.
    void Attach(QWidget *field, const QString &master, Division division = {});
    // A field without master still gets the edit menu.
    void AttachPlain(QWidget *field);
    void SetLookUp(LookUp lookUp) { lookUp_ = std::move(lookUp); }
    void SetMasterPicker(MasterPicker picker) { picker_ = std::move(picker); }
    // The button opens the master screen for the notes field's sentence master and inserts the
    // picked text at the caret. The field is attached with that master unless it already is.
    void AttachNotesButton(QAbstractButton *button, QWidget *notesField, const QString &master);

    frmListBox *ListBox() const { return listBox_; }
    void Hide();
    // Shows the list beside a visible field that offers its master's entries, as entering it
    // does; nothing for any other field.
    void OfferList(QWidget *field);
    // The menu the right-click shows for this field (built anew each time).
    QMenu *EditMenu(QWidget *field);
    // "マスタ表示(&M)" and "マスタへ逆登録" for a field.
    void ShowMaster(QWidget *field);
    void RegisterToMaster(QWidget *field);
    // An entry picked on the master screen (or by the picker tests set); "" when none is.
    QString Pick(const QString &master, qint32 division = 0) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding {
        QPointer<QWidget> field;
        QString master;  // "" for a field without master
        Division division;
    };
    Binding *bindingOf(const QObject *field);
    qint32 divisionOf(const Binding &binding) const;
    void focusChanged(QWidget *now);
    void showListFor(QWidget *field);
    void listEntered(const QString &entry);
    void walkIntoList();
    void showEditMenu(QWidget *field, const QPoint &globalPos);
    // Puts a master's entry into the field: inserted at the caret for a sentence master.
    void putEntry(QWidget *field, const QString &entry, bool atCaret);
    void moveOn(QWidget *field);
    void focusField(QWidget *field);

    QPointer<QWidget> screen_;
    FocusOrderOwner *focusOwner_;  // the screen, whose Enter order moves on after a pick
    SqliteDatabase *mstDb_;
    QString folder_;
    frmListBox *listBox_ = nullptr;
    FieldDropDownList *dropDown_ = nullptr;  // places the list and closes it on Escape or a click outside
    int listHeight_ = 0;                     // the list's height as made
    QObject *listViewport_ = nullptr;  // where the mouse enters the list
    QPointer<QWidget> listField_;  // the field the list is shown for
    QPointer<QWidget> closedFor_;  // gets the keyboard back from a list closed without a pick
    QList<Binding> bindings_;
    LookUp lookUp_;
    MasterPicker picker_;
    bool refocusing_ = false;  // the field gets the keyboard back: no list shown anew
    bool walkedIn_ = false;    // the user went into the list (Up, Down or the mouse)
};
