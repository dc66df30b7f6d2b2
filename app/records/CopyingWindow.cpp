/*
 * Builds a record dialog from a CopyingWindowDescription: buildControls makes the boxes, labels,
 * input-aid list, buttons, data control and grid, and the constructor hands each box to a
 * RecordForm that fills it from the current row's field and writes it back on Save. The
 * DataControl owns the record set, and the grid follows its moves. The button handlers move the
 * window between browsing, adding and editing through the form and through which of cmdAdd,
 * cmdSave and cmdClose are enabled. Box 0 always shows the row's sequence number. Add, Clear and a
 * double-click edit put the focus in box 1.
 */
#include "CopyingWindow.h"

#include "Clock.h"
#include "ControlMakers.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "DateText.h"
#include "EntryCheck.h"
#include "KeyFilter.h"
#include "Messages.h"
#include "RecordCommands.h"
#include "RecordForm.h"
#include "RecordSet.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Uses CopyingWindow's translation context, so the one text serves every window built from a
// description.
QString editHintText()
{
    return CopyingWindow::tr("若要修改数据，在下述表格中双击某一条即可.");
}

// The example beside the date box, in the same yyyy-MM-dd form the constructor gives the form for
// date boxes.
QString dateHintText()
{
    return CopyingWindow::tr("形如:1958-09-01");
}

} // namespace

// The form tells browsing from the other two states. cmdAdd tells adding from editing:
// cmdAdd_Click disables it, and a double-click edit leaves it as it was, enabled after the last
// Save.
CopyingWindow::State CopyingWindow::state() const
{
    if (!m_form->isEditing())
        return State::Browsing;
    return cmdAdd->isEnabled() ? State::Editing : State::Adding;
}

CopyingWindow::CopyingWindow(CopyingWindowDescription desc, QWidget* parent) : QDialog(parent), m_desc(std::move(desc))
{
    setObjectName(m_desc.name);
    setWindowTitle(m_desc.caption);
    buildControls();

    // Comes after buildControls because the form needs Adodc, which buildControls creates.
    m_form = new RecordForm(Adodc, this);
    QList<QWidget*> editing;
    // Any box that is not a QLineEdit is taken as a QPlainTextEdit, the only other kind
    // buildControls makes. Line boxes with a date rule get the yyyy-MM-dd display format.
    for (int i = 0; i < m_boxes.size(); ++i) {
        const CopyingBox& desc = m_desc.boxes[size_t(i)];
        if (auto* line = qobject_cast<QLineEdit*>(box(i)))
            m_form->show(desc.field, line, desc.rule.date ? QStringLiteral("yyyy-MM-dd") : QString());
        else
            m_form->show(desc.field, qobject_cast<QPlainTextEdit*>(box(i)));
        m_form->write(desc.field, box(i));
        // Box 0 stays out of the editing controls, so it stays disabled while the other boxes are
        // edited.
        if (i > 0)
            editing << box(i);
    }
    if (m_inputAid)
        editing << m_inputAid;
    if (cmdClear)
        editing << cmdClear;
    editing << cmdSave;
    // Save writes every box back, so a box never keeps another row's value: a null field shows
    // empty.
    m_form->editControls(editing)
        .showNullAsEmpty()
        .oneSaveFailure(m_desc.failureMessage, box(m_desc.failureFocus))
        .guardClose(this, [this] { cmdSave_Click(); });
    m_form->followMoves();
    // Save began the row being added again (a delete had dropped it): its number now.
    connect(m_form, &RecordForm::newRowBegun, this,
            [this] { setBoxText(0, QString::number(Adodc->recordset()->recordCount())); });

    // Starts in browsing, with the edit controls off before the first refresh shows a row.
    DisableEdit();
    // A row begun by Add stays current until Save, so the arrows and grid clicks cannot leave it
    // half-filled.
    Adodc->setKeepsNewRowCurrent(true);
    Adodc->setRecordSource(m_desc.table);
    // The grid is bound before refresh, so the refreshed signal rebinds it to the newly opened
    // record set.
    m_grid->setDataControl(Adodc);
    Adodc->refresh();
}

