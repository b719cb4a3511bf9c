#include "formstate/StoreFiles.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>
#include <set>

#include "formstate/SaveNotices.h"
#include "formstate/SettingsDir.h"
#include "platform/core/FileReplace.h"
#include "platform/core/InstanceLock.h"
#include "platform/core/SystemError.h"
#include "platform/core/TextFile.h"

namespace formstate {

namespace {

// Folders written in place without a word (found so at start-up), and folders whose
// change to writing in place the user has been told of. Saves run on the saver's thread
// and on the window's.
struct InPlaceFolders {
    std::mutex mutex;
    std::set<QString> expected;
    std::set<QString> told;
};

InPlaceFolders& Folders() {
    static InPlaceFolders folders;
    return folders;
}

QString FolderKey(const QString& folder) {
    return QDir::cleanPath(QDir(folder).absolutePath());
}

QString FolderOf(const QString& path) {
    return FolderKey(QFileInfo(path).absolutePath());
}

void ReplacedIn(const QString& folder) {
    InPlaceFolders& f = Folders();
    std::lock_guard<std::mutex> lock(f.mutex);
    f.told.erase(folder);
}

void WrittenInPlaceIn(const QString& folder, const QString& path) {
    {
        InPlaceFolders& f = Folders();
        std::lock_guard<std::mutex> lock(f.mutex);
        if (f.expected.count(folder)) return;
        // Once for the change, however many of the store's folders it touches.
        const bool toldAlready = !f.told.empty();
        f.told.insert(folder);
        if (toldAlready) return;
    }
    PostSaveNotice(QStringLiteral("Папка \"%1\" больше не принимает новые файлы. Номера "
                                  "по-прежнему сохраняются: файл \"%2\" записывается на месте.")
                       .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(path)));
}

QString JournalFolderFor(const QString& folder) {
    return UserDataDir() + QStringLiteral("journal/") + platform::InstanceKey(folder) + u'/';
}

}  // namespace

void ExpectWritingInPlace(const QString& folder) {
    InPlaceFolders& f = Folders();
    std::lock_guard<std::mutex> lock(f.mutex);
    f.expected.insert(FolderKey(folder));
}

QString JournalPathFor(const QString& path) {
    return JournalFolderFor(FolderOf(path)) + QFileInfo(path).fileName();
}

platform::FileStamp WriteStoreFile(const QString& path, const QByteArray& bytes) {
    const platform::WriteResult replaced = platform::ReplaceFile(path, bytes);
    const QString folder = FolderOf(path);
    if (replaced.ok) {
        ReplacedIn(folder);
        return replaced.stamp;
    }
    const QFileInfo info(path);
    if (!replaced.noNewFiles || !info.isFile() || !platform::MayWriteFile(path))
        throw platform::FileCreateError(path, platform::SystemErrorText(replaced.error));
    // The folder takes no new file, the file may be written: in place. The journal is kept
    // where new files can be made; without it only appends are possible.
    const platform::WriteResult inPlace = platform::WriteInPlace(path, bytes, JournalPathFor(path));
    if (!inPlace.ok)
        throw platform::FileCreateError(path, platform::SystemErrorText(inPlace.error));
    if (inPlace.way != platform::WriteResult::Way::Unchanged) WrittenInPlaceIn(folder, path);
    return inPlace.stamp;
}

QStringList FinishInterruptedWrites(const QString& settingsDir) {
    QStringList finished;
    for (const QString& sub : {QString(), kMemoFolder, kListFolder}) {
        const QString folder = FolderKey(settingsDir + sub);
        // What a kill between the making of a temporary file and its rename left behind.
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            platform::RemoveLeftoverTemporaries(folder + u'/' + name);
        const QDir journals(JournalFolderFor(folder));
        if (!journals.exists()) continue;
        for (const QString& name : journals.entryList(QDir::Files | QDir::Hidden)) {
            // ".<journal>.<8 hex digits>.tmp": a journal's own replacement, killed.
            if (!name.startsWith(u'.') || !name.endsWith(QStringLiteral(".tmp"))) continue;
            platform::RemoveLeftoverTemporaries(journals.filePath(name.mid(1, name.size() - 14)));
        }
        for (const QString& name : journals.entryList(QDir::Files)) {
            const QString target = folder + u'/' + name;
            const platform::WriteResult r =
                platform::FinishInPlaceWrite(target, journals.filePath(name));
            if (r.ok && r.way != platform::WriteResult::Way::Unchanged) finished << target;
        }
        journals.rmdir(journals.absolutePath());  // only when empty
    }
    return finished;
}

}  // namespace formstate
