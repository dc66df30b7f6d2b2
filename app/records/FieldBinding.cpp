#include "FieldBinding.h"

#include "DataControl.h"
#include "DateText.h"
#include "KeyFilter.h"
#include "RecordSet.h"
#include "VbFormat.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

FieldBinding::FieldBinding(DataControl* control, QLineEdit* box, const QString& field, const QString& format)
    : QObject(box), m_control(control), m_box(box), m_field(field), m_format(format)
{
    refuseControlCharacters(box);
    connect(control, &DataControl::moveComplete, this, &FieldBinding::show);
    connect(box, &QLineEdit::textEdited, this, &FieldBinding::write);
    connectRowChanges();
    show();
}

FieldBinding::FieldBinding(DataControl* control, QComboBox* box, const QString& field)
    : QObject(box), m_control(control), m_box(box), m_field(field)
{
    connect(control, &DataControl::moveComplete, this, &FieldBinding::show);
    connect(box, &QComboBox::currentTextChanged, this, &FieldBinding::write);
    connectRowChanges();
    show();
}

FieldBinding::FieldBinding(DataControl* control, QPlainTextEdit* box, const QString& field)
    : QObject(box), m_control(control), m_box(box), m_field(field)
{
    refuseControlCharacters(box);
    connect(control, &DataControl::moveComplete, this, &FieldBinding::show);
    connect(box, &QPlainTextEdit::textChanged, this, [this, box] { write(box->toPlainText()); });
    connectRowChanges();
    show();
}

void FieldBinding::connectRowChanges()
{
    // A delete or a dropped new row leaves no row current without a move.
    connect(m_control, &DataControl::rowDeleted, this, &FieldBinding::applyReadOnly);
    RecordSet* rs = m_control->recordset();
    connect(rs, &RecordSet::rowsRemoved, this, &FieldBinding::applyReadOnly);
    connect(rs, &RecordSet::rowsInserted, this, &FieldBinding::applyReadOnly);
}

void FieldBinding::show()
{
    if (!m_control || !m_box)
        return;
    RecordSet* rs = m_control->recordset();
    const QString text = rs->hasCurrent() ? vbFormat(rs->value(m_field), m_format) : QString();
    m_showing = true;
    m_edited = false;
    markRefused(false);
    if (auto* line = qobject_cast<QLineEdit*>(m_box)) {
        line->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(m_box)) {
        if (text.isEmpty() || (!combo->isEditable() && combo->findText(text) < 0))
            combo->setCurrentIndex(-1);
        if (combo->isEditable() || !text.isEmpty())
            combo->setCurrentText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_box))
        plain->setPlainText(text);
    m_showing = false;
    applyReadOnly();
}

void FieldBinding::write(const QString& text)
{
    if (m_showing || !m_control)
        return;
    RecordSet* rs = m_control->recordset();
    if (!rs->hasCurrent()) {
        // A list chosen from with no row to take the choice shows the empty field again.
        if (qobject_cast<QComboBox*>(m_box))
            show();
        return;
    }
    m_edited = true;
    // An emptied box empties the field. A text the field cannot take (a date typed half-way, a
    // letter in a number) leaves the stored value standing, not the last prefix that happened to
    // convert, and the box shows that its text is not taken.
    // A box that shows a two-digit year takes one.
    const bool shortYear = m_format.contains(QLatin1String("yy")) && !m_format.contains(QLatin1String("yyyy"));
    const bool taken = text.isEmpty() ? rs->setValue(m_field, QVariant())
                       : shortYear    ? rs->setValue(m_field, withFullYear(text))
                                      : rs->setValue(m_field, text);
    if (!taken) {
        const int column = rs->fieldIndex(m_field);
        rs->discardValue(column);
    }
    markRefused(!taken);
}

QString FieldBinding::text() const
{
    if (auto* line = qobject_cast<QLineEdit*>(m_box))
        return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(m_box))
        return combo->currentText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_box))
        return plain->toPlainText();
    return QString();
}

void FieldBinding::setText(const QString& text)
{
    // With no row to go into, nothing is put into the box.
    if (!hasRow())
        return;
    if (auto* line = qobject_cast<QLineEdit*>(m_box)) {
        line->setText(text);
        write(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(m_box)) {
        combo->setCurrentText(text); // a combo box writes every change of its text
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_box)) {
        plain->setPlainText(text);
    }
}

bool FieldBinding::isRefused() const
{
    return m_box && m_box->property("refused").toBool();
}

void FieldBinding::markRefused(bool refused)
{
    if (!m_box || m_box->property("refused").toBool() == refused)
        return;
    m_box->setProperty("refused", refused);
    m_box->setStyleSheet(refused ? QStringLiteral("border: 1px solid #d03030;") : QString());
    m_box->setToolTip(
        refused ? QCoreApplication::translate("FieldBinding", "此处的内容不符合该栏的格式，改正前本记录不能保存。")
                : QString());
}

void FieldBinding::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    applyReadOnly();
}

bool FieldBinding::hasRow() const
{
    return m_control && m_control->recordset()->hasCurrent();
}

void FieldBinding::applyReadOnly()
{
    const bool readOnly = m_readOnly || !hasRow();
    if (auto* line = qobject_cast<QLineEdit*>(m_box))
        line->setReadOnly(readOnly);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_box))
        plain->setReadOnly(readOnly);
    else if (auto* combo = qobject_cast<QComboBox*>(m_box); combo && combo->lineEdit())
        combo->lineEdit()->setReadOnly(readOnly);
}
