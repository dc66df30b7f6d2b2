/*
 * Builds one reference-table window from a ReferenceDescription and wires it to its data control.
 * The constructor first makes the controls from the description. It then binds each box to its
 * field through a BoundForm. For the editing-flag family it gives the role buttons to an
 * EditingFlag and adds a close guard. Only after the buttons are connected does it set the record
 * source, attach the grid and refresh, so the first row arrives with bindings and handlers in
 * place. Delete, Query and closing all go through the form, so what was typed is stored first.
 */
#include "ReferenceWindow.h"

#include "BoundForm.h"
#include "CloseGuard.h"
#include "ControlMakers.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "EditingFlag.h"
#include "FieldBinding.h"
#include "Messages.h"
#include "RecordCommands.h"
#include "RecordSet.h"
#include "WindowHost.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

ReferenceWindow::ReferenceWindow(const ReferenceDescription& desc, QWidget* parent) : QDialog(parent), m_desc(desc)
{
    setObjectName(desc.name);
    setWindowTitle(desc.caption);
    // The widgets must exist before anything binds them: m_boxes and m_buttons are filled here and
    // are looked up below by box position and by button name.
    buildControls();

    // Box i of the description is bound to m_boxes[i]; the two lists line up because buildControls
    // appends exactly one widget per box, in the same order.
    m_form = new BoundForm(Adodc1, this);
    for (int i = 0; i < desc.boxes.size(); ++i) {
        const ReferenceBox& b = desc.boxes.at(i);
        // A single-line box is bound with its rule (length limit, accepted keys, shown format); a
        // multi-line box is bound without one.
        if (auto* line = qobject_cast<QLineEdit*>(m_boxes.at(i)))
            m_form->bind(b.field, line, b.label, b.rule);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_boxes.at(i)))
            m_form->bind(b.field, plain, b.label);
    }
    // In this family the EditingFlag drives the buttons by role. Query and Other buttons are not
    // handed to it. If two buttons shared a role, the later one would win.
    if (desc.editingFlag) {
        EditButtons roles;
        for (const ReferenceButton& b : desc.buttons) {
            QPushButton* control = button(b.name);
            switch (b.role) {
            case ButtonRole::Add:
                roles.add = control;
                break;
            case ButtonRole::Edit:
                roles.edit = control;
                break;
            case ButtonRole::Save:
                roles.save = control;
                break;
            case ButtonRole::Delete:
                roles.remove = control;
                break;
            case ButtonRole::Close:
                roles.close = control;
                break;
            default:
                break;
            }
        }
        m_flag = new EditingFlag(m_form, roles, this);
        // Each input list is found among the window's children by its name, in the order of
        // desc.lists.
        QList<QWidget*> lists;
        for (const InputList& list : desc.lists)
            lists << findChild<QComboBox*>(list.name);
        QList<QWidget*> carried;
        // Indices in carried are box positions: frmCard's {3, 4} are its MediaType and Media
        // boxes.
        for (int index : desc.carried)
            carried << m_boxes.at(index);
        m_flag->inputLists(lists).carryOver(carried).editStaysEnabled(desc.editStaysEnabled);
        // -1 means no proposed number; frmLottery sets 0, its issue box.
        if (desc.nextNumberBox >= 0)
            m_flag->proposeNextNumber(m_boxes.at(desc.nextNumberBox));
        // Every completed move of the data control rewrites its caption with the record position;
        // this is how the editing-flag family shows where it is.
        connect(Adodc1, &DataControl::moveComplete, this, [this] { showRecordPosition(Adodc1); });
        // Closing with an entry not saved asks whether to save it, drop it or go on editing.
        new CloseGuard(
            this, [this] { return m_flag->hasUnsavedEntry(); }, [this] { m_flag->save(); },
            [this] { m_flag->discard(); });
    } else {
        // The bound windows leave their data control's caption as it was designed.
        Adodc1->setCaption(QStringLiteral("Adodc1"));
    }
    // This must come after m_flag is set: connectButtons leaves Add and Save to the EditingFlag
    // whenever m_flag is non-null.
    connectButtons();

    // The whole table is read unless the description gives its own query, as frmTrainPast does
    // when it limits the rows to one service.
    Adodc1->setRecordSource(desc.source.isEmpty() ? desc.table : desc.source);
    if (m_grid)
        m_grid->setDataControl(Adodc1);
    // The grid is attached before this refresh, so it shows the first load of rows.
    Adodc1->refresh();
}

