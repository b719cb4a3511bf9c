/*
 * Answers the settings store's file questions with POSIX calls. Stamps come from stat or fstat
 * through FromStat. Whole reads open without blocking and check the type on the open descriptor
 * before any byte is read, and permission questions go to faccessat. Making folders, copying,
 * renaming and removing each end with SyncFolder on the folder whose names changed, so the new
 * name is on disk before the call returns. Failures reach callers as errno values or SystemError.h
 * codes, through Fail or FileBytes.error.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "platform/core/FileSystem.h"
#include "platform/core/SystemError.h"

namespace platform {

namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// Seconds and nanoseconds are joined into one count: tv_sec 2 with tv_nsec 500 gives 2000000500.
FileStamp FromStat(const struct stat& st) {
    FileStamp s;
    s.exists = true;
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.size = static_cast<int64_t>(st.st_size);
    s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

// A null `error` is allowed; the code is stored only where the caller asked for one, and false is
// returned so a failing path ends in one statement.
bool Fail(int* error, int code) {
    if (error) *error = code;
    return false;
}

// Closes a descriptor when it goes.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// Loops because write may take fewer bytes than asked, and EINTR retries the same piece. A write
// that takes zero bytes is reported as ENOSPC so the loop cannot spin on it.
bool WriteAll(int fd, const char* data, int64_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

QString FolderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

}  // namespace

FileStamp StampOf(const QString& path) {
    struct stat st = {};
    if (::stat(Native(path).constData(), &st) != 0) return FileStamp{};
    return FromStat(st);
}

// Every check works on the open descriptor's fstat, so the type and size tested belong to the file
// actually read, not to a name that could be swapped between a stat and the open.
FileBytes ReadWholeFile(const QString& path) {
    FileBytes out;
    // O_NONBLOCK: opening a named pipe does not wait for a writer; it is refused below.
    Fd fd(::open(Native(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.fd < 0) {
        out.error = errno;
        return out;
    }
    struct stat st = {};
    if (::fstat(fd.fd, &st) != 0) {
        out.error = errno;
        return out;
    }
    if (S_ISDIR(st.st_mode)) {
        out.error = EISDIR;
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.error = kNotRegularFile;
        return out;
    }
    if (st.st_size > kMaxReadBytes) {
        out.error = kTooLarge;
        return out;
    }
    out.stamp = FromStat(st);
    // The size may change while it is read: read until the end, whatever fstat said.
    QByteArray bytes(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qsizetype have = 0;
    for (;;) {
        // A full buffer means the file may have grown, so it gains 64 KiB up to kMaxReadBytes,
        // where the read stops with kTooLarge. Example: fstat says 10, the read gets 10, the
        // buffer grows to 65546, the next read returns 0, and truncate cuts it back to 10.
        if (have == bytes.size()) {
            if (bytes.size() >= kMaxReadBytes) {
                out.error = kTooLarge;
                return out;
            }
            bytes.resize(bytes.size() + 64 * 1024);
        }
        const ssize_t n =
            ::read(fd.fd, bytes.data() + have, static_cast<size_t>(bytes.size() - have));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.error = errno;
            return out;
        }
        if (n == 0) break;
        have += n;
    }
    bytes.truncate(have);
    out.bytes = std::move(bytes);
    out.ok = true;
    return out;
}

bool MayWriteFile(const QString& path) {
    // AT_EACCESS: asked as the thread's effective (file-system) user, not the real one.
    return ::faccessat(AT_FDCWD, Native(path).constData(), W_OK, AT_EACCESS) == 0;
}

bool MayCreateFilesIn(const QString& dir) {
    // Making a name in a folder takes both write and search permission on it, hence W_OK | X_OK.
    return ::faccessat(AT_FDCWD, Native(dir).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Errors are ignored: a folder that cannot be opened is simply not synced.
void SyncFolder(const QString& dir) {
    const int fd = ::open(Native(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Works on the cleaned absolute path, making missing parents first by recursion; at the root
// FolderOf gives back the same path, which ends it. EEXIST from mkdir is accepted because another
// process may make the folder meanwhile, and the stat after it confirms that a folder stands
// there.
bool MakeFolderDurably(const QString& dir, int* error) {
    const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
    struct stat st = {};
    if (::stat(Native(clean).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        return Fail(error, ENOTDIR);
    }
    const QString parent = FolderOf(clean);
    if (parent != clean && !MakeFolderDurably(parent, error)) return false;
    if (::mkdir(Native(clean).constData(), 0777) != 0 && errno != EEXIST) return Fail(error, errno);
    if (::stat(Native(clean).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return Fail(error, ENOTDIR);
    SyncFolder(parent);
    return true;
}

bool CopyFileDurably(const QString& from, const QString& to, int* error) {
    const FileBytes source = ReadWholeFile(from);
    if (!source.ok) return Fail(error, source.error);
    // The copy takes the source's permission bits, masked with 0777 so set-id and sticky bits are
    // dropped, or 0666 when the stat fails; the umask still applies to open's mode.
    int mode = 0666;
    struct stat st = {};
    if (::stat(Native(from).constData(), &st) == 0) mode = st.st_mode & 0777;
    Fd fd(
        ::open(Native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (fd.fd < 0) return Fail(error, errno);
    // A failed write or sync removes the partial copy; errno is saved first because unlink may
    // change it.
    if (!WriteAll(fd.fd, source.bytes.constData(), source.bytes.size()) || ::fsync(fd.fd) != 0) {
        const int why = errno;
        ::unlink(Native(to).constData());
        return Fail(error, why);
    }
    SyncFolder(FolderOf(to));
    return true;
}

bool RenameDurably(const QString& from, const QString& to, int* error) {
    // RENAME_NOREPLACE where the file system has it; else a link and an unlink, which never
    // replace either.
    if (::renameat2(AT_FDCWD, Native(from).constData(), AT_FDCWD, Native(to).constData(),
                    RENAME_NOREPLACE) != 0) {
        // EINVAL or ENOSYS mean the flag or the call is not supported. link then fails with EEXIST
        // when `to` exists, so nothing is replaced, and unlinking `from` completes the move. Any
        // other error is returned as it is.
        if (errno != EINVAL && errno != ENOSYS) return Fail(error, errno);
        if (::link(Native(from).constData(), Native(to).constData()) != 0)
            return Fail(error, errno);
        ::unlink(Native(from).constData());
    }
    SyncFolder(FolderOf(to));
    // When the file moved between folders, both are synced, since a name was added in one and
    // removed from the other.
    if (FolderOf(from) != FolderOf(to)) SyncFolder(FolderOf(from));
    return true;
}

bool RemoveFileDurably(const QString& path, int* error) {
    // ENOENT counts as success, so removing twice is no error; the folder is synced either way.
    if (::unlink(Native(path).constData()) != 0 && errno != ENOENT) return Fail(error, errno);
    SyncFolder(FolderOf(path));
    return true;
}

}  // namespace platform
