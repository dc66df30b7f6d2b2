#pragma once

#include <QString>

// Backups nobody else can read: a file sealed with a passphrase. The key comes from the
// passphrase by Argon2id (its limits kept in the file's header); the contents are sealed by
// XChaCha20-Poly1305 in libsodium's secretstream, chunk by chunk, the header bound to the first
// chunk and the last one marked, so that a wrong passphrase, a changed byte and a file cut short
// are each refused before anything is written.
namespace BackupCrypto {

inline const QString kSuffix = QStringLiteral("qbk");

enum class Result {
    Ok,
    NotSealed,      // the file is no sealed backup
    WrongOrDamaged, // the passphrase is not the one it was sealed with, or a byte was changed
    CutShort,       // the file ends before its last chunk
    CannotRead,
    CannotWrite,
};

// Whether the file begins as a sealed backup does.
bool isSealed(const QString& path);
// Seals `plain` into `sealed` (a new file, readable by the user alone) and waits until the disk
// holds it.
Result seal(const QString& plain, const QString& sealed, const QString& passphrase);
// Opens `sealed` into `plain`; on any failure `plain` is removed. With an empty `plain` the file
// is only checked whole and unchanged.
Result open(const QString& sealed, const QString& plain, const QString& passphrase);

} // namespace BackupCrypto
