#include "FieldBinding.h"

#include "DataControl.h"
#include "RecordSet.h"
#include "VbFormat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

FieldBinding::FieldBinding(DataControl* control, QLineEdit* box, const QString& field, const QString& format)
    : QObject(box), m_control(control), m_box(box), m_field(field), m_format(format)
{
    connect(control, &DataControl::moveComplete, this, &FieldBinding::show);
    connect(box, &QLineEdit::textEdited, this, &FieldBinding::write);
    show();
}

FieldBinding::FieldBinding(DataControl* control, QComboBox* box, const QString& field)
    : QObject(box), m_control(control), m_box(box), m_field(field)
{
    connect(control, &DataControl::moveComplete, this, &FieldBinding::show);
    connect(box, &QComboBox::currentTextChanged, this, &FieldBinding::write);
    show();
}

FieldBinding::FieldBinding(DataControl* control, QPlainTextEdit* box, const QString& field)
    : QObject(box), m_control(control), m_box(box), m_field(field)
{
    connect(control, &DataControl::moveComplete, this, &FieldBinding::show);
    connect(box, &QPlainTextEdit::textChanged, this, [this, box] { write(box->toPlainText()); });
    show();
}

void FieldBinding::show()
{
    if (!m_control || !m_box)
        return;
    RecordSet* rs = m_control->recordset();
    const QString text = rs->hasCurrent() ? vbFormat(rs->value(m_field), m_format) : QString();
    m_showing = true;
    if (auto* line = qobject_cast<QLineEdit*>(m_box))
        line->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(m_box))
        combo->setCurrentText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_box))
        plain->setPlainText(text);
    m_showing = false;
}

void FieldBinding::write(const QString& text)
{
    if (m_showing || !m_control)
        return;
    RecordSet* rs = m_control->recordset();
    if (rs->hasCurrent())
        rs->setValue(m_field, text); // a value the field refuses is left out of the row
}
