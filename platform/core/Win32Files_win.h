// What the Windows sources of platform/core share about files: paths in the system's wide
// form, an open handle that closes itself, and a file's stamp from its handle. Used by
// FileSystem_win.cpp and FileReplace_win.cpp only; no interface of the program.
#pragma once

#include <windows.h>
// windows.h names its own ReplaceFileW so; platform::ReplaceFile (FileReplace.h) keeps its name.
#undef ReplaceFile

#include <QDir>
#include <QString>
#include <string>

#include "platform/core/FileSystem.h"

namespace platform::win {

// "An operation is not supported on a directory" (ERROR_DIRECTORY_NOT_SUPPORTED, which
// MinGW's headers lack): a folder where a file goes.
constexpr int kErrorIsFolder = 336;
// "Disk quota exceeded"
// (ERROR_DISK_QUOTA_EXCEEDED, also missing there).
constexpr int kErrorDiskQuotaExceeded = 1295;

// `path` with backslashes, as the system's wide-character calls take it.
inline std::wstring Wide(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// A handle of CreateFileW's, closed when it goes.
class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    void Close() {
        if (valid()) ::CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE h_;
};

// The stamp of the open file `h`: its volume and file index in place of device and inode,
// its size, and the times of its last write and last change (100 ns steps, as nanoseconds).
FileStamp StampOfHandle(HANDLE h);

// Writes all of `size` bytes at `offset`; false with the last error set (a write that
// takes nothing counts as a full disk).
bool WriteAt(HANDLE h, const char* data, int64_t size, int64_t offset);

// Reads the open file from its start to its end (at most kMaxReadBytes).
bool ReadAll(HANDLE h, QByteArray* out);

// Cuts or extends the open file to `size` bytes.
bool SetSize(HANDLE h, int64_t size);

}  // namespace platform::win
