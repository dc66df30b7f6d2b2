#pragma once

#include "BoundForm.h"
#include "RecordSetModel.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class DataControl;
class DataGrid;
class QComboBox;
class QPushButton;
class RecordForm;

// One box of a copying window: the field it shows and Save writes back, its label and what it
// accepts (its length, key filter, date or several lines). The key filter of a line box
// refocuses the box after its message.
struct CopyingBox {
    QString field;
    QString label;
    BoxRule rule = {};
};

// An input-aid list: choosing an item puts its text into a box, replacing what was there; keys
// typed into the list are discarded.
struct InputAid {
    QString name;
    QStringList items;
    int box = 1;              // the box a choice fills
    QString placeholder = {}; // what the list reads before a choice; empty: the first item is chosen
};

// A grid column: field, caption and the number format of its cells.
inline RecordSetModel::ColumnDef gridColumn(const QString& field, const QString& caption,
                                            const QString& numberFormat = {})
{
    return {field, caption, numberFormat};
}

// Everything in which one copying window differs from another.
struct CopyingWindowDescription {
    QString name = {};    // window kind and object name ("frmUseTele")
    QString caption = {}; // window title
    QString table = {};   // the record source: the whole table, in stored order
    QString grid = {};    // the grid's name
    // txtFields(0), txtFields(1), ...: box 0 holds the sequence number and is never typed into.
    std::vector<CopyingBox> boxes = {};
    QVector<RecordSetModel::ColumnDef> columns = {};
    std::optional<InputAid> inputAid = {};
    QString clearCaption = {}; // the 清空 button cmdClear; empty when the window has none
    QString closeCaption = {};
    QList<int> addEmpties = {};   // boxes Add empties; the others keep the row shown before
    QList<int> clearEmpties = {}; // boxes 清空 empties
    // Box 1 blank (or blanks only) stops Save with this message; empty when only the table judges.
    QString requiredMessage = {};
    // Save's one message for anything the table refuses (a duplicate, a date or number that does
    // not convert, a required field left empty), and the box the focus goes back to.
    QString failureMessage = {};
    int failureFocus = 1;
};

// A record window that copies the current row into its boxes after every move and writes the
// boxes back into the row on Save: Add (the next sequence number; today's date in a date box),
// the edit prompt on a double-click, Save, Clear, the guarded delete with renumbering, the key
// filters and the date entry check, Close, and the browsing, adding and editing states.
//
// A Save the table refuses writes nothing: the row keeps what it had, the boxes keep what was
// typed, the window stays adding or editing and says so. Closing while adding or editing asks
// whether to save the entry first.
class CopyingWindow : public QDialog {
    Q_OBJECT
public:
    enum class State { Browsing, Adding, Editing };

    explicit CopyingWindow(CopyingWindowDescription desc, QWidget* parent = nullptr);

    State state() const;

protected:
    bool event(QEvent* event) override;

    void ShowRecord();
    void EnableEdit();
    void DisableEdit();

    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdClear_Click();
    void cmdDelete_Click();
    void grid_DblClick();

private:
    void buildControls();
    QWidget* box(int index) const { return m_boxes.at(index); }
    QString boxText(int index) const;
    void setBoxText(int index, const QString& text);
    int dateBox() const;

    CopyingWindowDescription m_desc;
    QList<QWidget*> m_boxes;
    QComboBox* m_inputAid = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
    DataControl* Adodc = nullptr;
    DataGrid* m_grid = nullptr;
    RecordForm* m_form = nullptr;
};
