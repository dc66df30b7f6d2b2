#include "EditingFlag.h"

#include "BoundForm.h"
#include "DataControl.h"
#include "FieldBinding.h"
#include "RecordSet.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

namespace {

void enable(QWidget* w, bool on)
{
    if (w)
        w->setEnabled(on);
}

// The next number after a text read as a number; whole numbers are written without decimals, so
// leading zeros go.
QString nextNumber(const QString& text, bool* ok)
{
    const double number = text.trimmed().toDouble(ok);
    if (!*ok || !std::isfinite(number))
        return QString();
    const double next = number + 1;
    if (next == std::floor(next) && std::abs(next) < 1e15)
        return QString::number(qint64(next));
    return QString::number(next, 'g', 15);
}

} // namespace

EditingFlag::EditingFlag(BoundForm* form, const EditButtons& buttons, QObject* parent)
    : QObject(parent), m_form(form), m_buttons(buttons)
{
    // Installed after the boxes' key filters, so it sees the keys first.
    for (FieldBinding* binding : form->bindings()) {
        if (QWidget* box = binding->box()) {
            m_boxes << box;
            box->installEventFilter(this);
        }
    }
    if (buttons.add)
        connect(buttons.add, &QPushButton::clicked, this, &EditingFlag::add);
    if (buttons.edit)
        connect(buttons.edit, &QPushButton::clicked, this, &EditingFlag::edit);
    if (buttons.save)
        connect(buttons.save, &QPushButton::clicked, this, &EditingFlag::save);
    // A move away from the row begun by Add has stored it (the grid and the arrows store the row
    // before they leave it): that Add is complete, as after a save.
    if (DataControl* control = form->control())
        connect(control, &DataControl::moveComplete, this, [this] {
            if (m_state == State::Adding && !m_form->control()->recordset()->isNewRow())
                enter(State::Viewing);
        });
    enter(State::Viewing);
}

EditingFlag& EditingFlag::inputLists(const QList<QWidget*>& lists)
{
    for (QWidget* list : lists)
        m_lists << list;
    enter(m_state);
    return *this;
}

EditingFlag& EditingFlag::carryOver(const QList<QWidget*>& boxes)
{
    for (QWidget* box : boxes)
        m_carry << box;
    return *this;
}

EditingFlag& EditingFlag::proposeNextNumber(QWidget* box)
{
    m_numberBox = box;
    return *this;
}

EditingFlag& EditingFlag::editStaysEnabled(bool on)
{
    m_editStays = on;
    enter(m_state);
    return *this;
}

void EditingFlag::remember()
{
    if (m_numberBox) {
        bool ok = false;
        const QString next = nextNumber(m_form->binding(m_numberBox)->text(), &ok);
        if (ok)
            m_nextNumber = next;
    }
    m_carried.clear();
    for (const auto& box : std::as_const(m_carry))
        m_carried << (box ? m_form->binding(box)->text() : QString());
}

void EditingFlag::add()
{
    // What the user typed into the row shown is stored first; if it cannot be, the window stays.
    if (!m_form->storeRow())
        return;
    remember();
    if (!m_form->addNew())
        return;
    if (m_numberBox)
        m_form->setText(m_numberBox, m_nextNumber);
    for (int i = 0; i < m_carry.size(); ++i)
        if (m_carry.at(i) && !m_carried.at(i).isEmpty())
            m_form->setText(m_carry.at(i), m_carried.at(i));
    enter(State::Adding);
}

void EditingFlag::edit()
{
    enter(State::Editing);
}

bool EditingFlag::save()
{
    if (!m_form->save())
        return false;
    enter(State::Viewing);
    return true;
}

void EditingFlag::discard()
{
    m_form->discard();
    enter(State::Viewing);
}

bool EditingFlag::hasUnsavedEntry() const
{
    return isEditing() && m_form->hasUnstoredEntry();
}

void EditingFlag::enter(State state)
{
    const bool changed = state != m_state;
    m_state = state;
    const bool editing = state != State::Viewing;
    for (FieldBinding* binding : m_form->bindings())
        if (m_boxes.contains(binding->box()))
            binding->setReadOnly(!editing);
    for (const auto& list : std::as_const(m_lists))
        enable(list, editing);
    const bool adding = state == State::Adding;
    enable(m_buttons.save, editing);
    enable(m_buttons.add, !adding);
    enable(m_buttons.remove, !adding);
    enable(m_buttons.close, !adding);
    enable(m_buttons.edit, state == State::Viewing || (state == State::Editing && m_editStays));
    if (changed)
        emit stateChanged(state);
}

bool EditingFlag::eventFilter(QObject* watched, QEvent* event)
{
    if (isEditing() || event->type() != QEvent::KeyPress)
        return false;
    // Outside edit mode every key that would type or delete is discarded, before any key filter
    // can speak; moving the cursor and leaving the box still work.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape ||
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return false;
    Q_UNUSED(watched);
    return !key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
}
