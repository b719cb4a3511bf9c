#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

#include "platform/core/FileReplace.h"
#include "platform/core/FileReplaceDetail.h"
#include "platform/core/SystemError.h"

namespace platform {

using detail::Failed;

namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() { Close(); }
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

FileStamp StampOfFd(int fd) {
    struct stat st = {};
    if (::fstat(fd, &st) != 0) return FileStamp{};
    FileStamp s;
    s.exists = true;
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.size = static_cast<int64_t>(st.st_size);
    s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

// Writes `size` bytes at `offset`; false with errno set (a write that takes nothing counts
// as a full disk).
bool WriteAt(int fd, const char* data, int64_t size, int64_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, static_cast<size_t>(size), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

bool ReadAll(int fd, QByteArray* out, int64_t size) {
    if (size > kMaxReadBytes) {
        errno = EFBIG;
        return false;
    }
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    qsizetype have = 0;
    for (;;) {
        if (have == bytes.size()) bytes.resize(bytes.size() + 4096);
        const ssize_t n =
            ::pread(fd, bytes.data() + have, static_cast<size_t>(bytes.size() - have), have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        have += n;
    }
    bytes.truncate(have);
    *out = std::move(bytes);
    return true;
}

// The file a link names, so that a replacement goes where the link leads.
QString Resolved(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? path : target;
}

// A name beside `path` that nothing uses yet, hidden, made for writing with the file's
// permissions (or the defaults the umask leaves for a new file).
int MakeTemporary(const QString& path, QString* temporary) {
    const QFileInfo info(path);
    const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName();
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = stem + QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8,
                                                          16, QLatin1Char('0'));
        const int fd = ::open(Native(*temporary).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Rewrites the open file `fd`, whose bytes are `old`, to `bytes` without truncating first.
int RewriteOpenFile(int fd, const QString& path, const QByteArray& old, const QByteArray& bytes) {
    qsizetype common = 0;
    const qsizetype shorter = std::min(old.size(), bytes.size());
    while (common < shorter && old[common] == bytes[common])
        ++common;
    auto restore = [&](int error) {
        // The old bytes fit where they stood: giving them back takes no new room.
        WriteAt(fd, old.constData() + common, old.size() - common, common);
        [[maybe_unused]] const int cut = ::ftruncate(fd, old.size());
        ::fsync(fd);
        return error;
    };
    if (!WriteAt(fd, bytes.constData() + common, bytes.size() - common, common))
        return restore(errno);
    if (bytes.size() < old.size() && ::ftruncate(fd, bytes.size()) != 0) return restore(errno);
    if (detail::WriteFaultFor(path)) return restore(ENOSPC);
    if (::fsync(fd) != 0) return restore(errno);
    return 0;
}

}  // namespace

namespace detail {

bool IsNoSuchFile(int error) {
    return error == ENOENT;
}

// Removes a journal that has served, and its folder when that is left empty.
void DropJournal(const QString& journal) {
    RemoveFileDurably(journal);
    ::rmdir(Native(QFileInfo(journal).absolutePath()).constData());
}

WriteResult InPlace(const QString& path, const QByteArray& bytes, const QString& journal,
                    bool journalHoldsBytes) {
    Fd fd(::open(Native(path).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.fd < 0) return Failed(errno);
    struct stat st = {};
    if (::fstat(fd.fd, &st) != 0) return Failed(errno);
    if (!S_ISREG(st.st_mode)) return Failed(kNotRegularFile);
    QByteArray old;
    if (!ReadAll(fd.fd, &old, st.st_size)) return Failed(errno);
    WriteResult r;
    if (old == bytes) {
        r.ok = true;
        r.way = WriteResult::Way::Unchanged;
        r.stamp = StampOfFd(fd.fd);
        if (journalHoldsBytes) DropJournal(journal);
        return r;
    }
    const bool append = bytes.startsWith(old);
    // Bytes added within the page where the file ends go in with one copy that a kill cannot
    // cut (the system copies page by page); they need no journal.
    const int64_t page = ::sysconf(_SC_PAGESIZE) > 0 ? ::sysconf(_SC_PAGESIZE) : 4096;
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
    if (const int error = RewriteOpenFile(fd.fd, path, old, bytes)) {
        if (journalled) DropJournal(journal);
        return Failed(error);
    }
    r.ok = true;
    r.way = append ? WriteResult::Way::Appended : WriteResult::Way::Rewritten;
    r.stamp = StampOfFd(fd.fd);
    fd.Close();
    if (journalled) DropJournal(journal);
    return r;
}

}  // namespace detail

WriteResult ReplaceFile(const QString& given, const QByteArray& bytes) {
    const QString path = Resolved(given);
    struct stat old = {};
    const bool exists = ::stat(Native(path).constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return Failed(EISDIR);
    QString temporary;
    Fd fd(MakeTemporary(path, &temporary));
    if (fd.fd < 0) {
        const int error = errno;
        // A folder that refuses new names; the file itself may still be writable.
        return Failed(error, error == EACCES || error == EPERM);
    }
    auto fail = [&](int error) {
        ::unlink(Native(temporary).constData());
        return Failed(error);
    };
    if (exists && S_ISREG(old.st_mode) && ::fchmod(fd.fd, old.st_mode & 07777) != 0)
        return fail(errno);
    if (!WriteAt(fd.fd, bytes.constData(), bytes.size(), 0)) return fail(errno);
    if (::fsync(fd.fd) != 0) return fail(errno);
    if (detail::WriteFaultFor(given)) return fail(ENOSPC);
    if (::rename(Native(temporary).constData(), Native(path).constData()) != 0) return fail(errno);
    WriteResult r;
    r.ok = true;
    r.stamp = StampOfFd(fd.fd);
    fd.Close();
    SyncFolder(QFileInfo(path).absolutePath());
    return r;
}

}  // namespace platform