void CopyingWindow::buildControls()
{
    // The boxes, two columns of them when there are many one-line boxes.
    const int count = int(m_desc.boxes.size());
    // Set when any box is multi-line. That keeps the boxes in one column and lets the field area
    // take spare height.
    bool multiLine = false;
    for (const CopyingBox& desc : m_desc.boxes) {
        QWidget* widget = nullptr;
        if (desc.rule.lines) {
            auto* text = new QPlainTextEdit;
            text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Tab leaves the box instead of inserting a tab, so the tab order set below runs
            // through multi-line boxes too.
            text->setTabChangesFocus(true);
            widget = text;
            multiLine = true;
        } else {
            auto* line = new QLineEdit;
            // A maxLength of zero or less keeps QLineEdit's default limit.
            if (desc.rule.maxLength > 0)
                line->setMaxLength(desc.rule.maxLength);
            widget = line;
        }
        // The number in the name is the box's index in m_boxes, the same index box() and the
        // description use.
        widget->setObjectName(QStringLiteral("txtFields(%1)").arg(m_boxes.size()));
        m_boxes << widget;
    }
    // The number is the row's position, kept by Add and Delete: never typed.
    box(0)->setEnabled(false);
    // Wide enough for seven digits plus 12 pixels for the frame.
    box(0)->setMaximumWidth(box(0)->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);

    if (m_desc.inputAid) {
        m_inputAid = namedList(m_desc.inputAid->name, m_desc.inputAid->items);
        // With no placeholder, the first item is chosen at once. With one, the list starts with no
        // choice and the placeholder also gives it an accessible name.
        if (m_desc.inputAid->placeholder.isEmpty()) {
            m_inputAid->setCurrentIndex(0);
        } else {
            m_inputAid->setPlaceholderText(m_desc.inputAid->placeholder);
            m_inputAid->setAccessibleName(m_desc.inputAid->placeholder);
        }
    }

    // Two columns only for six or more boxes and no multi-line box, with the row count rounded up.
    // For 7 boxes, rowsPerColumn is 4: boxes 0–3 go in grid columns 0–1 and boxes 4–6 in columns
    // 3–4, leaving column 2 as a gap.
    const int rowsPerColumn = (count >= 6 && !multiLine) ? (count + 1) / 2 : count;
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    QLabel* dateHint = nullptr;
    for (int i = 0; i < count; ++i) {
        const CopyingBox& desc = m_desc.boxes[size_t(i)];
        const int row = i % rowsPerColumn;
        const int column = (i / rowsPerColumn) * 3;
        fields->addWidget(buddyLabel(QStringLiteral("lblLabels(%1)").arg(i), desc.label, box(i)), row, column,
                          desc.rule.lines ? Qt::AlignTop : Qt::Alignment());
        auto* line = new QHBoxLayout;
        // The number and the date are as wide as what they hold; the other boxes take the room.
        const bool narrow = i == 0 || desc.rule.date;
        line->addWidget(box(i), narrow ? 0 : 1);
        // The stretch keeps box 0 at its maximum width on the left.
        if (i == 0)
            line->addStretch(1);
        if (desc.rule.date) {
            dateHint = new QLabel(dateHintText());
            dateHint->setObjectName(QStringLiteral("Label1"));
            // As wide as the widest date: a click lands in the text, not past it.
            auto* date = qobject_cast<QLineEdit*>(box(i));
            fitWidthTo(date, QStringLiteral("0000-00-00"));
            // Fixing the maximum at the fitted minimum keeps the date box exactly that wide.
            date->setMaximumWidth(date->minimumWidth());
            line->addWidget(dateHint);
            line->addStretch(1);
        }
        // The input-aid list sits on the same line as the box it fills.
        if (m_inputAid && m_desc.inputAid->box == i)
            line->addWidget(m_inputAid);
        fields->addLayout(line, row, column + 1);
        if (desc.rule.lines)
            fields->setRowStretch(row, 1);
    }
    // The first column of boxes takes the spare width. With two columns, column 2 becomes a
    // 24-pixel gap and column 4 stretches as well.
    fields->setColumnStretch(1, 1);
    if (rowsPerColumn < count) {
        fields->setColumnMinimumWidth(2, 24);
        fields->setColumnStretch(4, 1);
    }

    cmdAdd = namedButton(QStringLiteral("cmdAdd"), tr("添加(&A)"));
    cmdSave = namedButton(QStringLiteral("cmdSave"), tr("保存(&S)"));
    // Without a caption cmdClear stays null, and every later use checks for that.
    if (!m_desc.clearCaption.isEmpty())
        cmdClear = namedButton(QStringLiteral("cmdClear"), m_desc.clearCaption);
    cmdDelete = namedButton(QStringLiteral("cmdDelete"), tr("删除(&D)"));
    cmdClose = namedButton(QStringLiteral("cmdClose"), m_desc.closeCaption);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Only cmdClear can be null here, and it is skipped.
    for (QPushButton* b : {cmdAdd, cmdSave, cmdClear, cmdDelete, cmdClose})
        if (b)
            buttons->addWidget(b);
    buttons->addStretch(1);

    Adodc = new DataControl(this);
    Adodc->setObjectName(QStringLiteral("Adodc"));
    // The date hint, where there is one, is Label1; the hint over the grid follows it.
    auto* editHint = new QLabel(editHintText());
    // The object names stay unique whether or not there is a date hint.
    editHint->setObjectName(dateHint ? QStringLiteral("Label2") : QStringLiteral("Label1"));
    m_grid = new DataGrid;
    m_grid->setObjectName(m_desc.grid);
    m_grid->setColumns(m_desc.columns);

    auto* layout = new QVBoxLayout(this);
    // The field area takes height only when it holds a multi-line box. The grid always gets
    // stretch 2.
    layout->addLayout(fields, multiLine ? 1 : 0);
    layout->addLayout(buttons);
    layout->addWidget(Adodc);
    layout->addWidget(editHint);
    layout->addWidget(m_grid, 2);

    // Date boxes get the date key rule and the date check. Other boxes get their own key rule, if
    // any. The tab chain starts at box 1 because box 0 is disabled.
    for (int i = 0; i < count; ++i) {
        const CopyingBox& desc = m_desc.boxes[size_t(i)];
        if (desc.rule.date) {
            auto* line = qobject_cast<QLineEdit*>(box(i));
            installKeyFilter(line, KeyRules::Date, true);
            installDateCheck(line);
        } else if (desc.rule.keys) {
            installKeyFilter(box(i), *desc.rule.keys, true);
        }
        if (i > 1)
            setTabOrder(box(i - 1), box(i));
    }
    if (m_inputAid) {
        // Typed keys are discarded, so only a chosen item reaches the target box, and it replaces
        // the box's whole text.
        swallowKeys(m_inputAid);
        const int target = m_desc.inputAid->box;
        connect(m_inputAid, &QComboBox::textActivated, this,
                [this, target](const QString& text) { setBoxText(target, text); });
    }

    connect(cmdAdd, &QPushButton::clicked, this, &CopyingWindow::cmdAdd_Click);
    connect(cmdSave, &QPushButton::clicked, this, &CopyingWindow::cmdSave_Click);
    if (cmdClear)
        connect(cmdClear, &QPushButton::clicked, this, &CopyingWindow::cmdClear_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &CopyingWindow::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &CopyingWindow::grid_DblClick);

    // A wider window for more than six boxes, to fit the second column.
    resize(count > 6 ? 860 : 760, 560);
}

