/*
 * Looks up field entries by caption. Every accessor goes through find, a linear scan that returns
 * a pointer into m_fields; the pointer is used at once and never kept.
 */
#include "FieldList.h"

QStringList FieldList::captions() const
{
    QStringList list;
    for (const DictionaryEntry& entry : m_fields)
        list << entry.caption;
    return list;
}

const DictionaryEntry* FieldList::find(const QString& caption) const
{
    // Only the argument is trimmed here. The stored captions are compared as they are, and
    // DataDictionary::entries has already trimmed them.
    const QString wanted = caption.trimmed();
    for (const DictionaryEntry& entry : m_fields)
        if (entry.caption == wanted)
            return &entry;
    return nullptr;
}

QString FieldList::enName(const QString& caption) const
{
    const DictionaryEntry* entry = find(caption);
    return entry ? entry->name : QString();
}

QString FieldList::fieldName(const QString& caption) const
{
    // Example: the caption of "Diary.Date" gives "Date". An unknown caption gives an empty name,
    // and splitName of that is empty too.
    return DataDictionary::splitName(enName(caption), true);
}

QString FieldList::fieldType(const QString& caption) const
{
    const DictionaryEntry* entry = find(caption);
    return entry ? entry->type : QString();
}

int FieldList::fieldWidth(const QString& caption) const
{
    const DictionaryEntry* entry = find(caption);
    return entry ? entry->width : 0;
}
