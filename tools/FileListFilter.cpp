#include "FileListFilter.h"

#include "FileAttributes.h"

#include <QFileSystemModel>

FileListFilter::FileListFilter(QFileSystemModel* files, QObject* parent)
    : QSortFilterProxyModel(parent), m_files(files), m_switches(FileAttributes::kStartSwitches)
{
    setSourceModel(files);
}

void FileListFilter::setFolder(const QString& path)
{
    m_folder = path;
    invalidateFilter();
}

void FileListFilter::setPattern(const QString& pattern)
{
    m_patterns.clear();
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    for (const QString& piece : pattern.split(separators, Qt::SkipEmptyParts)) {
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
    m_switches ^= FileAttributes::bitOf(index);
    invalidateFilter();
}

bool FileListFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_files->filePath(sourceParent) != m_folder)
        return true;
    const QModelIndex row = m_files->index(sourceRow, 0, sourceParent);
    if (m_files->isDir(row))
        return false;
    const QFileInfo info = m_files->fileInfo(row);
    return matches(info.fileName()) && FileAttributes::shown(FileAttributes::of(info), m_switches);
}
