/*
 * Asks for a source and a target row and copies the one data folder over the other. Disp runs the
 * dialog and returns result_, which is the target row after a copy and 0 after a cancel. startCopy
 * does the checks, the confirmations and the copy through FolderList. An event filter on the whole
 * application steers Enter from the target field to the start button.
 */
#include "maintenance/ui/FrmFileCopy.h"

#include "cases/ui/NewRecordDialog.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/NumberField.h"
#include "maintenance/DataFolders.h"
#include "maintenance/FolderList.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

NumberField *rowField(QWidget *parent, const char *name) {
    auto *field = new NumberField(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setDisplayFormat(QStringLiteral("#"));
    // 0 is allowed as "no row chosen", which startCopy turns down for the target; the upper end is
    // the last folder number.
    field->setRange(0, DataFolders::kLastFolderNumber);
    // Six digits wide plus 12 pixels, measured in the field's own font.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    return field;
}

}  // namespace

FrmFileCopy::FrmFileCopy(QWidget *parent) : ScreenDialog(QStringLiteral("FrmFileCopy"), QStringLiteral("データの複写"), parent) {
    auto *heading = new QLabel(QStringLiteral("データの複写"), this);
    QFont headingFont = heading->font();
    headingFont.setPointSize(headingFont.pointSize() + 3);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    auto *application = new QLabel(ApplicationTitle(), this);

    source_ = rowField(this, "txtSourceRow");
    target_ = rowField(this, "txtTargetRow");
    auto *fields = new QGridLayout;
    fields->addWidget(source_, 0, 0);
    fields->addWidget(new QLabel(QStringLiteral("行目のデータを"), this), 0, 1);
    fields->addWidget(target_, 1, 0);
    fields->addWidget(new QLabel(QStringLiteral("行目に複写します。"), this), 1, 1);
    fields->setColumnStretch(2, 1);

    start_ = new QPushButton(QStringLiteral("複写開始"), this);
    start_->setObjectName(QStringLiteral("cmdOK"));
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Neither button may become the default by itself, so Enter in a field does not start or
    // cancel the copy.
    for (QPushButton *button : {start_, cancel}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(110);
    }
    connect(start_, &QPushButton::clicked, this, &FrmFileCopy::startCopy);
    connect(cancel, &QPushButton::clicked, this, [this] {
        result_ = 0;
        reject();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start_);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);
    layout->addWidget(heading);
    layout->addWidget(application);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PrepareFocusOrder();
    // Enter in the target field goes on to the button, ahead of the window's field order.
    qApp->installEventFilter(this);
}

// Being installed on the application, it sees the events of every object, so it must single out
// the target field first.
bool FrmFileCopy::eventFilter(QObject *watched, QEvent *event) {
    if (watched == target_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A number that is refused keeps the focus in the field. The key is swallowed either
            // way, so nobody else acts on the same Enter.
            if (CommitFocusedNumber(this)) start_->setFocus();
            return true;
        }
    }
    return ScreenDialog::eventFilter(watched, event);
}

int FrmFileCopy::Disp(QWidget *owner, int sourceRow, int targetRow) {
    // Lives on the stack, so result_ has to be read before the return, while the dialog still
    // exists.
    FrmFileCopy dialog(owner);
    dialog.source_->setValue(sourceRow);
    dialog.target_->setValue(targetRow);
    dialog.source_->setFocus();
    dialog.exec();
    return dialog.result_;
}

void FrmFileCopy::startCopy() {
    // A number still being typed is not yet in value(), so it is committed before the fields are
    // read; if that is refused, nothing happens.
    if (!CommitFocusedNumber(this)) return;
    const int source = static_cast<int>(source_->value());
    const int target = static_cast<int>(target_->value());
    // Used for input the user can correct: the dialog stays open with the focus in the target
    // field.
    auto inform = [this](const QString &text) {
        ShowMessage(this, {QMessageBox::Information, QString(), text, QMessageBox::Ok, QMessageBox::Ok});
        target_->setFocus();
    };
    // Tested before the zero check, so two fields at 0 bring up this message and not the one about
    // a missing target.
    if (source == target) return inform(QStringLiteral("選択された行は同じです。"));
    if (target == 0) return inform(QStringLiteral("複写先を指定してください。"));
    auto ask = [this](const QString &text) {
        return ShowMessage(this, {QMessageBox::Question, QString(), text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}) ==
               QMessageBox::Ok;
    };
    // Refusing closes the whole dialog instead of going back to the fields. For source 3 and
    // target 12, %1 becomes 3 and %2 becomes 12.
    if (!ask(QStringLiteral("%1行目のデーターを%2行目にデーターを複写しても良いですか？").arg(source).arg(target))) {
        result_ = 0;
        reject();
        return;
    }
    // The second question comes only when the target already holds files, because && skips ask
    // otherwise.
    if (FolderList::FolderHasFiles(target) &&
        !ask(QStringLiteral("注意！ 複写先の%1行目には既にファイルが存在しますが、本当にデータ複写を行っても良いですか？").arg(target))) {
        ShowWarning(this, QStringLiteral("データ複写を中止します！"));
        result_ = 0;
        reject();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool copied = FolderList::CopyFolder(source, target, &error);
    QApplication::restoreOverrideCursor();
    // A failed copy leaves the dialog open, so another target can be tried.
    if (!copied) {
        ShowWarning(this, error);
        target_->setFocus();
        return;
    }
    // Never 0 at this point, since a target of 0 was turned away above; Disp's caller can
    // therefore tell a copy from a cancel.
    result_ = target;
    accept();
}
