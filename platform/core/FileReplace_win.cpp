#include <windows.h>

#include "platform/core/Win32Files_win.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include "platform/core/FileReplace.h"
#include "platform/core/FileReplaceDetail.h"
#include "platform/core/SystemError.h"

namespace platform {

using detail::Failed;

namespace {

using win::Handle;
using win::Wide;

int LastError() {
    return static_cast<int>(::GetLastError());
}

// The file a symbolic link names, so that a replacement goes where the link leads. (A
// shortcut, .lnk, is a file of its own.)
QString Resolved(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymbolicLink()) return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? path : target;
}

// A name beside `path` that nothing uses yet, made for writing.
HANDLE MakeTemporary(const QString& path, QString* temporary) {
    const QFileInfo info(path);
    const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName();
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = stem + QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8,
                                                          16, QLatin1Char('0'));
        const HANDLE h = ::CreateFileW(Wide(*temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return h;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// Renames the finished temporary file over `path`. A virus scanner or an indexer that has
// the old file open for a moment refuses the rename: it is tried again for up to a second.
bool MoveOver(const QString& temporary, const QString& path) {
    for (int attempt = 0;; ++attempt) {
        if (::MoveFileExW(Wide(temporary).c_str(), Wide(path).c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = ::GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
             error != ERROR_LOCK_VIOLATION) ||
            attempt >= 20)
            return false;
        // A read-only file is refused for good, not for a moment.
        const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
            ::SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        QThread::msleep(50);
        ::SetLastError(error);
    }
}

// Rewrites the open file `h`, whose bytes are `old`, to `bytes` without truncating first.
int RewriteOpenFile(HANDLE h, const QString& path, const QByteArray& old, const QByteArray& bytes) {
    qsizetype common = 0;
    const qsizetype shorter = std::min(old.size(), bytes.size());
    while (common < shorter && old[common] == bytes[common])
        ++common;
    auto restore = [&](int error) {
        // The old bytes fit where they stood: giving them back takes no new room.
        win::WriteAt(h, old.constData() + common, old.size() - common, common);
        win::SetSize(h, old.size());
        ::FlushFileBuffers(h);
        return error;
    };
    if (!win::WriteAt(h, bytes.constData() + common, bytes.size() - common, common))
        return restore(LastError());
    if (bytes.size() < old.size() && !win::SetSize(h, bytes.size())) return restore(LastError());
    if (detail::WriteFaultFor(path)) return restore(ERROR_DISK_FULL);
    if (!::FlushFileBuffers(h)) return restore(LastError());
    return 0;
}

}  // namespace

namespace detail {

bool IsNoSuchFile(int error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Removes a journal that has served, and its folder when that is left empty.
void DropJournal(const QString& journal) {
    RemoveFileDurably(journal);
    ::RemoveDirectoryW(Wide(QFileInfo(journal).absolutePath()).c_str());
}

// The size of the system's memory pages.
int64_t PageSize() {
    SYSTEM_INFO info = {};
    ::GetSystemInfo(&info);
    return info.dwPageSize > 0 ? info.dwPageSize : 4096;
}

WriteResult InPlace(const QString& path, const QByteArray& bytes, const QString& journal,
                    bool journalHoldsBytes) {
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Failed(win::kErrorIsFolder);
    Handle h(::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid()) return Failed(LastError());
    if (::GetFileType(h.get()) != FILE_TYPE_DISK) return Failed(kNotRegularFile);
    QByteArray old;
    if (!win::ReadAll(h.get(), &old)) return Failed(LastError());
    WriteResult r;
    if (old == bytes) {
        r.ok = true;
        r.way = WriteResult::Way::Unchanged;
        r.stamp = win::StampOfHandle(h.get());
        if (journalHoldsBytes) DropJournal(journal);
        return r;
    }
    const bool append = bytes.startsWith(old);
    // Bytes added within the page where the file ends go in with one copy that a kill cannot
    // cut (the system copies page by page); they need no journal.
    const int64_t page = PageSize();
    const bool onePage = append && old.size() % page + (bytes.size() - old.size()) <= page;
    bool journalled = journalHoldsBytes;
    if (!journalled && !journal.isEmpty() && !onePage) {
        const WriteResult kept = MakeFolderDurably(QFileInfo(journal).absolutePath())
                                     ? ReplaceFile(journal, bytes)
                                     : Failed(kNoNewFiles);
        if (!kept.ok && !append) return Failed(kept.error);
        journalled = kept.ok;
    }
    if (!append && !journalled) return Failed(kNoNewFiles, true);
    if (const int error = RewriteOpenFile(h.get(), path, old, bytes)) {
        if (journalled) DropJournal(journal);
        return Failed(error);
    }
    r.ok = true;
    r.way = append ? WriteResult::Way::Appended : WriteResult::Way::Rewritten;
    r.stamp = win::StampOfHandle(h.get());
    h.Close();
    if (journalled) DropJournal(journal);
    return r;
}

}  // namespace detail

WriteResult ReplaceFile(const QString& given, const QByteArray& bytes) {
    const QString path = Resolved(given);
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Failed(win::kErrorIsFolder);
    // A read-only file is not to be replaced: Windows refuses the rename over it (Wine would
    // not), so the refusal comes first, before anything is written.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return Failed(ERROR_ACCESS_DENIED);
    QString temporary;
    Handle h(MakeTemporary(path, &temporary));
    if (!h.valid()) {
        const int error = LastError();
        // A folder that refuses new names; the file itself may still be writable.
        return Failed(error, error == ERROR_ACCESS_DENIED);
    }
    auto fail = [&](int error) {
        h.Close();
        ::DeleteFileW(Wide(temporary).c_str());
        return Failed(error);
    };
    if (!win::WriteAt(h.get(), bytes.constData(), bytes.size(), 0)) return fail(LastError());
    if (!::FlushFileBuffers(h.get())) return fail(LastError());
    if (detail::WriteFaultFor(given)) return fail(ERROR_DISK_FULL);
    h.Close();
    if (!MoveOver(temporary, path)) return fail(LastError());
    WriteResult r;
    r.ok = true;
    r.stamp = StampOf(path);
    return r;
}

}  // namespace platform
