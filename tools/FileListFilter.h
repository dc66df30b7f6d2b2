#pragma once

#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QVector>

class QFileSystemModel;

// The file list of the file browser: the files of one folder of a file-system model that match
// the name pattern and the attribute switches. Folders, and the rows of other folders, pass
// untouched so that the folder's own row can be reached.
class FileListFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit FileListFilter(QFileSystemModel* files, QObject* parent = nullptr);

    void setFolder(const QString& path);
    QString folder() const { return m_folder; }

    // Names separated by ";" or blanks, with * and ? ("*.txt;*.doc"); "*.*" matches every name,
    // as does an empty pattern. Case does not matter.
    void setPattern(const QString& pattern);
    bool matches(const QString& fileName) const;

    int switches() const { return m_switches; }
    void invertSwitch(int index);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QFileSystemModel* m_files;
    QString m_folder;
    QVector<QRegularExpression> m_patterns;
    int m_switches;
};
