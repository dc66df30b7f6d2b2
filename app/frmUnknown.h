#pragma once

#include <QDialog>

class DataControl;
class QLineEdit;
class QPushButton;

// Change password: checks the old password, then stores the new one, scrambled, in the first row
// of table Unknown. The new-password boxes unlock once the old password has been confirmed by
// leaving its box. The dialog closes only by its close button or window frame.
class frmUnknown : public QDialog {
    Q_OBJECT
public:
    explicit frmUnknown(QWidget* parent = nullptr);
    ~frmUnknown() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void txtOldPwd_LostFocus();
    void cmdOK_Click();
    // Reads the stored password; false (after telling the user) when the table cannot serve.
    bool readStored(QString* stored);

    QLineEdit* txtOldPwd = nullptr;
    QLineEdit* txtNewPwd1 = nullptr;
    QLineEdit* txtNewPwd2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    DataControl* Adodc = nullptr;
};
