#include "formstate/SideFileGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <map>
#include <mutex>

#include "formstate/SaveNotices.h"
#include "platform/core/SystemError.h"
#include "platform/core/TextFile.h"

namespace formstate {

namespace {

// What the run last saw of one side file.
struct Seen {
    platform::FileStamp stamp;
    QByteArray digest;        // of the bytes read or written
    bool keepBackup = false;  // what the file holds is not what the run could write back
};

// Keyed by absolute path. The automatic save notes files on its worker thread, the restore
// and the close on the window's.
std::mutex& LedgerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<QString, Seen>& Ledger() {
    static std::map<QString, Seen> ledger;
    return ledger;
}

QString Key(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

QByteArray Digest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

bool Lookup(const QString& key, Seen* seen) {
    std::lock_guard<std::mutex> lock(LedgerMutex());
    const auto it = Ledger().find(key);
    if (it == Ledger().end()) return false;
    *seen = it->second;
    return true;
}

enum class Standing { Seen, Unseen, ChangedOutside };

// Whether the file as it stands now is what the run last saw of it.
Standing StandingOf(const QString& path) {
    Seen seen;
    if (!Lookup(Key(path), &seen)) return Standing::Unseen;
    if (seen.keepBackup) return Standing::Unseen;
    if (platform::StampOf(path) == seen.stamp) return Standing::Seen;
    // Touched, or replaced by the same bytes: only other bytes count as a change.
    const platform::FileBytes now = platform::ReadWholeFile(path);
    if (now.ok && Digest(now.bytes) == seen.digest) {
        std::lock_guard<std::mutex> lock(LedgerMutex());
        Ledger()[Key(path)].stamp = now.stamp;
        return Standing::Seen;
    }
    return Standing::ChangedOutside;
}

// True when the file's bytes are already `bytes`, or it holds nothing worth keeping.
bool NothingToLose(const QString& path, const QByteArray& bytes) {
    const platform::FileBytes old = platform::ReadWholeFile(path);
    if (!old.ok) return false;  // unreadable: keep it
    return old.bytes.isEmpty() || old.bytes == bytes;
}

}  // namespace

QString FreeBackupName(const QString& path) {
    QString backup = path + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(backup) || QFileInfo(backup).isSymLink(); ++n)
        backup = path + QStringLiteral(".bak") + QString::number(n);
    return backup;
}

void NoteSideFile(const QString& path, const platform::FileStamp& stamp, const QByteArray& bytes,
                  bool lossless) {
    Seen seen{stamp, Digest(bytes), !lossless};
    const QString key = Key(path);
    std::lock_guard<std::mutex> lock(LedgerMutex());
    Ledger()[key] = std::move(seen);
}

bool SideFileSeen(const QString& path) {
    Seen seen;
    return Lookup(Key(path), &seen);
}

void KeepBackupBeforeReplacing(const QString& path) {
    const QString key = Key(path);
    std::lock_guard<std::mutex> lock(LedgerMutex());
    const auto it = Ledger().find(key);
    if (it != Ledger().end()) it->second.keepBackup = true;
}

void KeepUnknownSideFile(const QString& path, const QByteArray& bytes,
                         const QString& fallbackFolder) {
    const QFileInfo info(path);
    if (!info.isFile()) return;
    const Standing standing = StandingOf(path);
    if (standing == Standing::Seen) return;
    if (NothingToLose(path, bytes)) return;
    QString backup = FreeBackupName(path);
    int error = 0;
    bool kept = platform::RenameDurably(path, backup, &error);
    const int besideError = error;
    // A folder that takes no new files (a prepared folder) cannot hold the backup: it is
    // copied into the fallback folder instead, and the file is then written in place.
    if (!kept && !fallbackFolder.isEmpty() && platform::MakeFolderDurably(fallbackFolder)) {
        backup = FreeBackupName(QDir(fallbackFolder).filePath(info.fileName()));
        kept = platform::CopyFileDurably(path, backup, &error);
    }
    if (!kept)
        throw platform::FileCreateError(
            path, QStringLiteral("Прежний файл не удалось сохранить как \"%1\": %2")
                      .arg(FreeBackupName(path), platform::SystemErrorText(besideError)));
    if (standing == Standing::ChangedOutside)
        PostSaveNotice(
            QStringLiteral("Файл \"%1\" изменила другая программа, пока окно было открыто. Его "
                           "версия сохранена как \"%2\", в файл записан список из окна.")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(backup)));
}

}  // namespace formstate
