#pragma once

#include <QDialog>

class DataControl;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

// Empties one of the three statistics tables; the ledger is never touched.
class frmClear : public QDialog {
    Q_OBJECT
public:
    explicit frmClear(QWidget* parent = nullptr);

    void cmdClear_Click();

private:
    QComboBox* cboTable;
    QPushButton* cmdClear;
    QPushButton* cmdClose;
    QLabel* lblInfor;
    QProgressBar* pbrClear;
    DataControl* Adodc1;
};