// Reads either kind of box. Any box that is not a QLineEdit is taken as a QPlainTextEdit.
QString CopyingWindow::boxText(int index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(box(index)))
        return line->text();
    return qobject_cast<QPlainTextEdit*>(box(index))->toPlainText();
}

void CopyingWindow::setBoxText(int index, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box(index)))
        line->setText(text);
    else
        qobject_cast<QPlainTextEdit*>(box(index))->setPlainText(text);
}

// Returns the first box with a date rule, or -1 when there is none; Add fills it with today's
// date.
int CopyingWindow::dateBox() const
{
    for (size_t i = 0; i < m_desc.boxes.size(); ++i)
        if (m_desc.boxes[i].rule.date)
            return int(i);
    return -1;
}

// Runs on every activation, so Add is offered again when the table is empty, even after another
// window emptied it.
bool CopyingWindow::event(QEvent* event)
{
    // An empty table can always be added to.
    if (event->type() == QEvent::WindowActivate && Adodc->recordset()->recordCount() == 0)
        cmdAdd->setEnabled(true);
    return QDialog::event(event);
}

void CopyingWindow::ShowRecord()
{
    m_form->ShowRecord();
}

void CopyingWindow::EnableEdit()
{
    m_form->EnableEdit();
}

void CopyingWindow::DisableEdit()
{
    m_form->DisableEdit();
}

