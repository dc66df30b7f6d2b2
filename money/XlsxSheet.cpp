/*
 * Reads the first worksheet of an .xlsx held in memory. libzip opens the bytes as an archive;
 * member pulls whole entries, sharedStrings turns the shared string table into a list indexed by
 * position, and firstSheetPath follows the workbook's first sheet id through its relationships
 * file. rows then streams the sheet XML, placing each cell's text at the column its reference
 * names and padding skipped rows and columns with empty texts. An archive that will not open, a
 * missing sheet or broken sheet XML gives nothing; a missing string table only gives an empty
 * list.
 */
#include "XlsxSheet.h"

#include <QXmlStreamReader>
#include <zip.h>

namespace {

// One member of the archive, whole; nothing when it is missing.
std::optional<QByteArray> member(zip_t* archive, const char* name)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size must be known and at most 256 MiB (256 << 20 bytes) before a buffer of that size is
    // allocated; otherwise the member counts as missing.
    if (zip_stat(archive, name, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || stat.size > (256u << 20))
        return std::nullopt;
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (!file)
        return std::nullopt;
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    zip_fclose(file);
    // A short read is discarded rather than returned with unfilled bytes.
    if (read != zip_int64_t(stat.size))
        return std::nullopt;
    return data;
}

QStringList sharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    QString current;
    bool inItem = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"si") {
            inItem = true;
            current.clear();
        } else if (reader.isStartElement() && reader.name() == u"t" && inItem) {
            current += reader.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (reader.isEndElement() && reader.name() == u"si") {
            strings << current;
            inItem = false;
        }
    }
    return strings;
}

// "C12" -> column 2 (from 0).
int columnOf(QStringView reference)
{
    int column = 0;
    for (const QChar c : reference) {
        if (c < u'A' || c > u'Z')
            break;
        // Letters are read in base 26 with A as 1: "AB7" gives 1*26+2 = 28, so column 27. Reading
        // stops at the first character that is not a capital letter, and a reference with no
        // letters gives -1.
        column = column * 26 + (c.unicode() - u'A' + 1);
    }
    return column - 1;
}

// The path of the first sheet, as the workbook's relations name it; sheet1.xml by default.
QString firstSheetPath(zip_t* archive)
{
    const auto workbook = member(archive, "xl/workbook.xml");
    const auto relations = member(archive, "xl/_rels/workbook.xml.rels");
    if (!workbook || !relations)
        return QStringLiteral("xl/worksheets/sheet1.xml");
    QString id;
    QXmlStreamReader sheets(*workbook);
    while (!sheets.atEnd() && id.isEmpty()) {
        sheets.readNext();
        // name() is the local name, so a prefixed id attribute matches; the loop ends at the first
        // sheet that has one.
        if (sheets.isStartElement() && sheets.name() == u"sheet")
            for (const QXmlStreamAttribute& a : sheets.attributes())
                if (a.name() == u"id")
                    id = a.value().toString();
    }
    QXmlStreamReader links(*relations);
    while (!links.atEnd()) {
        links.readNext();
        if (links.isStartElement() && links.name() == u"Relationship" &&
            links.attributes().value(QLatin1String("Id")) == id) {
            QString target = links.attributes().value(QLatin1String("Target")).toString();
            // "/xl/worksheets/sheet2.xml" loses its slash, and "worksheets/sheet2.xml" becomes
            // "xl/worksheets/sheet2.xml".
            if (target.startsWith(u'/'))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

} // namespace

bool XlsxSheet::isZip(const QByteArray& bytes)
{
    return bytes.startsWith("PK\x03\x04");
}

std::optional<QList<QStringList>> XlsxSheet::rows(const QByteArray& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // A freep of 0 leaves the bytes owned by the caller; they outlive the archive, which is closed
    // before this function returns.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source)
        return std::nullopt;
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        // The archive did not take the source, so it is freed here.
        zip_source_free(source);
        return std::nullopt;
    }
    const QStringList strings = sharedStrings(member(archive, "xl/sharedStrings.xml").value_or(QByteArray()));
    const auto sheet = member(archive, firstSheetPath(archive).toUtf8().constData());
    // Both members are already copied out, so the archive can be closed before parsing.
    zip_close(archive);
    if (!sheet)
        return std::nullopt;

    QList<QStringList> rows;
    QXmlStreamReader reader(*sheet);
    QStringList row;
    int rowNumber = 0;
    int column = 0;
    QString type;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == u"row") {
                row.clear();
                column = 0;
                // Rows left out are empty rows.
                const int number = reader.attributes().value(QLatin1String("r")).toInt();
                // Trace: after rows 1 and 2, rowNumber is 2; r="5" adds empty rows 3 and 4, and
                // row 5 is appended at its end tag. A row without r (number 0) follows the
                // previous one.
                while (number > 0 && rowNumber + 1 < number) {
                    rows << QStringList();
                    ++rowNumber;
                }
            } else if (reader.name() == u"c") {
                const QStringView reference = reader.attributes().value(QLatin1String("r"));
                if (!reference.isEmpty())
                    column = columnOf(reference);
                type = reader.attributes().value(QLatin1String("t")).toString();
            } else if (reader.name() == u"v" || (reader.name() == u"t" && type == u"inlineStr")) {
                const QString value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                while (row.size() <= column)
                    row << QString();
                // For type s the value is an index into the shared strings, and an index out of
                // range gives an empty text; other types keep the text as written.
                row[column] = type == u"s" ? strings.value(value.toInt()) : value;
            }
        } else if (reader.isEndElement()) {
            if (reader.name() == u"c")
                ++column;
            else if (reader.name() == u"row") {
                rows << row;
                ++rowNumber;
            }
        }
    }
    // A parse error discards the rows gathered so far.
    if (reader.hasError())
        return std::nullopt;
    return rows;
}
