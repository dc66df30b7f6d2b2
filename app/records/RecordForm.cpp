/*
 * Binds a record window's boxes to the fields of a DataControl's current row in both directions.
 * Copiers registered with show() are run by ShowRecord to fill the boxes from the row. Writers
 * registered with write() are run by writeBack to set the fields from the boxes and store the row.
 * The setters return the form so a window can configure it in one chained expression. An
 * EntryState shared by the signal handlers, EnableEdit, DisableEdit and writeBack tracks whether
 * an entry is under way and which row Save must write into: the shown row, a row begun by Add, or
 * none because it was deleted.
 */
#include "RecordForm.h"

#include "CloseGuard.h"
#include "DataControl.h"
#include "KeyFilter.h"
#include "Messages.h"
#include "RecordCommands.h"
#include "RecordSet.h"
#include "VbFormat.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Marks the item a list shows for a stored text that is not one of its own.
constexpr int kUnlistedRole = Qt::UserRole + 71;

// Reads the text of each supported kind of box, falls back to a "text" property for any other
// widget, and gives the empty text for a null box.
QString boxText(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(box))
        return combo->currentText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(box))
        return rich->toPlainText();
    return box ? box->property("text").toString() : QString();
}

} // namespace

// With a null control no handlers are connected, and the methods that check m_control do nothing.
RecordForm::RecordForm(DataControl* control, QObject* parent) : QObject(parent), m_control(control)
{
    if (!control)
        return;
    // A row begun by Add is what Save writes into, even after a find has moved away from it.
    connect(control, &DataControl::moveComplete, this, [this] {
        // This only ever sets NewRow. Moving off the new row leaves the target at NewRow, which
        // writeBack then answers by beginning a fresh row.
        if (m_control->recordset()->isNewRow())
            m_state.target = EntryState::Target::NewRow;
    });
    connect(control, &DataControl::rowDeleted, this, [this] {
        // A deletion matters only during an entry or a pending Add. Gone makes the next writeBack
        // store nothing and report success.
        if (m_state.editing || m_state.target == EntryState::Target::NewRow) {
            m_state.target = EntryState::Target::Gone;
            // The entry's row is gone, so the entry ends here, through the window's own Save,
            // which stores nothing now and puts the buttons back: nothing typed afterwards can go
            // into the row that takes its place.
            if (m_state.editing && m_save)
                m_save();
        }
    });
}

RecordForm& RecordForm::show(const QString& field, QLineEdit* box, const QString& format)
{
    refuseControlCharacters(box);
    // The stored value is formatted with vbFormat and the given format before the line edit shows
    // it.
    return show(field, [box, format](const QVariant& v) { box->setText(vbFormat(v, format)); });
}

RecordForm& RecordForm::show(const QString& field, QComboBox* box, Unlisted unlisted)
{
    return show(field, [box, unlisted](const QVariant& v) {
        const QString text = plainText(v);
        // The extra item of the previous row goes.
        for (int i = box->count() - 1; i >= 0; --i)
            if (box->itemData(i, kUnlistedRole).toBool() && box->itemText(i) != text)
                box->removeItem(i);
        // A blank or whitespace-only value clears the selection, and the edit text too when the
        // box is editable.
        if (text.trimmed().isEmpty()) {
            box->setCurrentIndex(-1);
            if (box->isEditable())
                box->setEditText(QString());
            return;
        }
        // An exact item match is selected. Otherwise an editable box shows the text as typed,
        // ShowEmpty clears the selection, and ShowValue appends a marked item; any other choice
        // leaves the box as it was.
        const int item = box->findText(text);
        if (item >= 0)
            box->setCurrentIndex(item);
        else if (box->isEditable())
            box->setEditText(text);
        else if (unlisted == Unlisted::ShowEmpty)
            box->setCurrentIndex(-1);
        else if (unlisted == Unlisted::ShowValue) {
            box->addItem(text);
            // The mark lets the next row's copier remove this item again.
            box->setItemData(box->count() - 1, true, kUnlistedRole);
            box->setCurrentIndex(box->count() - 1);
        }
    });
}

