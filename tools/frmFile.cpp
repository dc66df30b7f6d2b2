/*
 * Browses the file system in a dialog: a combo of mounted volumes, a folder-only tree from
 * QFileSystemModel, and a list over a FileListFilter that wraps the FolderListing of one folder.
 * setFolder is the one place the listed folder changes; it then moves the tree and the drive combo
 * to match under signal blockers, so their change handlers do not call back into it. The name
 * pattern and the attribute check boxes act on the filter only. Clicking a file records
 * FilePathName and reads that entry again by its raw name to fill the size, attribute and time
 * boxes.
 */
#include "frmFile.h"

#include "ControlMakers.h"
#include "FileAttributes.h"
#include "FileListFilter.h"
#include "FolderListing.h"
#include "Messages.h"
#include "Named.h"
#include "Volumes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeView>
#include <dirent.h>

namespace {

// Makes the path absolute, then drops "." and ".." parts and redundant separators, e.g.
// "/home/u/../u/" becomes "/home/u", so paths can be compared as text in driveOf.
QString cleanFolder(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Whether the folder can be read at all: a medium missing from its drive or a mount point that
// does not answer fails here.
bool canList(const QString& folder)
{
    // QFile::encodeName gives the local file-name bytes that opendir expects.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    ::closedir(dir);
    return true;
}

} // namespace

frmFile::frmFile(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFile"));
    setWindowTitle(tr("文件浏览"));
    resize(720, 520);

    drvFile = named(new QComboBox(this), "drvFile");
    // The item shows the native root, followed by the volume name in brackets when there is one.
    // The item data holds the cleaned root that driveOf and drvFile_Change read back.
    for (const Volume& volume : volumes().mounted()) {
        const QString root = cleanFolder(volume.rootPath);
        const QString shown = volume.name.isEmpty() ? QDir::toNativeSeparators(root)
                                                    : tr("%1 [%2]").arg(QDir::toNativeSeparators(root), volume.name);
        drvFile->addItem(shown, root);
    }

    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // Rooting the model at the file system root lets index() find any folder later.
    m_folders->setRootPath(QDir::rootPath());
    dirFile = named(new QTreeView(this), "dirFile");
    dirFile->setModel(m_folders);
    dirFile->setHeaderHidden(true);
    // Only the name column stays; size, type and date are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        dirFile->hideColumn(column);

    // Every entry goes into the model, whatever bytes its name is made of; the filter decides
    // what the list shows, so that switching an attribute never reads the folder again.
    m_files = new FolderListing(this);
    m_list = new FileListFilter(m_files, this);
    connect(m_files, &FolderListing::unreadable, this, [this](const QString& folder) {
        msgBox(
            tr("文件夹“%1”无法读取(没有读取权限,或已不存在),其中的文件不能列出.").arg(QDir::toNativeSeparators(folder)),
            MsgButtons::Ok, MsgIcon::Exclamation, kTitleNotice);
    });
    filFile = named(new QListView(this), "filFile");
    filFile->setModel(m_list);
    filFile->setUniformItemSizes(true);
    filFile->setLayoutMode(QListView::Batched);
    filFile->setEditTriggers(QAbstractItemView::NoEditTriggers);

    txtPat = named(new QLineEdit(QStringLiteral("*.*"), this), "txtPat");
    cmdFind = namedButton(QStringLiteral("cmdFind"), tr("查找(&F)"), this);
    cmdExit = namedButton(QStringLiteral("cmdExit"), tr("关闭(&C)"), this);

    Frame1 = named(new QGroupBox(tr("显示类型"), this), "Frame1");
    auto* types = new QHBoxLayout(Frame1);
    const QString typeNames[] = {tr(" 系统"), tr(" 隐藏"), tr(" 只读"), tr(" 存档")};
    // chkType and typeNames each have four slots, so FileAttributes::kCount must not exceed four.
    for (int k = 0; k < FileAttributes::kCount; ++k) {
        chkType[k] = new QCheckBox(typeNames[k], Frame1);
        chkType[k]->setObjectName(QStringLiteral("chkType(%1)").arg(k));
        types->addWidget(chkType[k]);
        // clicked fires only on a user click, not on programmatic changes. k is captured by value,
        // so each box passes its own index.
        connect(chkType[k], &QCheckBox::clicked, this, [this, k] { chkType_Click(k); });
    }

    Frame2 = named(new QGroupBox(tr("文件信息"), this), "Frame2");
    txtSize = named(new QLineEdit(Frame2), "txtSize");
    txtProp = named(new QLineEdit(Frame2), "txtProp");
    txtDT = named(new QLineEdit(Frame2), "txtDT");
    auto* info = new QGridLayout(Frame2);
    int row = 0;
    // Each box is read-only and gets a buddy label in column 0 of its own row.
    for (auto [box, caption] : {std::pair{txtSize, tr("大小(单位:字节):")}, std::pair{txtProp, tr("属性:")},
                                std::pair{txtDT, tr("修改时间:")}}) {
        box->setReadOnly(true);
        info->addWidget(buddyLabel(QString(), caption, box, Frame2), row, 0);
        info->addWidget(box, row++, 1);
    }

    auto* layout = new QGridLayout(this);
    layout->addWidget(buddyLabel(QString(), tr("盘符："), drvFile, this), 0, 0);
    layout->addWidget(drvFile, 1, 0);
    layout->addWidget(buddyLabel(QString(), tr("目录："), dirFile, this), 2, 0);
    layout->addWidget(dirFile, 3, 0, 3, 1);
    layout->addWidget(buddyLabel(QString(), tr("查找类型："), txtPat, this), 0, 1);
    auto* find = new QHBoxLayout;
    find->addWidget(txtPat, 1);
    find->addWidget(cmdFind);
    layout->addLayout(find, 1, 1);
    layout->addWidget(buddyLabel(QString(), tr("文件："), filFile, this), 2, 1);
    layout->addWidget(filFile, 3, 1);
    layout->addWidget(Frame1, 4, 1);
    layout->addWidget(Frame2, 5, 1);
    layout->addWidget(cmdExit, 6, 1, Qt::AlignRight);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 3);
    layout->setRowStretch(3, 1);

