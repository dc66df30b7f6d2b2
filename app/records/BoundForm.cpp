/*
 * Ties boxes to fields of a data control's current row through a list of FieldBinding objects,
 * each with the label name that messages use. The constructor makes storeRow the control's leave
 * guard, so each row move first runs store(). store() reports the first refused box text, writes
 * nothing when the row has no pending change, and drops a new row holding only Add's proposed
 * texts. Otherwise it updates the row and, on failure, names the offending box when it can.
 * addNew() remembers the proposed texts so they do not count as typed.
 */
#include "BoundForm.h"

#include "ControlMakers.h"
#include "DataControl.h"
#include "FieldBinding.h"
#include "Messages.h"
#include "RecordSet.h"
#include "Schema.h"
#include "VbFormat.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

// What the user is told about a box whose text its field cannot take.
QString refusedText(const QString& name, const QString& text, FieldType type)
{
    QString why;
    switch (type) {
    case FieldType::Date:
        why = BoundForm::tr("“%1”栏中的“%2”不是正确的日期,请以'年-月-日'的格式输入,形如:2003-01-05.");
        break;
    case FieldType::DateTime:
        why = BoundForm::tr("“%1”栏中的“%2”不是正确的时间,请按时间格式输入,形如:1998-02-08 12:08:28.");
        break;
    case FieldType::Time:
        why = BoundForm::tr("“%1”栏中的“%2”不是正确的时间,请按时间格式输入,形如:16:02:08.");
        break;
    case FieldType::Integer:
    case FieldType::Number:
    case FieldType::Currency:
        why = BoundForm::tr("“%1”栏中的“%2”不是正确的数字,请改正.");
        break;
    default:
        why = BoundForm::tr("“%1”栏中的“%2”不能存入,请改正.");
        break;
    }
    // The wording depends on the field type. Both placeholders take the box's label and its text,
    // and a second line says the record was not saved.
    return why.arg(name, text) + kLineBreak + BoundForm::tr("本记录尚未保存.");
}

QString plainName(QString name)
{
    name = name.trimmed();
    // Both plain and full-width colons are chopped, repeatedly, after one trim. "开户日期：" becomes
    // "开户日期", and " Name : " becomes "Name " with the inner blank kept.
    while (name.endsWith(u':') || name.endsWith(u'：'))
        name.chop(1);
    return name;
}

} // namespace

BoundForm::BoundForm(DataControl* control, QObject* parent) : QObject(parent), m_control(control)
{
    control->setLeaveGuard([this] { return storeRow(); });
}

BoundForm& BoundForm::bind(const QString& field, QLineEdit* box, const QString& name, const BoxRule& rule)
{
    if (rule.maxLength > 0)
        box->setMaxLength(rule.maxLength);
    // A box that shows a date or a time is as wide as the widest one its format writes.
    static const QRegularExpression dateOrTime(QStringLiteral("[yMdhn]"));
    // Any of these pattern letters marks a date or time format. Every part of the sample has two
    // digits, so unpadded formats still give their widest text.
    if (rule.format.contains(dateOrTime))
        fitWidthTo(box, vbFormat(QDateTime(QDate(2000, 10, 28), QTime(20, 58, 58)), rule.format));
    if (rule.keys)
        installKeyFilter(box, *rule.keys, rule.refocus);
    return add(new FieldBinding(m_control, box, field, rule.format), name);
}

BoundForm& BoundForm::bind(const QString& field, QPlainTextEdit* box, const QString& name)
{
    return add(new FieldBinding(m_control, box, field), name);
}

BoundForm& BoundForm::bind(const QString& field, QComboBox* box, const QString& name)
{
    return add(new FieldBinding(m_control, box, field), name);
}

BoundForm& BoundForm::add(FieldBinding* binding, const QString& name)
{
    // The stored name is the trimmed, colon-free form used in every message.
    m_bound.append({binding, plainName(name)});
    return *this;
}

bool BoundForm::storeRow()
{
    return store(false);
}

bool BoundForm::save()
{
    // Unlike storeRow, this keeps a new row even if nothing was typed. All boxes are then
    // refreshed from the stored row.
    if (!store(true))
        return false;
    for (const Bound& bound : std::as_const(m_bound))
        bound.binding->show();
    return true;
}

