/*
 * Seals and opens backup files with libsodium. A passphrase is stretched by Argon2id into a
 * secretstream key, and the file is written as a fixed header followed by length-prefixed
 * encrypted chunks. The header's parameter part (magic, algorithm, the two Argon2 limits in
 * little-endian, and the salt) is bound as additional data to the first chunk, so changing any of
 * it fails authentication. seal reads one chunk ahead to tag the last one FINAL. open refuses a
 * stream that ends before that tag or has bytes after it.
 */
#include "BackupCrypto.h"

#include "PrivateFile.h"

#include <QFile>
#include <QScopeGuard>
#include <QtEndian>
#include <sodium.h>
#include <unistd.h>

namespace {

// The eight bytes every sealed file starts with; isSealed and open compare only these.
constexpr char kMagic[8] = {'Q', 'B', 'K', 'S', 'E', 'A', 'L', '1'};
// Plain chunks are 64 KiB, so a sealed chunk never exceeds 65536 plus ABYTES, the bound open
// enforces.
constexpr qsizetype kChunk = 1 << 16;
// Magic, algorithm, operations limit, memory limit, salt: bound to the first chunk.
constexpr qsizetype kParameters = 8 + 1 + 8 + 8 + crypto_pwhash_SALTBYTES;
// The fixed offsets used by seal and open are: algorithm at 8, operations limit at 9, memory limit
// at 17, and salt at 25. The secretstream header follows at kParameters.
constexpr qsizetype kHeader = kParameters + crypto_secretstream_xchacha20poly1305_HEADERBYTES;

bool ready()
{
    // sodium_init runs once, through the function-local static. A failure is remembered, and both
    // seal and open then refuse before calling libsodium.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}

bool deriveKey(unsigned char* key, const QString& passphrase, const unsigned char* salt, unsigned long long ops,
               size_t memory)
{
    // The passphrase is hashed as UTF-8, so the same text gives the same key wherever the backup
    // is opened.
    const QByteArray secret = passphrase.toUtf8();
    return crypto_pwhash(key, crypto_secretstream_xchacha20poly1305_KEYBYTES, secret.constData(),
                         static_cast<unsigned long long>(secret.size()), salt, ops, memory,
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
}

} // namespace

bool BackupCrypto::isSealed(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(sizeof kMagic) == QByteArray(kMagic, sizeof kMagic);
}

BackupCrypto::Result BackupCrypto::seal(const QString& plain, const QString& sealed, const QString& passphrase)
{
    if (!ready())
        return Result::CannotWrite;
    QFile in(plain);
    QFile out(sealed);
    if (!in.open(QIODevice::ReadOnly))
        return Result::CannotRead;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate, PrivateFile::kMode))
        return Result::CannotWrite;

    QByteArray header(kHeader, Qt::Uninitialized);
    auto* bytes = reinterpret_cast<unsigned char*>(header.data());
    memcpy(bytes, kMagic, sizeof kMagic);
    bytes[8] = crypto_pwhash_ALG_ARGON2ID13;
    const quint64 ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const quint64 memory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    // The limits are stored with the file so open can re-derive the key at the same cost, even if
    // the interactive defaults change.
    qToLittleEndian(ops, bytes + 9);
    qToLittleEndian(memory, bytes + 17);
    unsigned char* salt = bytes + 25;
    // A fresh random salt for each backup gives each file its own key, even under the same
    // passphrase.
    randombytes_buf(salt, crypto_pwhash_SALTBYTES);
    unsigned char key[crypto_secretstream_xchacha20poly1305_KEYBYTES];
    // The derived key is wiped on every return path, failures included.
    auto wipe = qScopeGuard([&key] { sodium_memzero(key, sizeof key); });
    if (!deriveKey(key, passphrase, salt, ops, memory))
        return Result::CannotWrite;
    crypto_secretstream_xchacha20poly1305_state state;
    // init_push writes the secretstream header into the buffer at kParameters, so it must run
    // before the header is written out.
    crypto_secretstream_xchacha20poly1305_init_push(&state, bytes + kParameters, key);
    if (out.write(header) != header.size())
        return Result::CannotWrite;

    // A chunk is last when the read after it is empty. An empty input still gives one zero-byte
    // chunk tagged FINAL, and an input of exactly 65536 bytes gives one full FINAL chunk.
    QByteArray chunk = in.read(kChunk);
    bool first = true;
    QByteArray sealedChunk;
    for (;;) {
        const QByteArray next = in.read(kChunk);
        const bool last = next.isEmpty();
        sealedChunk.resize(chunk.size() + crypto_secretstream_xchacha20poly1305_ABYTES);
        unsigned long long length = 0;
        // Only the first chunk carries the header parameters as additional data; later chunks are
        // chained by the stream state.
        crypto_secretstream_xchacha20poly1305_push(&state, reinterpret_cast<unsigned char*>(sealedChunk.data()),
                                                   &length, reinterpret_cast<const unsigned char*>(chunk.constData()),
                                                   static_cast<unsigned long long>(chunk.size()),
                                                   first ? bytes : nullptr, first ? kParameters : 0,
                                                   last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0);
        first = false;
        uchar size[4];
        // Each sealed chunk is preceded by its length as four little-endian bytes.
        qToLittleEndian(quint32(length), size);
        if (out.write(reinterpret_cast<const char*>(size), 4) != 4 ||
            out.write(sealedChunk.constData(), qint64(length)) != qint64(length))
            return Result::CannotWrite;
        if (last)
            break;
        chunk = next;
    }
    // A failed read returns empty and so looks like the end of input; the error is checked here so
    // a truncated seal is not reported as Ok.
    if (in.error() != QFileDevice::NoError)
        return Result::CannotRead;
    // Ok only after fsync confirms the bytes are on disk.
    return out.flush() && ::fsync(out.handle()) == 0 ? Result::Ok : Result::CannotWrite;
}

