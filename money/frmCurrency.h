#pragma once

#include <QDialog>

class DataControl;
class DataGrid;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class RecordForm;

// The daily ledger: one income or expense entry per row of Curency, and a simple query by date.
class frmCurrency : public QDialog {
    Q_OBJECT
public:
    explicit frmCurrency(QWidget* parent = nullptr);

    void ShowRecord();
    void EnableEdit();
    void DisableEdit();

private:
    QWidget* buildEntryPage();
    QWidget* buildQueryPage();
    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdClear_Click();
    // 导入账单: a bill file previewed, then taken into the ledger.
    void cmdImport_Click();
    void cmdOK_Click();
    void DgCurency_DblClick();

    QTabWidget* SSTab;
    QLineEdit* txtDate;
    QGroupBox* Frame1;
    QRadioButton* opnIn;
    QRadioButton* opnOut;
    QLineEdit* txtItem;
    QComboBox* cboClass;
    QLineEdit* txtNo;
    QLineEdit* txtFee;
    QPushButton* cmdAdd;
    QPushButton* cmdSave;
    QPushButton* cmdDelete;
    QPushButton* cmdClear;
    QPushButton* cmdExit;
    QPushButton* cmdImport;
    DataGrid* DgCurency;
    DataControl* Adodc;

    QLineEdit* txtFrom;
    QLineEdit* txtTo;
    QPushButton* cmdOK;
    QPushButton* Command1;
    DataGrid* DgFind;
    DataControl* Adodc1;

    RecordForm* m_form;
};
