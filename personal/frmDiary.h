#pragma once

#include <QDialog>

class DataControl;
class DataGrid;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class RecordForm;

// The diary: one entry per row of Diary (date, weekday word, weather, text, remark), edited on
// the first tab page and listed in a grid on the second.
class frmDiary : public QDialog {
    Q_OBJECT
public:
    explicit frmDiary(QWidget* parent = nullptr);

private:
    void buildControls();

    void ShowRecord();
    void ClearEdit();
    void EnableEdit();
    void DisableEdit();

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdFind_Click();
    void dgDiary_DblClick();
    bool dateGiven();
    void saveEntry();

    QTabWidget* SSTab = nullptr;
    QLineEdit* txtDate = nullptr;
    QComboBox* cboWeek = nullptr;
    QLineEdit* txtWeather = nullptr;
    QComboBox* cboInput = nullptr;
    QTextEdit* rtbDiary = nullptr;
    QLineEdit* txtMainThing = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdExitDiary = nullptr;
    DataControl* Adodc1 = nullptr;
    DataGrid* dgDiary = nullptr;
    RecordForm* m_form = nullptr;
};
