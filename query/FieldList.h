#pragma once

#include "DataDictionary.h"

#include <QStringList>
#include <QVector>

// The field rows of one table, looked up by caption: the first row whose caption, trimmed, is the
// given caption trimmed. A caption not in the list gives an empty name and type and width 0.
class FieldList {
public:
    FieldList() = default;
    explicit FieldList(QVector<DictionaryEntry> fields) : m_fields(std::move(fields)) {}

    const QVector<DictionaryEntry>& entries() const { return m_fields; }
    QStringList captions() const;

    // Table.Field of the caption.
    QString enName(const QString& caption) const;
    // The field's name alone.
    QString fieldName(const QString& caption) const;
    QString fieldType(const QString& caption) const;
    int fieldWidth(const QString& caption) const;

private:
    const DictionaryEntry* find(const QString& caption) const;

    QVector<DictionaryEntry> m_fields;
};