RecordForm& RecordForm::show(const QString& field, QPlainTextEdit* box)
{
    refuseControlCharacters(box);
    return show(field, [box](const QVariant& v) { box->setPlainText(plainText(v)); });
}

RecordForm& RecordForm::show(const QString& field, QTextEdit* box)
{
    refuseControlCharacters(box);
    return show(field, [box](const QVariant& v) { box->setPlainText(plainText(v)); });
}

RecordForm& RecordForm::show(const QString& field, std::function<void(const QVariant&)> apply)
{
    // Copiers run in the order they are registered, and one field may feed several boxes.
    m_copiers.push_back({field, std::move(apply)});
    return *this;
}

RecordForm& RecordForm::showNullAsEmpty(bool on)
{
    m_nullAsEmpty = on;
    return *this;
}

RecordForm& RecordForm::editControls(const QList<QWidget*>& controls)
{
    for (QWidget* w : controls)
        m_editControls << w;
    return *this;
}

RecordForm& RecordForm::write(const QString& field, QWidget* box)
{
    // Only text-entry boxes get the control-character filter; a list box is written as it is.
    if (qobject_cast<QLineEdit*>(box) || qobject_cast<QTextEdit*>(box) || qobject_cast<QPlainTextEdit*>(box))
        refuseControlCharacters(box);
    // An empty value function means writeBack reads the box's own text.
    return write(field, std::function<QVariant()>{}, box);
}

RecordForm& RecordForm::write(const QString& field, std::function<QVariant()> value, QWidget* box)
{
    // With a value function the box only names the field in a refusal message and receives the
    // focus; it may be null.
    m_writers.push_back({field, std::move(value), box});
    return *this;
}

RecordForm& RecordForm::trimOnWrite(bool on)
{
    m_trim = on;
    return *this;
}

RecordForm& RecordForm::notSavedMessage(const QString& text)
{
    m_notSaved = text;
    return *this;
}

RecordForm& RecordForm::oneSaveFailure(const QString& text, QWidget* focus)
{
    // Once set, every refusal shows this one notice instead, and the focus goes to this box (none
    // when it is null).
    m_oneFailure = text;
    m_oneFailureFocus = focus;
    return *this;
}

bool RecordForm::refuse(const QString& text, QWidget* box)
{
    // Always returns false, so callers can return its result directly.
    if (!m_oneFailure.isEmpty()) {
        notice(m_oneFailure);
        box = m_oneFailureFocus;
    } else {
        msgBox(text, MsgButtons::Ok, MsgIcon::Stop, kTitleNotice);
    }
    if (box)
        box->setFocus();
    return false;
}

// The caption comes from the first label in the window whose buddy is the box. Example:
// "客户名称(&N)：" becomes "客户名称(N)". Without such a label the accessible name is used, then the object
// name.
QString RecordForm::boxCaption(const QWidget* box)
{
    if (!box)
        return QString();
    for (const QLabel* label : box->window()->findChildren<QLabel*>()) {
        if (label->buddy() != box)
            continue;
        QString caption = label->text();
        // A doubled ampersand is parked as a placeholder so that removing mnemonic markers keeps
        // it; "A&&B" ends as "A&B".
        caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        caption.remove(u'&');
        caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        caption = caption.trimmed();
        while (caption.endsWith(u':') || caption.endsWith(u'：'))
            caption.chop(1);
        return caption.trimmed();
    }
    if (!box->accessibleName().isEmpty())
        return box->accessibleName();
    return box->objectName();
}

