#pragma once

#include <QDialog>

class FileListFilter;
class FolderListing;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QTreeView;

// A small file browser: the mounted volumes, the folders, the files of one folder filtered by a
// name pattern and by attribute, and the size, attributes and time of the file clicked. It
// changes nothing on disk.
class frmFile : public QDialog {
    Q_OBJECT
public:
    explicit frmFile(QWidget* parent = nullptr);

    // The folder whose files are listed.
    QString folder() const;
    // Lists the files of `path` and shows it in the folder tree.
    void setFolder(const QString& path);

    void drvFile_Change(int index);
    void cmdFind_Click();
    void chkType_Click(int index);
    void filFile_Click(const QModelIndex& index);

    QString FilePathName;

private:
    // The drive list entry of the volume that holds `path`: the longest mount point before it.
    int driveOf(const QString& path) const;
    void dirFile_Change(const QModelIndex& index);

    QComboBox* drvFile;
    QTreeView* dirFile;
    QListView* filFile;
    QLineEdit* txtPat;
    QPushButton* cmdFind;
    QPushButton* cmdExit;
    QGroupBox* Frame1;
    QCheckBox* chkType[4];
    QGroupBox* Frame2;
    QLineEdit* txtSize;
    QLineEdit* txtProp;
    QLineEdit* txtDT;
    QFileSystemModel* m_folders;
    FolderListing* m_files;
    FileListFilter* m_list;
};
