#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <atomic>
#include <memory>
#include <thread>

// One entry of a folder as the system names it: the raw name (any bytes, valid UTF-8 or not), the
// name shown (bytes that are no UTF-8 shown as U+FFFD), and what the file browser shows of it.
struct FolderEntry {
    QByteArray raw;
    QString name;
    bool folder = false;
    qint64 size = 0;
    QDateTime modified;
    int attributes = 0; // FileAttributes bits
};

// The entries of one folder, every name among them, read in the background and coming in in
// batches, so that a folder of many thousands of files never blocks the window.
class FolderListing : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FolderListing(QObject* parent = nullptr);
    ~FolderListing() override;

    // Starts listing `folder`; the rows of the folder before go at once.
    void setFolder(const QString& folder);
    QString folder() const { return m_folder; }
    const FolderEntry& entry(int row) const { return m_entries.at(row); }
    // The entry's path as the system names it.
    QByteArray rawPath(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Reads one entry of `folder` by its raw name.
    static FolderEntry read(const QByteArray& folder, const QByteArray& raw);

signals:
    // The folder could not be read (no permission, gone): the list stays empty.
    void unreadable(const QString& folder);
    // Every entry of the folder is in.
    void complete();

private:
    void stopReading();
    void take(quint64 generation, const QVector<FolderEntry>& batch, bool last);

    QString m_folder;
    QVector<FolderEntry> m_entries;
    quint64 m_generation = 0;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::thread m_reader;
};
