/*
 * Log-in dialog. The user name is filled from the platform's log-on name and focus goes to the
 * password box. On OK the stored password is read through the password table control; an empty or
 * unreadable one stops with a message, and otherwise the typed password is scrambled and compared
 * with it. A match sets LoggedIn and accepts, while every way of dismissing the dialog clears
 * LoggedIn through reject.
 */
#include "frmLogin.h"

#include "AppIcons.h"
#include "DataControl.h"
#include "Messages.h"
#include "Platform.h"
#include "UseModule.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmLogin::frmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(tr("登录"));
    setWindowIcon(AppIcons::ownIcon(QStringLiteral("quillbox")));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(AppIcons::icon(QStringLiteral("password")).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* userLabel = new QLabel(tr("用户名(&U):"), this);
    userLabel->setObjectName(QStringLiteral("lblLabels(0)"));
    auto* passwordLabel = new QLabel(tr("口令(&Q):"), this);
    passwordLabel->setObjectName(QStringLiteral("lblLabels(1)"));

    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // every character shows as *
    userLabel->setBuddy(txtUserName);
    passwordLabel->setBuddy(txtPassword);

    cmdOK = new QPushButton(tr("确定(&K)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(tr("关闭(&O)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    // Adodc must exist before OK can be clicked, since cmdOK_Click reads the stored password
    // through it.
    Adodc = passwordTableControl(this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 14);
    grid->setHorizontalSpacing(12);
    grid->addWidget(icon, 0, 0, 2, 1);
    grid->addWidget(userLabel, 0, 1);
    grid->addWidget(txtUserName, 0, 2);
    grid->addWidget(passwordLabel, 1, 1);
    grid->addWidget(txtPassword, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->setColumnMinimumWidth(2, 190);
    // Fixed at the size the layout asks for, with the password column at least 190 wide.
    setFixedSize(sizeHint());

    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);

    // Called last, once the boxes exist, because it fills them and moves the focus.
    Form_Load();
}

void frmLogin::Form_Load()
{
    // The log-on name is cut to at most 255 characters before it is shown.
    const QString name = platform().logonName().left(255);
    txtUserName->setText(name);
    txtPassword->clear();
    txtPassword->setFocus();
}

void frmLogin::cmdOK_Click()
{
    QString stored;
    // The stored value is compared as it stands, so it is held already scrambled; a failed read
    // returns before any comparison.
    switch (readStoredPassword(*Adodc, &stored)) {
    case PasswordRead::Ok:
        break;
    case PasswordRead::Empty:
        msgBox(tr("数据文件中没有登录口令，无法登录。\n请用备份的数据文件 Quillbox.mdb 替换它后再启动程序。"),
               MsgButtons::Ok, MsgIcon::Stop);
        return;
    case PasswordRead::Unreadable:
        msgBox(tr("无法读取数据文件中的登录口令，无法登录。\n请检查数据文件 Quillbox.mdb，或用备份的数据文件替换它。"),
               MsgButtons::Ok, MsgIcon::Stop);
        return;
    }

    // The typed text is scrambled exactly as typed, blanks included.
    if (ScramblePassword(txtPassword->text()) == stored) {
        LoggedIn = true;
        accept();
        return;
    }
    // A wrong password leaves the dialog open with the typed text selected, so the next try
    // overwrites it.
    msgBox(tr("口令错误，请重新输入！"), MsgButtons::Ok, MsgIcon::Information);
    txtPassword->setFocus();
    txtPassword->selectAll();
}

void frmLogin::cmdCancel_Click()
{
    reject();
}

void frmLogin::reject()
{
    // Escape, Close and the window frame all give up the log-in.
    LoggedIn = false;
    QDialog::reject();
}
