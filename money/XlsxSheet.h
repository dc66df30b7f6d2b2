#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

// The first sheet of an Excel workbook (.xlsx) as rows of cell texts, columns in place (a cell
// left empty is an empty text). The zip is read by libzip and its XML by Qt's stream reader.
namespace XlsxSheet {

// Whether the bytes are a zip archive, as every .xlsx is.
bool isZip(const QByteArray& bytes);
// The rows; nothing when the bytes are no workbook that can be read.
std::optional<QList<QStringList>> rows(const QByteArray& bytes);

} // namespace XlsxSheet
