#pragma once

#include "Schema.h"

#include <QString>
#include <QVariant>
#include <optional>

// Between the file's stored values and the values the windows work with.

// A table or column name in double quotes, for names put into statements.
QString quotedName(const QString& name);

// The field type a column's declared type stands for.
FieldType typeFromDeclaration(const QString& declared);
bool isNumericField(FieldType type);

// Converts a written value to a field's type; nothing when it does not convert.
std::optional<QVariant> convertForField(const QVariant& value, FieldType type);
