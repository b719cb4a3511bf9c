#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>

#include "platform/core/InstanceLock.h"
#include "platform/core/SystemError.h"

namespace platform {

namespace {

QString WithSeparator(const QString& dir) {
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

// A runtime directory of `uid`'s that no other user may enter.
bool PrivateDirOf(const QString& dir, uid_t uid) {
    struct stat st = {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 077) == 0;
}

}  // namespace

QString RuntimeDirFrom(const QString& xdgRuntimeDir, const QString& tmp, uid_t uid) {
    if (!xdgRuntimeDir.isEmpty() && QDir::isAbsolutePath(xdgRuntimeDir) &&
        PrivateDirOf(xdgRuntimeDir, uid))
        return WithSeparator(xdgRuntimeDir);
    // The fallback lies in a folder everybody may write to: somebody else may have made
    // it first, or left a link there. It is used only when it is a real directory of
    // this user's with mode 0700.
    const QString fallback = WithSeparator(tmp) + QStringLiteral("vexilo-%1").arg(uid);
    const QByteArray path = QFile::encodeName(fallback);
    if (::mkdir(path.constData(), 0700) == 0)
        ::chmod(path.constData(), 0700);  // whatever the umask took away
    else if (errno != EEXIST)
        return QString();
    struct stat st = {};
    if (::lstat(path.constData(), &st) != 0) return QString();
    if (!S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 07777) != 0700) return QString();
    return fallback + u'/';
}

QString RuntimeDir() {
    return RuntimeDirFrom(QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")), QStringLiteral("/tmp"),
                          ::getuid());
}

InstanceLock::InstanceLock(const QString& folder) {
    // Read-only: a folder that takes no new files, or that the user may not write at all,
    // is locked as well. O_NONBLOCK: nothing at that name (a named pipe) makes it wait.
    const int fd = ::open(QFile::encodeName(folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    native_ = fd;
    if (fd < 0) {
        error_ = SystemErrorText(errno);
        return;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Held;
    } else if (errno == EWOULDBLOCK) {
        state_ = State::Taken;
    } else {
        error_ = SystemErrorText(errno);
    }
}

InstanceLock::~InstanceLock() {
    // Closing the only descriptor releases the lock.
    if (native_ >= 0) ::close(static_cast<int>(native_));
}

}  // namespace platform