bool BoundForm::store(bool keepEmptyNewRow)
{
    // If the control is gone there is nothing to store, and the move may go on.
    if (!m_control)
        return true;
    RecordSet* rs = m_control->recordset();
    if (!rs->hasCurrent())
        return true;
    for (const Bound& bound : std::as_const(m_bound)) {
        // A refused text blocks storing before any pending check, and only the first such box is
        // reported.
        if (bound.binding->isRefused()) {
            reportRefused(bound);
            return false;
        }
    }
    if (!rs->hasPendingChange())
        return true;
    if (rs->isNewRow() && !keepEmptyNewRow) {
        bool empty = true;
        // The scan stops at the first column that is neither null nor equal to Add's proposed
        // text. For example, a new row with a proposed "2003-01-05" still untouched and every
        // other field null counts as empty and is cancelled.
        for (int column = 0; column < rs->fieldCount() && empty; ++column) {
            const QVariant value = rs->value(column);
            const auto proposed = m_proposed.constFind(rs->fieldName(column).toLower());
            // Field names are compared lower-cased, the same way addNew keys m_proposed.
            empty = value.isNull() || (proposed != m_proposed.cend() && value.toString() == *proposed);
        }
        if (empty) {
            // Nothing typed (a proposed text is not): the move drops the row.
            rs->cancelUpdate();
            return true;
        }
    }
    if (rs->update())
        return true;
    reportNotStored(rs->lastFailure());
    return false;
}

bool BoundForm::addNew(const QList<std::pair<QWidget*, QString>>& proposed)
{
    // A failure here leaves the user on the row shown, with its message already given.
    if (!storeRow())
        return false;
    if (!m_control->recordset()->addNew())
        return false;
    // Proposed texts are replaced on each Add. Texts for widgets that are not bound are ignored.
    m_proposed.clear();
    for (const auto& [box, text] : proposed) {
        if (FieldBinding* b = binding(box)) {
            b->setText(text);
            m_proposed.insert(b->field().toLower(), text);
        }
    }
    if (!m_bound.isEmpty() && m_bound.first().binding->box())
        m_bound.first().binding->box()->setFocus();
    return true;
}

bool BoundForm::hasUnstoredEntry() const
{
    for (const Bound& bound : m_bound)
        if (bound.binding->isRefused())
            return true;
    // A refused box counts even without a pending change. With no control, only refused boxes
    // count.
    return m_control && m_control->recordset()->hasPendingChange();
}

void BoundForm::discard()
{
    if (!m_control)
        return;
    // Dropping the changes comes first, so the boxes then reload the row as stored.
    m_control->recordset()->cancelUpdate();
    for (const Bound& bound : std::as_const(m_bound))
        bound.binding->show();
}

void BoundForm::setText(QWidget* box, const QString& text)
{
    if (FieldBinding* b = binding(box))
        b->setText(text);
}

FieldBinding* BoundForm::binding(const QString& field) const
{
    for (const Bound& bound : m_bound)
        if (bound.binding->field().compare(field, Qt::CaseInsensitive) == 0)
            return bound.binding;
    return nullptr;
}

FieldBinding* BoundForm::binding(const QWidget* box) const
{
    for (const Bound& bound : m_bound)
        if (bound.binding->box() == box)
            return bound.binding;
    return nullptr;
}

QList<FieldBinding*> BoundForm::bindings() const
{
    QList<FieldBinding*> all;
    for (const Bound& bound : m_bound)
        all << bound.binding;
    return all;
}

QString BoundForm::nameOf(const FieldBinding* binding) const
{
    for (const Bound& bound : m_bound)
        if (bound.binding == binding)
            return bound.name;
    return QString();
}

void BoundForm::reportRefused(const Bound& bound)
{
    RecordSet* rs = m_control->recordset();
    const FieldType type = rs->fieldType(rs->fieldIndex(bound.binding->field()));
    notice(refusedText(bound.name, bound.binding->text(), type));
    if (QWidget* box = bound.binding->box())
        box->setFocus();
}

void BoundForm::reportNotStored(const DbFailure& failure)
{
    // A duplicate or a missing value names its field: the user is told which box that is.
    const bool perBox = failure.kind == DbFailure::Kind::Duplicate || failure.kind == DbFailure::Kind::Required;
    for (const Bound& bound : std::as_const(m_bound)) {
        // Only a Duplicate or Required failure whose column matches a bound field is reported per
        // box. Any other failure gets the general not-saved text.
        if (!perBox || bound.binding->field().compare(failure.column, Qt::CaseInsensitive) != 0)
            continue;
        const QString text = failure.kind == DbFailure::Kind::Duplicate
                                 ? tr("“%1”栏中的“%2”与别的记录重复,请改正.").arg(bound.name, bound.binding->text())
                                 : tr("“%1”栏不能为空,请输入.").arg(bound.name);
        notice(text + kLineBreak + tr("本记录尚未保存."));
        if (QWidget* box = bound.binding->box())
            box->setFocus();
        return;
    }
    notice(kNotSavedText);
}

DataControl* BoundForm::control() const
{
    return m_control;
}
