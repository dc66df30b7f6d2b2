#pragma once

#include "ConditionBuilder.h"
#include "FieldList.h"

#include <QDialog>

class DataControl;
class KeyFilter;
class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The condition query builder: on one table of the dictionary the user chooses the fields to show
// and their order (page 0), then conditions and a sort field (page 1); Apply leaves the finished
// SELECT, the column captions and widths in the query selection and closes the window.
class frmAnyCond : public QDialog {
    Q_OBJECT
public:
    explicit frmAnyCond(QWidget* parent = nullptr);

    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdRightOne_Click();
    void cmdLeftOne_Click();
    void cmdRightAll_Click();
    void cmdLeftAll_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdGetValues_Click();
    void cmdCond_Click();
    void cmdAnd_Click();
    void cmdOr_Click();
    void cmdClear_Click();
    void cmdApp_Click();

    const ConditionBuilder& conditions() const { return m_conditions; }

private:
    void buildControls();
    void showPage(int page);
    void joinWith(Connective connective);
    void fieldChosen();
    void judgeValuesByField();
    static void moveItem(QListWidget* from, QListWidget* to);

    FieldList m_fields;
    ConditionBuilder m_conditions;

    QTabWidget* sstCond;
    QListWidget* lstAll;
    QListWidget* lstSelected;
    QPushButton* cmdRightOne;
    QPushButton* cmdLeftOne;
    QPushButton* cmdRightAll;
    QPushButton* cmdLeftAll;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QComboBox* cboField;
    QComboBox* cboOperator;
    QComboBox* cboValue;
    KeyFilter* m_valueFilter;
    QPushButton* cmdGetValues;
    QPushButton* cmdCond;
    QPushButton* cmdAnd;
    QPushButton* cmdOr;
    QPushButton* cmdClear;
    QPlainTextEdit* txtCriteria;
    QComboBox* cboOrderByField;
    QRadioButton* optOrder[2];
    QPushButton* cmdPrev;
    QPushButton* cmdNext;
    QPushButton* cmdApp;
    QPushButton* cmdCancel;
    DataControl* Adodc;
    DataControl* adoT;
};