bool RecordForm::writeBack()
{
    if (!m_control)
        return false;
    RecordSet* rs = m_control->recordset();
    // The entry's row was deleted, so nothing is stored; the target is reset and success is
    // reported so the window can close the entry.
    if (m_state.target == EntryState::Target::Gone) {
        m_state.target = EntryState::Target::Shown;
        return true;
    }
    // A find or delete dropped the row begun by Add, so a new one is begun and announced before
    // anything is written.
    if (m_state.target == EntryState::Target::NewRow && !rs->isNewRow()) {
        if (!rs->addNew())
            return refuse(m_notSaved, nullptr);
        emit newRowBegun();
    }
    if (!rs->hasCurrent())
        return refuse(m_notSaved, nullptr);
    for (const Writer& writer : m_writers) {
        QVariant value;
        if (writer.value) {
            value = writer.value();
        } else {
            QString text = boxText(writer.box);
            value = m_trim ? text.trimmed() : text;
        }
        const int column = rs->fieldIndex(writer.field);
        // An empty box empties the field; a text field keeps an empty text.
        if (value.typeId() == QMetaType::QString && value.toString().isEmpty() && column >= 0 &&
            rs->fieldType(column) != FieldType::Text && rs->fieldType(column) != FieldType::Memo)
            value = QVariant();
        if (rs->setValue(writer.field, value))
            continue;
        // One failed field discards every write of this save, so no half-written row is left
        // pending.
        discardWrites();
        const QString name = writer.box ? boxCaption(writer.box) : writer.field;
        return refuse(tr("“%1”中的内容“%2”不能保存,请检查后再试!").arg(name, value.toString()), writer.box);
    }
    if (!rs->update()) {
        discardWrites();
        return refuse(m_notSaved, nullptr);
    }
    // Only the target is reset here; the editing flag stays as it is until DisableEdit.
    m_state.target = EntryState::Target::Shown;
    return true;
}

void RecordForm::discardWrites()
{
    // Relies on m_control being set; writeBack checks it before calling this.
    RecordSet* rs = m_control->recordset();
    for (const Writer& writer : m_writers)
        rs->discardValue(rs->fieldIndex(writer.field));
}

RecordForm& RecordForm::guardClose(QWidget* window, std::function<void()> save)
{
    // Kept so that the rowDeleted handler can end an entry through the same Save.
    m_save = save;
    m_guard = new CloseGuard(
        window, [this] { return m_state.editing; }, std::move(save),
        [this] {
            // Nothing of the entry is kept: a row begun by Add goes, and so do writes not stored.
            if (m_control) {
                RecordSet* rs = m_control->recordset();
                // A pending Add or pending writes are cancelled; with nothing pending, the row is
                // left untouched.
                if (rs->hasPendingChange())
                    rs->cancelUpdate();
            }
            DisableEdit();
        });
    // Going to another row asks the same as closing, so an entry is never left behind unsaved.
    if (m_control)
        m_control->setLeaveGuard([guard = m_guard] { return !guard || guard->mayLeave(); });
    return *this;
}

bool RecordForm::mayLeaveEntry()
{
    return !m_guard || m_guard->mayLeave();
}

void RecordForm::ShowRecord()
{
    if (!m_control)
        return;
    RecordSet* rs = m_control->recordset();
    if (!rs->hasCurrent())
        return;
    // A row just begun has nothing of its own to show: the boxes keep what they showed, and the
    // window fills or clears them itself.
    const bool emptyForNull = m_nullAsEmpty && !rs->isNewRow();
    for (const Copier& copier : m_copiers) {
        const QVariant value = rs->value(copier.field);
        if (value.isValid() && !value.isNull())
            copier.apply(value);
        else if (emptyForNull && rs->fieldIndex(copier.field) >= 0)
            copier.apply(QVariant(QString()));
    }
}

void RecordForm::EnableEdit()
{
    m_state.editing = true;
    // An entry started after a deletion writes into the row now shown.
    if (m_state.target == EntryState::Target::Gone)
        m_state.target = EntryState::Target::Shown;
    for (const auto& w : m_editControls)
        if (w)
            w->setEnabled(true);
}

void RecordForm::DisableEdit()
{
    // Resets the whole state to a default EntryState, ending the entry and any pending target.
    m_state = EntryState{};
    for (const auto& w : m_editControls)
        if (w)
            w->setEnabled(false);
}

void RecordForm::followMoves(std::function<void()> after)
{
    // Qt runs slots in the order they were connected, so the constructor's moveComplete handler
    // has already updated the target. The boxes are filled only when a row is shown, and the after
    // callback runs on every move.
    connect(m_control, &DataControl::moveComplete, this, [this, after] {
        if (showRecordPosition(m_control))
            ShowRecord();
        if (after)
            after();
    });
}
