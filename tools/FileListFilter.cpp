/*
 * A proxy over FolderListing rows. setPattern and invertSwitch both call invalidateFilter, so
 * filterAcceptsRow runs again for each row.
 */
#include "FileListFilter.h"

#include "FileAttributes.h"

#include "FolderListing.h"

FileListFilter::FileListFilter(FolderListing* files, QObject* parent)
    : QSortFilterProxyModel(parent), m_files(files), m_switches(FileAttributes::kStartSwitches)
{
    setSourceModel(files);
}

void FileListFilter::setPattern(const QString& pattern)
{
    m_patterns.clear();
    // Pieces are split on runs of ";" or whitespace, with empty pieces dropped.
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    for (const QString& piece : pattern.split(separators, Qt::SkipEmptyParts)) {
        // One "*.*" or "*" piece clears all patterns and stops, so "*.txt;*" matches every name.
        if (piece == QLatin1String("*.*") || piece == QLatin1String("*")) {
            m_patterns.clear();
            break;
        }
        m_patterns.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(piece),
                                             QRegularExpression::CaseInsensitiveOption));
    }
    invalidateFilter();
}

bool FileListFilter::matches(const QString& fileName) const
{
    if (m_patterns.isEmpty())
        return true;
    for (const QRegularExpression& pattern : m_patterns)
        if (pattern.match(fileName).hasMatch())
            return true;
    return false;
}

void FileListFilter::invertSwitch(int index)
{
    // XOR, so a second click on the same box restores the switch to how it was.
    m_switches ^= FileAttributes::bitOf(index);
    invalidateFilter();
}

bool FileListFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // The parent is ignored because the listing is flat: the source row indexes the entry
    // directly.
    const FolderEntry& entry = m_files->entry(sourceRow);
    return !entry.folder && matches(entry.name) && FileAttributes::shown(entry.attributes, m_switches);
}