    // activated fires only when the user picks an item, so setCurrentIndex calls made by setFolder
    // do not reach drvFile_Change.
    connect(drvFile, &QComboBox::activated, this, &frmFile::drvFile_Change);
    connect(dirFile->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { dirFile_Change(current); });
    connect(filFile->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { filFile_Click(current); });
    connect(cmdFind, &QPushButton::clicked, this, &frmFile::cmdFind_Click);
    connect(txtPat, &QLineEdit::returnPressed, this, &frmFile::cmdFind_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);

    // Starts in the user's home folder.
    setFolder(QDir::homePath());
}

QString frmFile::folder() const
{
    return m_files->folder();
}

int frmFile::driveOf(const QString& path) const
{
    // Roots "/" and "/media/usb" with path "/media/usb/docs": both hold, and the longer root wins
    // with length 10. "/media/usbkey" only matches "/", because a prefix must be followed by "/".
    // When no root holds, -1 is returned.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drvFile->count(); ++i) {
        const QString root = drvFile->itemData(i).toString();
        // The file system root holds every path.
        const bool holds = path == root || root == QDir::rootPath() || path.startsWith(root + QLatin1Char('/'));
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

void frmFile::setFolder(const QString& path)
{
    const QString clean = cleanFolder(path);
    m_files->setFolder(clean);
    // The index is invalid when the model cannot find the folder; the tree is then left as it is.
    const QModelIndex shown = m_folders->index(clean);
    if (shown.isValid() && dirFile->currentIndex() != shown) {
        // Without the blocker, currentChanged would reach dirFile_Change and call setFolder again.
        const QSignalBlocker quiet(dirFile->selectionModel());
        dirFile->setCurrentIndex(shown);
        dirFile->expand(shown);
        dirFile->scrollTo(shown);
    }
    const QSignalBlocker quiet(drvFile);
    // Returns -1 when no volume holds the folder, which leaves the combo with no current item.
    drvFile->setCurrentIndex(driveOf(clean));
}

void frmFile::drvFile_Change(int index)
{
    const QString root = drvFile->itemData(index).toString();
    // A root that cannot be opened is not listed. The combo goes back to the volume of the folder
    // that is still shown.
    if (!canList(root)) {
        msgBox(tr("存储设备未准备好,请插入磁盘或光盘."), MsgButtons::Ok, MsgIcon::Exclamation);
        const QSignalBlocker quiet(drvFile);
        drvFile->setCurrentIndex(driveOf(folder()));
        return;
    }
    setFolder(root);
}

void frmFile::dirFile_Change(const QModelIndex& index)
{
    // Only the user changes the folder here: the tree also moves its current row by itself when
    // folders beside it come and go.
    if (index.isValid() && dirFile->hasFocus())
        setFolder(m_folders->filePath(index));
}

void frmFile::cmdFind_Click()
{
    // The new pattern takes effect on the filter; the current folder is then handed to setFolder
    // again.
    m_list->setPattern(txtPat->text());
    setFolder(folder());
}

// The check box position is also the switch index in FileListFilter.
void frmFile::chkType_Click(int index)
{
    // The switch turns over whatever the box shows.
    m_list->invertSwitch(index);
}

void frmFile::filFile_Click(const QModelIndex& index)
{
    // The attribute box is emptied first, so an invalid index returns with it blank.
    txtProp->clear();
    if (!index.isValid())
        return;
    // The view's row is mapped through the filter to the row of the entry in FolderListing.
    const FolderEntry& listed = m_files->entry(m_list->mapToSource(index).row());
    FilePathName = QDir(folder()).filePath(listed.name);
    // Read again by its own name, which may be no UTF-8: the file may have changed since.
    const FolderEntry fresh = FolderListing::read(QFile::encodeName(folder()), listed.raw);
    txtSize->setText(QString::number(fresh.size));
    txtProp->setText(FileAttributes::text(fresh.attributes));
    // Shown as year-month-day and a 24-hour time to the second.
    txtDT->setText(fresh.modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}
