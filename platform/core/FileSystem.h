// The file system as the settings store needs it: a file's identity (to tell whether another
// program changed it), whole-file reads that never block on a pipe or a device, questions
// about permissions that make no file, and folders, copies, renames and removals that are
// on disk (synced) before the call returns.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace platform {

// What identifies one version of a file: where it lives (device, inode), its size and the
// times of its last change. Two stamps of one path differ after any write or replacement.
struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;  // content changed
    int64_t changedNs = 0;   // content or attributes changed
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modifiedNs == o.modifiedNs && changedNs == o.changedNs;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

// The stamp of the file `path` names (links followed); exists false when there is none.
FileStamp StampOf(const QString& path);

// A regular file's bytes and the stamp of the version read.
struct FileBytes {
    bool ok = false;
    int error = 0;  // SystemError.h
    QByteArray bytes;
    FileStamp stamp;
};

// Files above this size are not read (kTooLarge): a list of a hundred million numbers.
constexpr int64_t kMaxReadBytes = 512LL * 1024 * 1024;

// Reads a regular file whole. Anything else (a folder, a named pipe, a device) is refused
// with kNotRegularFile without waiting on it.
FileBytes ReadWholeFile(const QString& path);

// Whether the user running the program may write the existing file `path` in place, and
// whether the folder `dir` takes new files, as the system answers for this thread's user.
// Neither opens nor makes anything.
bool MayWriteFile(const QString& path);
bool MayCreateFilesIn(const QString& dir);

// Makes `dir` with the folders above it that are missing, each one synced into the folder
// that holds it. True when `dir` is a folder afterwards; else `error` gets the reason.
bool MakeFolderDurably(const QString& dir, int* error = nullptr);

// Syncs the folder `dir` itself: the names made, renamed or removed in it are on disk.
void SyncFolder(const QString& dir);

// Copies the regular file `from` to the new file `to` (never over an existing one) and
// syncs the copy and its folder.
bool CopyFileDurably(const QString& from, const QString& to, int* error = nullptr);

// Renames `from` to `to` (`to` must not exist) and syncs the folder.
bool RenameDurably(const QString& from, const QString& to, int* error = nullptr);

// Removes the file `path` and syncs its folder; a missing file is no error.
bool RemoveFileDurably(const QString& path, int* error = nullptr);

}  // namespace platform
