#pragma once

#include <QDialog>
#include <QList>

class BoundForm;
class DataControl;
class QComboBox;
class QGridLayout;
class QLayout;
class QLineEdit;
class QPushButton;

// The address book: one friend at a time, every box bound to its field of the current row, so
// that each move shows the row and what is typed goes into it. Entries can also be taken to and
// from a phone or another address book as vCard files.
class frmFriend : public QDialog {
    Q_OBJECT
public:
    explicit frmFriend(QWidget* parent = nullptr);

public slots:
    // Closing (Close, the window frame, Escape) stores the row shown; a box the row cannot take
    // keeps the window open.
    void reject() override;

private:
    void buildControls();
    void bindBoxes();
    // Box txtFields(index) with its label at (row, column), the box (or a layout holding it) in
    // the columns after.
    void place(QGridLayout* grid, int index, int row, int column, int span = 1, QLayout* box = nullptr,
               Qt::Alignment alignment = {});

    bool hasUnsavedEntry() const;

    void EnableEdit();
    void DisableEdit();
    // Back to browsing once an entry is saved, deleted or left: 增加 and 关闭 are there again.
    void endEntry();

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdClear_Click();
    void cmdDelete_Click();
    void cmdFind_Click();
    // 下一个: the next friend the last 查找 found.
    void cmdFindNext_Click();
    void cmdExport_Click();
    void cmdImport_Click();
    void proposePinyin(const QString& name);

    QLineEdit* txtFields[20] = {}; // 2 is unused: the sex is cboSex
    QLineEdit* txtSpellName = nullptr;
    QComboBox* cboSex = nullptr;
    QComboBox* cboComAddr = nullptr;
    QComboBox* cboNa = nullptr;
    QComboBox* cboRe = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdFindNext = nullptr;
    QComboBox* cboBirthCal = nullptr;
    class QLabel* lblLunar = nullptr;
    QList<int> m_found; // the rows the last 查找 found, and the one shown
    int m_foundAt = 0;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdImport = nullptr;
    DataControl* Adodc = nullptr;
    BoundForm* m_form = nullptr;
    bool m_editing = false;   // from EnableEdit until DisableEdit
    QString m_proposedPinyin; // what the pinyin box was given from the name, until the user types over it
};