void CopyingWindow::cmdAdd_Click()
{
    // The form decides first whether the current entry may be left. A refusal leaves the window
    // unchanged.
    if (!m_form->mayLeaveEntry())
        return;
    RecordSet* rs = Adodc->recordset();
    // A failed addNew leaves the window browsing, with nothing changed.
    if (!rs->addNew())
        return;
    // The new row's number is the record count read right after addNew.
    setBoxText(0, QString::number(rs->recordCount()));
    EnableEdit();
    // Only the listed boxes are emptied. The others keep the previous row's text, ready to be
    // reused for the new row.
    for (int i : m_desc.addEmpties)
        setBoxText(i, QString());
    if (const int date = dateBox(); date >= 0)
        setBoxText(date, isoDate(appClock().today()));
    box(1)->setFocus();
    // The disabled Add is what state() reads as adding. Close stays off until Save succeeds.
    cmdAdd->setEnabled(false);
    cmdSave->setEnabled(true);
    cmdClose->setEnabled(false);
}

void CopyingWindow::cmdSave_Click()
{
    // Checked only when the description gives a message. Text that is blanks only counts as empty.
    if (!m_desc.requiredMessage.isEmpty() && boxText(1).trimmed().isEmpty()) {
        notice(m_desc.requiredMessage);
        box(1)->setFocus();
        return;
    }
    // The whole row in one statement, or nothing of it: a refusal keeps the boxes as typed and the
    // window as it is.
    if (!m_form->writeBack())
        return;
    // Reached only after writeBack succeeds. The buttons return to browsing: Add and Close on,
    // Save off.
    cmdSave->setEnabled(false);
    cmdAdd->setEnabled(true);
    cmdAdd->setFocus();
    cmdClose->setEnabled(true);
    DisableEdit();
}

void CopyingWindow::cmdClear_Click()
{
    // Only the boxes the description lists are emptied. The focus returns to box 1.
    for (int i : m_desc.clearEmpties)
        setBoxText(i, QString());
    box(1)->setFocus();
}

void CopyingWindow::cmdDelete_Click()
{
    guardedDelete(Adodc);
}

void CopyingWindow::grid_DblClick()
{
    // An empty table has no row to edit.
    if (Adodc->recordset()->recordCount() == 0)
        return;
    // If the user declines the prompt, the window stays as it is.
    if (!editPrompt())
        return;
    // The grid has already moved the record set to the clicked row, so ShowRecord fills the boxes
    // with that row before editing begins.
    ShowRecord();
    EnableEdit();
    box(1)->setFocus();
}
