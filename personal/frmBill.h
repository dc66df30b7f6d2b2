#pragma once

#include <QDialog>

class DataControl;
class DataGrid;
class QComboBox;
class QLineEdit;
class QPushButton;
class RecordForm;

// Loans given and taken: one loan per row of Bill, with a sequence number kept equal to the
// row's position. The boxes above copy the current row; the grid below lists every loan.
class frmBill : public QDialog {
    Q_OBJECT
public:
    explicit frmBill(QWidget* parent = nullptr);

private:
    void buildControls();

    void ShowRecord();
    void Clear();
    void EnableTrue();
    void EnableFalse();

    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdFind_Click();
    void dgBill_DblClick();

    QLineEdit* txtFields[5] = {}; // 0 number, 1 name, 3 amount, 4 date; 2 is unused
    QComboBox* cboTag = nullptr;
    QComboBox* cboIfReturn = nullptr;
    QComboBox* cboIfAsk = nullptr;
    QLineEdit* txtMemo = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdClose = nullptr;
    DataControl* Adodc1 = nullptr;
    DataGrid* dgBill = nullptr;
    RecordForm* m_form = nullptr;
};