// Searches the buttons in creation order and returns the first one with that object name, or null
// when none matches.
QPushButton* ReferenceWindow::button(const QString& name) const
{
    for (QPushButton* b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

void ReferenceWindow::buildControls()
{
    Adodc1 = new DataControl(this);
    Adodc1->setObjectName(QStringLiteral("Adodc1"));

    // Labelled boxes in one column, or two for the longer tables; hints beside their boxes.
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    // Up to seven boxes stay in one column. More are split into two columns, with the first one
    // the longer. For example, 10 boxes give 5 per column, and 11 give 6, so frmTrainSche's box 6
    // starts the second column.
    const int perColumn = m_desc.boxes.size() > 7 ? (int(m_desc.boxes.size()) + 1) / 2 : int(m_desc.boxes.size());
    // Only boxes with a hint use a number, so hint labels are named Label1, Label2 and so on in
    // box order.
    int hints = 0;
    for (int i = 0; i < m_desc.boxes.size(); ++i) {
        const ReferenceBox& b = m_desc.boxes.at(i);
        const QString name = QStringLiteral("txtFields(%1)").arg(i);
        QWidget* box = nullptr;
        if (b.multiLine) {
            auto* plain = new QPlainTextEdit;
            plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            plain->setTabChangesFocus(true);
            // Keeps a multi-line box to about five lines of text; the always-on scroll bar shows
            // any overflow.
            plain->setMaximumHeight(plain->fontMetrics().height() * 5);
            box = plain;
        } else {
            box = new QLineEdit;
        }
        box->setObjectName(name);
        m_boxes << box;
        const int row = i % std::max(1, perColumn);
        // Each column of boxes takes three grid columns: label, box and hint. With 11 boxes
        // (perColumn 6), box 7 lands on row 1, in grid columns 3 to 5.
        const int column = (i / std::max(1, perColumn)) * 3;
        fields->addWidget(buddyLabel(QStringLiteral("lblLabels(%1)").arg(i), b.label, box), row, column,
                          Qt::AlignRight);
        fields->addWidget(box, row, column + 1);
        if (!b.hint.isEmpty()) {
            auto* hint = new QLabel(b.hint);
            hint->setObjectName(QStringLiteral("Label%1").arg(++hints));
            fields->addWidget(hint, row, column + 2);
        }
    }
    // Only the box columns stretch: column 1 always, and column 4 only when there is a second
    // column of boxes.
    fields->setColumnStretch(1, 1);
    if (perColumn < m_desc.boxes.size())
        fields->setColumnStretch(4, 1);

    auto* notes = new QVBoxLayout;
    for (const ReferenceNote& note : m_desc.notes) {
        auto* label = new QLabel(note.text);
        label->setObjectName(note.name);
        label->setWordWrap(true);
        notes->addWidget(label);
    }
    for (const InputList& list : m_desc.lists) {
        QComboBox* combo = namedList(list.name, list.items);
        combo->setPlaceholderText(tr("辅助输入"));
        connect(combo, &QComboBox::activated, this,
                [this, combo, target = list.target] { m_form->setText(m_boxes.at(target), combo->currentText()); });
        auto* row = new QHBoxLayout;
        row->addWidget(combo);
        row->addStretch(1);
        notes->addLayout(row);
    }
    if (!m_desc.helpFrame.isEmpty()) {
        auto* frame = new QGroupBox(tr("帮助"));
        frame->setObjectName(QStringLiteral("Frame1"));
        auto* text = new QLabel(m_desc.helpFrame);
        text->setObjectName(QStringLiteral("lblHelp"));
        text->setWordWrap(true);
        (new QVBoxLayout(frame))->addWidget(text);
        notes->addWidget(frame);
    }

    auto* top = new QHBoxLayout;
    // The boxes sit in the 数据区 frame only when the description asks for it; otherwise their grid
    // layout goes straight into the top row.
    if (m_desc.dataFrame) {
        auto* frame = new QGroupBox(tr("数据区"));
        frame->setObjectName(QStringLiteral("Frame2"));
        frame->setLayout(fields);
        top->addWidget(frame, 1);
    } else {
        top->addLayout(fields, 1);
    }
    if (m_desc.picture) {
        auto* picture = new QLabel;
        picture->setObjectName(QStringLiteral("Image1"));
        picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(48, 48));
        picture->setAlignment(Qt::AlignTop);
        top->addWidget(picture);
    }

    auto* buttons = new QHBoxLayout;
    for (const ReferenceButton& b : m_desc.buttons) {
        QPushButton* control = namedButton(b.name, b.caption);
        m_buttons << control;
        buttons->addWidget(control);
    }
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(notes);
    // The editing-flag family puts its buttons in an 操作区 frame; the bound family lays them out
    // bare.
    if (m_desc.editingFlag) {
        auto* frame = new QGroupBox(tr("操作区"));
        frame->setObjectName(QStringLiteral("Frame1"));
        frame->setLayout(buttons);
        layout->addWidget(frame);
    } else {
        layout->addLayout(buttons);
    }
    // The data control sits below the buttons; without a grid, its arrows are the only way to move
    // between rows.
    layout->addWidget(Adodc1);
    if (!m_desc.grid.isEmpty()) {
        m_grid = new DataGrid;
        m_grid->setObjectName(m_desc.grid);
        m_grid->setColumns(m_desc.columns);
        m_grid->setMinimumHeight(160);
        layout->addWidget(m_grid, 1);
    }
    // The window opens taller when it has a grid to show.
    resize(720, m_grid ? 560 : 360);
}

// Connects only the roles whose behaviour is shared. Edit is left to the EditingFlag, and Other to
// the subclass, such as frmTrainSche's cmdTrainPast.
void ReferenceWindow::connectButtons()
{
    for (const ReferenceButton& b : m_desc.buttons) {
        QPushButton* control = button(b.name);
        switch (b.role) {
        case ButtonRole::Add:
            // With an editing flag, Add and Save belong to the EditingFlag and are not connected
            // here, so that one click does not run two handlers.
            if (!m_flag)
                connect(control, &QPushButton::clicked, this, [this] {
                    // The proposed text goes into one box of the new row; frmTrainPast uses this
                    // to put the service number into box 0.
                    QList<std::pair<QWidget*, QString>> proposed;
                    if (m_desc.proposedBox >= 0)
                        proposed.append({m_boxes.at(m_desc.proposedBox), m_desc.proposedText});
                    m_form->addNew(proposed);
                });
            break;
        case ButtonRole::Save:
            if (!m_flag)
                connect(control, &QPushButton::clicked, m_form, &BoundForm::save);
            break;
        case ButtonRole::Delete:
            // Delete is connected in both families.
            connect(control, &QPushButton::clicked, this, &ReferenceWindow::deleteRow);
            break;
        case ButtonRole::Query:
            connect(control, &QPushButton::clicked, this, &ReferenceWindow::openQuery);
            break;
        case ButtonRole::Close:
            connect(control, &QPushButton::clicked, this, &QWidget::close);
            break;
        default:
            break;
        }
    }
}

void ReferenceWindow::deleteRow()
{
    // Windows that move on after a delete use the shared simpleDelete. Of the shown declarations,
    // only frmCard sets deleteMovesOn to false.
    if (m_desc.deleteMovesOn) {
        simpleDelete(Adodc1);
        return;
    }
    // The programme window stays where the deleted row was: no row is current, and the boxes
    // show that rather than the row that is gone.
    if (msgBox(tr("确信要删除?"), MsgButtons::YesNo, MsgIcon::Question, QString(), MsgDefault::Second) !=
        MsgAnswer::Yes)
        return;
    // With no row shown there is nothing to delete and nothing to report.
    if (!Adodc1->recordset()->hasCurrent() || !deleteCurrentRow(Adodc1))
        return;
    // Each binding shows its field again once the row is gone.
    for (FieldBinding* binding : m_form->bindings())
        binding->show();
    // The position caption is rewritten here as well.
    showRecordPosition(Adodc1);
}

void ReferenceWindow::openQuery()
{
    // The query reads the table: what was typed into the row goes there first.
    if (!m_form->storeRow())
        return;
    // Opens the query window by the name it was registered under with the window host.
    WindowHost::instance().show(QStringLiteral("frmQuery"));
}

// Escape and closing the dialog both arrive here; QDialog::reject runs only when storeRow
// succeeds, and otherwise the window stays open.
void ReferenceWindow::reject()
{
    // Closing stores the row shown; a text it cannot take keeps the window open.
    if (m_form->storeRow())
        QDialog::reject();
}
