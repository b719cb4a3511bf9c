// The lock that lets one running program own a settings folder. It is taken on the folder
// itself: flock() on a descriptor opened for reading, which a read-only folder allows as
// well, so it makes no file anywhere and depends on nothing in the environment. The kernel
// releases it when its process ends, however it ends, so a killed program leaves no lock
// that could block the next start, and nothing can delete it under a live window. Every way
// of naming the folder (a link, a relative path, "..") reaches the same folder and so the
// same lock. The runtime directory and the folder's key name the local socket over which a
// second start asks the first to show its window.
//
// On Windows the lock is a named mutex of the folder's identity (its volume and file index,
// which every name of the folder shares: a junction, a substituted drive, an 8.3 name, other
// letter case). The system gives up a dead owner's mutex, and the next start takes it over;
// within one process a folder is held once.
#pragma once

#include <QString>
#include <cstdint>

namespace platform {

// The user's runtime directory, ending with a separator: $XDG_RUNTIME_DIR when it is a
// directory that belongs to this user and that nobody else may enter; otherwise the
// private folder /tmp/vexilo-<uid>/, made with mode 0700 when it is missing and used only
// when it is a real directory (not a link) of this user's with that mode. Empty when
// neither can be had. On Windows: the user's own temporary folder (%TEMP%), whose name
// makes the local socket's (a named pipe's) name the user's.
QString RuntimeDir();
// (POSIX) The same rule with its inputs given: `xdgRuntimeDir` as the environment has it
// (empty when unset), `tmp` the folder for the fallback, `uid` the user.
QString RuntimeDirFrom(const QString& xdgRuntimeDir, const QString& tmp, unsigned int uid);

// `dir`'s canonical path: links resolved, no "." or "..", no trailing separator. A folder
// that does not exist yet (the user's data folder before its first save) keeps its missing
// tail after the canonical path of its nearest existing parent, so that it gets the same
// answer before and after it is made.
QString CanonicalFolderPath(const QString& dir);

// The name the socket of folder `dir` takes in the runtime directory: "vexilo-" and 16
// hexadecimal digits of the SHA-256 of its canonical path. Short, because a socket's whole
// path must fit in 107 bytes.
QString InstanceKey(const QString& dir);

// An exclusive lock on a folder, taken without waiting. Released when this object goes or
// the process ends.
class InstanceLock {
public:
    enum class State {
        Held,        // this process holds the lock
        Taken,       // another process holds it
        Unavailable  // the folder cannot be opened or locked (the reason in Error())
    };

    explicit InstanceLock(const QString& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return state_; }
    // The reason (SystemErrorText) when Unavailable.
    QString Error() const { return error_; }

private:
    // The folder's open descriptor (POSIX), or the handle of the folder's named mutex
    // (Windows); -1 while none is held.
    intptr_t native_ = -1;
    State state_ = State::Unavailable;
    QString error_;
};

}  // namespace platform
