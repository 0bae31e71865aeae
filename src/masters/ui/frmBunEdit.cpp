/*
 * Runs a modal editor for one text and returns either the edited or the given text. Prepare loads
 * the text and both result fields, the OK handler takes over the editor's content, and ShowForm
 * falls back to the original on any other ending. With a master key, a further button opens the
 * master screen and puts the chosen text into the editor.
 */
#include "masters/ui/frmBunEdit.h"

#include "app/ui/MultiLineTextField.h"
#include "app/ui/ScreenRegistry.h"
#include "masters/ui/frmMst.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmBunEdit::frmBunEdit(QWidget *parent) : ScreenDialog(QStringLiteral("frmBunEdit"), QStringLiteral("編集ダイアログ"), parent) {
    auto *label = new QLabel(QStringLiteral("文章を入力して下さい。"), this);
    editor_ = new MultiLineTextField(this);
    editor_->setObjectName(QStringLiteral("txtBun"));
    editor_->setMinimumSize(480, 240);
    auto *master = new QPushButton(QStringLiteral("マスタ表示"), this);
    master->setObjectName(QStringLiteral("cmdMst"));
    masterButton_ = master;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto *cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter belongs to the multi-line text, so no button may become the default one by itself.
    for (QPushButton *button : {master, ok, cancel}) button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(master);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(editor_);
    layout->addLayout(buttons);

    // The result has to be taken before accept() ends exec(), as ShowForm returns result_ right
    // after it.
    connect(ok, &QPushButton::clicked, this, [this] {
        result_ = editor_->text();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(master, &QPushButton::clicked, this, [this] {
        auto *screen = qobject_cast<frmMst *>(OpenFormByName(QStringLiteral("frmMst")));
        if (!screen) return;
        const QString chosen = screen->ShowModalSelection(masterKey_);
        // An empty choice leaves the text untouched. Inserting as plain text replaces any
        // selection and keeps markup characters literal.
        if (!chosen.isEmpty()) editor_->insertPlainText(chosen);
    });
}

// result_ starts as the given text, so Result() is meaningful before OK is pressed.
void frmBunEdit::Prepare(const QString &text, const QString &masterKey) {
    original_ = text;
    result_ = text;
    masterKey_ = masterKey;
    editor_->setText(text);
    masterButton_->setVisible(!masterKey.isEmpty());
    PrepareFocusOrder();
}

QString frmBunEdit::ShowForm(const QString &text, const QString &masterKey) {
    Prepare(text, masterKey);
    if (exec() != QDialog::Accepted) result_ = original_;
    return result_;
}
