#pragma once

#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QVector>

class FolderListing;

// The file list of the file browser: the files of the folder listed that match the name pattern
// and the attribute switches; folders are left out.
class FileListFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit FileListFilter(FolderListing* files, QObject* parent = nullptr);

    // Names separated by ";" or blanks, with * and ? ("*.txt;*.doc"); "*.*" matches every name,
    // as does an empty pattern. Case does not matter.
    void setPattern(const QString& pattern);
    bool matches(const QString& fileName) const;

    int switches() const { return m_switches; }
    void invertSwitch(int index);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    FolderListing* m_files;
    QVector<QRegularExpression> m_patterns;
    int m_switches;
};
