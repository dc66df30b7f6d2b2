#pragma once

#include "BoundForm.h"
#include "RecordSetModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// One box of a reference window: txtFields(i) bound to `field`, its label lblLabels(i), and an
// optional hint beside it ("形如:1959-02-08").
struct ReferenceBox {
    ReferenceBox(QString field, QString label, BoxRule rule = {}, QString hint = {}, bool multiLine = false)
        : field(std::move(field)), label(std::move(label)), rule(std::move(rule)), hint(std::move(hint)),
          multiLine(multiLine)
    {
    }
    QString field;
    QString label;
    BoxRule rule;
    QString hint;
    bool multiLine = false;
};

// What a button of a reference window does.
enum class ButtonRole { Add, Delete, Save, Edit, Query, Close, Other };

struct ReferenceButton {
    QString name;
    QString caption;
    ButtonRole role;
};

// An input-aid list: choosing an entry puts its text into box `target`.
struct InputList {
    QString name;
    QStringList items;
    int target;
};

// A text on the window that belongs to no box.
struct ReferenceNote {
    QString name;
    QString text;
};

// Everything that tells one reference window from another. Two families share it: bound windows
// (the boxes always take typing; the data control's caption is fixed) and windows with an editing
// flag (typing only in edit mode; the caption shows the record position).
// A grid column: caption over field, in an optional format.
inline RecordSetModel::ColumnDef column(const QString& field, const QString& caption, const QString& format = {})
{
    return {field, caption, format};
}

struct ReferenceDescription {
    QString name;    // the window kind, "frmBankAct"
    QString caption; // the window title
    QString table;   // the table the window keeps
    QString source;  // the data control's record source when it is not the whole table
    QString grid;    // the grid's name; empty: no grid, the data control's arrows move
    QList<ReferenceBox> boxes;
    QVector<RecordSetModel::ColumnDef> columns;
    QList<ReferenceButton> buttons;
    QList<ReferenceNote> notes;
    QList<InputList> lists;
    QString helpFrame; // a frame "帮助" holding this text
    // Add of a bound window puts this text into box `proposedBox`; the user may change it.
    int proposedBox = -1;
    QString proposedText;
    bool picture = false;

    // The editing-flag family.
    bool editingFlag = false;
    bool dataFrame = false;        // the boxes sit in a frame "数据区"
    QList<int> carried;            // boxes Add carries over from the row shown
    int nextNumberBox = -1;        // Add proposes this box's number plus one
    bool editStaysEnabled = false; // Edit stays enabled while editing
    bool deleteMovesOn = true;     // after a delete the next row becomes current
};

// The four buttons of the bound windows; Save is captioned "更新(&U)" or "保存(&U)".
QList<ReferenceButton> boundButtons(const QString& saveCaption);
// The six buttons of the windows with an editing flag, Edit and Save under the window's names.
QList<ReferenceButton> flagButtons(const QString& editName, const QString& saveName);

inline const QString kDateShown = QStringLiteral("yyyy-MM-dd");
inline const QString kMomentShown = QStringLiteral("yyyy-mm-dd hh:nn:ss");
