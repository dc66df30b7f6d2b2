/*
 * Lists a folder's entries into a list model without blocking the window. setFolder empties the
 * model, opens the folder and starts a reader thread that stats each entry by its raw name and
 * posts batches to the model's own thread, where take appends them as rows and emits complete
 * after the last one. A generation counter, raised on each setFolder, makes take drop batches of a
 * folder left since. stopReading sets the shared cancel flag and joins the thread.
 */
#include "FolderListing.h"

#include "FileAttributes.h"

#include <QApplication>
#include <QFile>
#include <QStringDecoder>
#include <QStyle>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Rows are handed to the window this many at a time.
constexpr int kBatch = 512;

// A new decoder for each name keeps a byte sequence cut short in one name from running into the
// next.
QString shownName(const QByteArray& raw)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    return utf8.decode(raw);
}

} // namespace

FolderListing::FolderListing(QObject* parent) : QAbstractListModel(parent) {}

FolderListing::~FolderListing()
{
    stopReading();
}

void FolderListing::stopReading()
{
    if (m_cancel)
        m_cancel->store(true);
    if (m_reader.joinable())
        m_reader.join();
}

FolderEntry FolderListing::read(const QByteArray& folder, const QByteArray& raw)
{
    FolderEntry entry;
    entry.raw = raw;
    entry.name = shownName(raw);
    // The same join as rawPath: folder "/" with "etc" gives "/etc", and "/home" with "a" gives
    // "/home/a".
    const QByteArray path = folder.endsWith('/') ? folder + raw : folder + '/' + raw;
    struct stat info {};
    // stat follows links, so a link to a folder lists as a folder. When stat fails, folder, size
    // and time keep their defaults, while the hidden and read-only bits are still set.
    if (::stat(path.constData(), &info) == 0) {
        entry.folder = S_ISDIR(info.st_mode);
        entry.size = info.st_size;
        entry.modified = QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec);
    }
    if (raw.startsWith('.'))
        entry.attributes |= FileAttributes::Hidden;
    if (::access(path.constData(), W_OK) != 0)
        entry.attributes |= FileAttributes::ReadOnly;
    return entry;
}

void FolderListing::setFolder(const QString& folder)
{
    // The old reader must be joined first, because assigning to a still-joinable std::thread
    // terminates the program.
    stopReading();
    beginResetModel();
    m_entries.clear();
    m_folder = folder;
    endResetModel();

    // Raised even when the folder cannot be opened, so batches still queued from the folder before
    // are dropped.
    const quint64 generation = ++m_generation;
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir) {
        emit unreadable(folder);
        return;
    }
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    // The thread closes dir itself. read is static and touches no member, so only the queued calls
    // use this.
    m_reader = std::thread([this, dir, path, generation, cancel] {
        QVector<FolderEntry> batch;
        while (!cancel->load()) {
            const dirent* item = ::readdir(dir);
            if (!item)
                break;
            const QByteArray raw(item->d_name);
            if (raw == "." || raw == "..")
                continue;
            batch.append(read(path, raw));
            if (batch.size() >= kBatch) {
                QMetaObject::invokeMethod(
                    this, [this, generation, batch] { take(generation, batch, false); }, Qt::QueuedConnection);
                batch.clear();
            }
        }
        ::closedir(dir);
        // After a cancel, neither the last partial batch nor complete is posted.
        if (!cancel->load())
            QMetaObject::invokeMethod(
                this, [this, generation, batch] { take(generation, batch, true); }, Qt::QueuedConnection);
    });
}

void FolderListing::take(quint64 generation, const QVector<FolderEntry>& batch, bool last)
{
    // A batch of a folder left since is dropped.
    if (generation != m_generation)
        return;
    if (!batch.isEmpty()) {
        const int first = int(m_entries.size());
        // Rows go after the current ones: with 512 rows in, a batch of 512 becomes rows 512 to
        // 1023.
        beginInsertRows({}, first, first + int(batch.size()) - 1);
        m_entries += batch;
        endInsertRows();
    }
    // The last batch may be empty, for an empty folder or a count that is a multiple of kBatch;
    // then only complete is emitted.
    if (last)
        emit complete();
}

QByteArray FolderListing::rawPath(int row) const
{
    const QByteArray folder = QFile::encodeName(m_folder);
    const QByteArray& raw = m_entries.at(row).raw;
    return folder.endsWith('/') ? folder + raw : folder + '/' + raw;
}

int FolderListing::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant FolderListing::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const FolderEntry& entry = m_entries.at(index.row());
    if (role == Qt::DisplayRole)
        return entry.name;
    if (role == Qt::DecorationRole)
        return QApplication::style()->standardIcon(entry.folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    return {};
}
