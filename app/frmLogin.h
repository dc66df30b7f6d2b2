#pragma once

#include <QDialog>

class DataControl;
class QLineEdit;
class QPushButton;

// The log-in dialog: one password, kept scrambled in the first row of table Unknown. The user
// name is shown but never compared. It hides itself with LoggedIn true after a right password,
// or with LoggedIn false when the user gives up; the start-up routine reads LoggedIn.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    bool LoggedIn = false;

    void reject() override;

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    DataControl* Adodc = nullptr;
};