BackupCrypto::Result BackupCrypto::open(const QString& sealed, const QString& plain, const QString& passphrase)
{
    if (!ready())
        return Result::CannotRead;
    QFile in(sealed);
    if (!in.open(QIODevice::ReadOnly))
        return Result::CannotRead;
    const QByteArray header = in.read(kHeader);
    // A file shorter than the magic, or with different leading bytes, is NotSealed. The right
    // magic with a short header is CutShort.
    if (header.size() < qsizetype(sizeof kMagic) || !header.startsWith(QByteArray(kMagic, sizeof kMagic)))
        return Result::NotSealed;
    if (header.size() < kHeader)
        return Result::CutShort;
    const auto* bytes = reinterpret_cast<const unsigned char*>(header.constData());
    const quint64 ops = qFromLittleEndian<quint64>(bytes + 9);
    const quint64 memory = qFromLittleEndian<quint64>(bytes + 17);
    // Limits far beyond what a backup is sealed with are no backup of ours.
    if (bytes[8] != crypto_pwhash_ALG_ARGON2ID13 || ops < crypto_pwhash_OPSLIMIT_MIN || ops > 64 ||
        memory < crypto_pwhash_MEMLIMIT_MIN || memory > (size_t(4) << 30))
        return Result::WrongOrDamaged;

    // Without a plain path the contents are only checked.
    QFile out(plain);
    const bool writing = !plain.isEmpty();
    if (writing && !out.open(QIODevice::WriteOnly | QIODevice::Truncate, PrivateFile::kMode))
        return Result::CannotWrite;
    // On every early return, the partly written plain file is closed and deleted. The guard is
    // dismissed only after the whole stream has verified and synced.
    auto removeOutput = qScopeGuard([&out, writing] {
        if (!writing)
            return;
        out.close();
        out.remove();
    });
    unsigned char key[crypto_secretstream_xchacha20poly1305_KEYBYTES];
    auto wipe = qScopeGuard([&key] { sodium_memzero(key, sizeof key); });
    // A wrong passphrase still derives a key; the mistake shows only when the first chunk fails to
    // authenticate.
    if (!deriveKey(key, passphrase, bytes + 25, ops, size_t(memory)))
        return Result::WrongOrDamaged;
    crypto_secretstream_xchacha20poly1305_state state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state, bytes + kParameters, key) != 0)
        return Result::WrongOrDamaged;

    bool first = true;
    QByteArray chunk;
    for (;;) {
        const QByteArray size = in.read(4);
        if (size.size() < 4)
            return Result::CutShort;
        const quint32 length = qFromLittleEndian<quint32>(size.constData());
        // The length must lie between ABYTES and one full chunk plus ABYTES, so a damaged length
        // field cannot force a huge read.
        if (length < crypto_secretstream_xchacha20poly1305_ABYTES ||
            length > kChunk + crypto_secretstream_xchacha20poly1305_ABYTES)
            return Result::WrongOrDamaged;
        const QByteArray sealedChunk = in.read(length);
        if (sealedChunk.size() < qsizetype(length))
            return Result::CutShort;
        chunk.resize(length);
        unsigned long long plainLength = 0;
        unsigned char tag = 0;
        // A wrong key, an altered byte, or changed header parameters all fail authentication here.
        if (crypto_secretstream_xchacha20poly1305_pull(&state, reinterpret_cast<unsigned char*>(chunk.data()),
                                                       &plainLength, &tag,
                                                       reinterpret_cast<const unsigned char*>(sealedChunk.constData()),
                                                       length, first ? bytes : nullptr, first ? kParameters : 0) != 0)
            return Result::WrongOrDamaged;
        first = false;
        if (writing && out.write(chunk.constData(), qint64(plainLength)) != qint64(plainLength))
            return Result::CannotWrite;
        // A file cut exactly at a chunk boundary before the FINAL chunk reaches the next four-byte
        // read and is reported CutShort.
        if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL)
            break;
    }
    // Bytes after the last chunk were added by someone.
    if (!in.atEnd())
        return Result::WrongOrDamaged;
    if (writing && (!out.flush() || ::fsync(out.handle()) != 0))
        return Result::CannotWrite;
    // Only a fully verified, synced output is kept.
    removeOutput.dismiss();
    return Result::Ok;
}
