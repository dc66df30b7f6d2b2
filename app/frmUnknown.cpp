#include "frmUnknown.h"

#include "DataControl.h"
#include "Messages.h"
#include "RecordSet.h"
#include "UseModule.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit* passwordBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    return box;
}

} // namespace

frmUnknown::frmUnknown(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUnknown"));
    setWindowTitle(tr("更改口令"));

    auto* label1 = new QLabel(tr("请输入原口令:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(tr("请输入新口令:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    auto* label3 = new QLabel(tr("请确认新口令:"), this);
    label3->setObjectName(QStringLiteral("Label3"));

    txtOldPwd = passwordBox(this, "txtOldPwd");
    txtNewPwd1 = passwordBox(this, "txtNewPwd1");
    txtNewPwd1->setMaxLength(12);
    txtNewPwd1->setEnabled(false);
    txtNewPwd2 = passwordBox(this, "txtNewPwd2");
    txtNewPwd2->setMaxLength(12);
    txtNewPwd2->setEnabled(false);

    // Enter in a box does not press a button here: Confirm is pressed on purpose.
    cmdOK = new QPushButton(tr("确认(&O)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);
    // A click leaves the focus where it is, so that a Confirm straight from the old-password box
    // is seen as such (above) rather than as leaving the box on the way.
    cmdOK->setFocusPolicy(Qt::TabFocus);
    cmdCancel = new QPushButton(tr("关闭(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    Adodc = passwordTableControl(this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(18, 18, 18, 14);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(txtOldPwd, 0, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(txtNewPwd1, 1, 1);
    grid->addWidget(label3, 2, 0);
    grid->addWidget(txtNewPwd2, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnMinimumWidth(1, 180);
    setFixedSize(sizeHint());

    setTabOrder(txtOldPwd, txtNewPwd1);
    setTabOrder(txtNewPwd1, txtNewPwd2);
    setTabOrder(txtNewPwd2, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    txtOldPwd->setFocus();

    txtOldPwd->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &frmUnknown::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

frmUnknown::~frmUnknown()
{
    // The box loses the focus as the dialog goes; that is not the user leaving it.
    txtOldPwd->removeEventFilter(this);
}

bool frmUnknown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtOldPwd && event->type() == QEvent::FocusOut) {
        // Only the focus moving on inside the dialog counts as leaving the box; switching to
        // another window (or a message box coming up) does not, and neither does going for the
        // close button, which would otherwise take two clicks past a message.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool closing = QApplication::focusWidget() == cmdCancel;
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !closing)
            txtOldPwd_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void frmUnknown::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close this dialog; only its close button and window frame do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmUnknown::readStored(QString* stored)
{
    switch (readStoredPassword(*Adodc, stored)) {
    case PasswordRead::Ok:
        return true;
    case PasswordRead::Empty:
        msgBox(tr("数据文件中没有登录口令，无法更改口令。"), MsgButtons::Ok, MsgIcon::Stop, kTitleNotice);
        return false;
    case PasswordRead::Unreadable:
        msgBox(tr("无法读取数据文件中的登录口令，无法更改口令。"), MsgButtons::Ok, MsgIcon::Stop, kTitleNotice);
        return false;
    }
    return false;
}

void frmUnknown::txtOldPwd_LostFocus()
{
    QString stored;
    if (!readStored(&stored))
        return;
    // Leaving the box forgives blanks around the old password; Confirm does not.
    if (stored == ScramblePassword(trimBlanks(txtOldPwd->text()))) {
        txtNewPwd1->setEnabled(true);
        txtNewPwd2->setEnabled(true);
        txtNewPwd1->setFocus();
        return;
    }
    msgBox(tr("口令误,请重新输入!"), MsgButtons::Ok, MsgIcon::Stop, kTitleNotice);
}

void frmUnknown::cmdOK_Click()
{
    // The new password comes only from boxes the user could fill: while they are still locked
    // (Confirm by its access key, or clicked, straight from the old-password box), Confirm checks
    // the old password as leaving its box does and opens them, and stores nothing yet.
    if (!txtNewPwd1->isEnabled()) {
        txtOldPwd_LostFocus();
        if (!txtNewPwd1->isEnabled())
            txtOldPwd->setFocus();
        return;
    }
    QString stored;
    if (!readStored(&stored))
        return;
    if (stored != ScramblePassword(txtOldPwd->text())) {
        msgBox(tr("口令误,请重新输入!"), MsgButtons::Ok, MsgIcon::Stop, kTitleNotice);
        txtOldPwd->setFocus();
        return;
    }
    const QString newPassword = trimBlanks(txtNewPwd2->text());
    if (trimBlanks(txtNewPwd1->text()) != newPassword) {
        msgBox(tr("前后口令不一致,请重新输入!"), MsgButtons::Ok, MsgIcon::Information, kTitleNotice);
        txtNewPwd1->setFocus();
        return;
    }
    RecordSet* rs = Adodc->recordset();
    if (!rs->setValue(QStringLiteral("txt"), ScramblePassword(newPassword)) || !rs->update()) {
        // Never report a change that did not reach the file.
        rs->cancelUpdate();
        msgBox(tr("新口令未能保存，口令没有改变。"), MsgButtons::Ok, MsgIcon::Stop, kTitleNotice);
        return;
    }
    msgBox(tr("口令修改成功."), MsgButtons::Ok, MsgIcon::Information, kTitleNotice);
}
