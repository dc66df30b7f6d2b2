#include "RecordForm.h"

#include "DataControl.h"
#include "RecordCommands.h"
#include "RecordSet.h"
#include "VbFormat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

RecordForm::RecordForm(DataControl* control, QObject* parent) : QObject(parent), m_control(control)
{
}

RecordForm& RecordForm::show(const QString& field, QLineEdit* box, const QString& format)
{
    return show(field, [box, format](const QVariant& v) { box->setText(vbFormat(v, format)); });
}

RecordForm& RecordForm::show(const QString& field, QComboBox* box, Unlisted unlisted)
{
    return show(field, [box, unlisted](const QVariant& v) {
        const QString text = plainText(v);
        if (text.trimmed().isEmpty()) {
            box->setCurrentIndex(-1);
            if (box->isEditable())
                box->setEditText(QString());
            return;
        }
        const int item = box->findText(text);
        if (item >= 0)
            box->setCurrentIndex(item);
        else if (box->isEditable())
            box->setEditText(text);
        else if (unlisted == Unlisted::ShowEmpty)
            box->setCurrentIndex(-1);
    });
}

RecordForm& RecordForm::show(const QString& field, QPlainTextEdit* box)
{
    return show(field, [box](const QVariant& v) { box->setPlainText(plainText(v)); });
}

RecordForm& RecordForm::show(const QString& field, QTextEdit* box)
{
    return show(field, [box](const QVariant& v) { box->setPlainText(plainText(v)); });
}

RecordForm& RecordForm::show(const QString& field, std::function<void(const QVariant&)> apply)
{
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
    for (const auto& w : m_editControls)
        if (w)
            w->setEnabled(true);
}

void RecordForm::DisableEdit()
{
    for (const auto& w : m_editControls)
        if (w)
            w->setEnabled(false);
}

void RecordForm::followMoves(std::function<void()> after)
{
    connect(m_control, &DataControl::moveComplete, this, [this, after] {
        if (showRecordPosition(m_control))
            ShowRecord();
        if (after)
            after();
    });
}
