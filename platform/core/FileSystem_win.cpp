/*
 * Implements the same file-system calls on Windows, plus the win helpers (StampOfHandle, WriteAt,
 * ReadAll, SetSize) that the file replacement uses on its open handles. Reads open with every
 * share mode and FILE_FLAG_BACKUP_SEMANTICS, so other programs may keep writing, renaming or
 * removing, and folders can be stamped too. Permission questions go to AccessCheck against the
 * file's security descriptor and a copy of the caller's token, opening nothing for writing.
 * SyncFolder does nothing: contents are made durable with FlushFileBuffers and renames with
 * MOVEFILE_WRITE_THROUGH. Failures carry Win32 codes or SystemError.h codes.
 */
#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <vector>

#include "platform/core/FileSystem.h"
#include "platform/core/SystemError.h"
#include "platform/core/Win32Files_win.h"

namespace platform {

namespace win {

namespace {

// FILE_BASIC_INFO times count 100-nanosecond units, so 5 becomes 500. They start from the Windows
// epoch, not the Unix one, so they are only compared with other stamps.
int64_t Nanoseconds(const LARGE_INTEGER& time) {
    return static_cast<int64_t>(time.QuadPart) * 100;
}

}  // namespace

// The volume serial number and the 64-bit file index take the places of device and inode; the
// index joins two 32-bit halves, so high 1 and low 2 give 4294967298. Times come from
// FileBasicInfo because it carries ChangeTime. Any failure gives an empty stamp whose exists is
// false.
FileStamp StampOfHandle(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info = {};
    FILE_BASIC_INFO basic = {};
    if (!::GetFileInformationByHandle(h, &info) ||
        !::GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic))
        return FileStamp{};
    FileStamp s;
    s.exists = true;
    s.device = info.dwVolumeSerialNumber;
    s.inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    s.size = (static_cast<int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    s.modifiedNs = Nanoseconds(basic.LastWriteTime);
    s.changedNs = Nanoseconds(basic.ChangeTime);
    return s;
}

// Writes at explicit offsets through OVERLAPPED, in chunks of at most 1 GiB because WriteFile
// takes a DWORD count. Offset 5000000000 splits into OffsetHigh 1 and Offset 705032704. A write of
// zero bytes becomes ERROR_DISK_FULL so the loop cannot spin.
bool WriteAt(HANDLE h, const char* data, int64_t size, int64_t offset) {
    while (size > 0) {
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD chunk = static_cast<DWORD>(std::min<int64_t>(size, 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(h, data, chunk, &written, &at)) return false;
        if (written == 0) {
            ::SetLastError(ERROR_DISK_FULL);
            return false;
        }
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

// Files above kMaxReadBytes are refused with ERROR_FILE_TOO_LARGE, which ReadWholeFile turns into
// kTooLarge. Reads go at explicit offsets from 0, whatever the handle's file pointer, and end of
// file shows either as ERROR_HANDLE_EOF or as zero bytes read.
bool ReadAll(HANDLE h, QByteArray* out) {
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(h, &size)) return false;
    if (size.QuadPart > kMaxReadBytes) {
        ::SetLastError(ERROR_FILE_TOO_LARGE);
        return false;
    }
    // The size may change while it is read: read until the end, whatever the size said.
    QByteArray bytes(static_cast<qsizetype>(size.QuadPart), Qt::Uninitialized);
    qsizetype have = 0;
    for (;;) {
        // As on POSIX, a full buffer grows by 64 KiB in case the file grew, and reaching the limit
        // stops the read.
        if (have == bytes.size()) {
            if (bytes.size() >= kMaxReadBytes) {
                ::SetLastError(ERROR_FILE_TOO_LARGE);
                return false;
            }
            bytes.resize(bytes.size() + 64 * 1024);
        }
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(have & 0xFFFFFFFF);
        at.OffsetHigh = static_cast<DWORD>(static_cast<int64_t>(have) >> 32);
        DWORD got = 0;
        if (!::ReadFile(h, bytes.data() + have, static_cast<DWORD>(bytes.size() - have), &got,
                        &at)) {
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            return false;
        }
        if (got == 0) break;
        have += got;
    }
    bytes.truncate(have);
    *out = std::move(bytes);
    return true;
}

// Sets the end of file through the handle, either cutting or extending; the rewrite uses it both
// to shorten a file and to give back the old size.
bool SetSize(HANDLE h, int64_t size) {
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = size;
    return ::SetFileInformationByHandle(h, FileEndOfFileInfo, &end, sizeof end) != 0;
}

}  // namespace win

namespace {

using win::Handle;
using win::Wide;

bool Fail(int* error, int code) {
    if (error) *error = code;
    return false;
}

QString FolderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// Opens for reading what `path` names, sharing it with every other reader and writer and
// with a rename or removal; a folder too (for its stamp).
HANDLE OpenForReading(const QString& path, DWORD access) {
    // The caller chooses `access`: FILE_READ_ATTRIBUTES for a stamp, GENERIC_READ for the
    // contents. FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder.
    return ::CreateFileW(Wide(path).c_str(), access,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Whether the system would give this thread's user `desired` on `path`, asked of the file's
// security descriptor and the user's token: nothing is opened for writing or made.
bool HasAccess(const QString& path, DWORD desired) {
    const std::wstring wide = Wide(path);
    const SECURITY_INFORMATION what =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    // The first GetFileSecurityW only asks for the size. `needed` stays 0 when the path is missing
    // or its security cannot be read, and the answer is false.
    DWORD needed = 0;
    ::GetFileSecurityW(wide.c_str(), what, nullptr, 0, &needed);
    if (needed == 0) return false;
    std::vector<char> descriptor(needed);
    if (!::GetFileSecurityW(wide.c_str(), what, descriptor.data(), needed, &needed)) return false;
    HANDLE token = nullptr;
    const DWORD rights = TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_IMPERSONATE;
    // The thread token comes first so that an impersonating thread is asked as the user it stands
    // for; TRUE opens that token with the process's own rights. The process token is the fallback.
    if (!::OpenThreadToken(::GetCurrentThread(), rights, TRUE, &token) &&
        !::OpenProcessToken(::GetCurrentProcess(), rights, &token))
        return false;
    HANDLE impersonation = nullptr;
    // AccessCheck needs an impersonation token, so the primary or thread token is duplicated at
    // SecurityImpersonation level.
    const BOOL duplicated = ::DuplicateToken(token, SecurityImpersonation, &impersonation);
    ::CloseHandle(token);
    if (!duplicated) return false;
    GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                               FILE_ALL_ACCESS};
    // Generic rights in `desired` are mapped to specific file rights before the check.
    DWORD access = desired;
    ::MapGenericMask(&access, &mapping);
    PRIVILEGE_SET privileges = {};
    DWORD privilegesSize = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = FALSE;
    const BOOL asked = ::AccessCheck(descriptor.data(), impersonation, access, &mapping,
                                     &privileges, &privilegesSize, &granted, &allowed);
    ::CloseHandle(impersonation);
    // True only when the check itself ran and granted every right asked for.
    return asked && allowed;
}

}  // namespace

FileStamp StampOf(const QString& path) {
    Handle h(OpenForReading(path, FILE_READ_ATTRIBUTES));
    if (!h.valid()) return FileStamp{};
    return win::StampOfHandle(h.get());
}

FileBytes ReadWholeFile(const QString& path) {
    FileBytes out;
    // A folder is answered with kErrorIsFolder from its attributes before anything is opened.
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        out.error = static_cast<int>(::GetLastError());
        return out;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        out.error = win::kErrorIsFolder;
        return out;
    }
    Handle h(OpenForReading(path, GENERIC_READ));
    if (!h.valid()) {
        out.error = static_cast<int>(::GetLastError());
        return out;
    }
    // A pipe, a console or a device is no file to read whole.
    if (::GetFileType(h.get()) != FILE_TYPE_DISK) {
        out.error = kNotRegularFile;
        return out;
    }
    out.stamp = win::StampOfHandle(h.get());
    // The size is checked before any buffer is made; ReadAll enforces the limit again while the
    // file grows.
    if (out.stamp.size > kMaxReadBytes) {
        out.error = kTooLarge;
        return out;
    }
    if (!win::ReadAll(h.get(), &out.bytes)) {
        const DWORD error = ::GetLastError();
        out.error = error == ERROR_FILE_TOO_LARGE ? kTooLarge : static_cast<int>(error);
        // Bytes read before a failure are dropped, so a failed result never carries partial
        // contents.
        out.bytes.clear();
        return out;
    }
    out.ok = true;
    return out;
}

bool MayWriteFile(const QString& path) {
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    // The read-only attribute refuses writing whatever the ACL allows, so it is tested first; a
    // missing path or a folder answers false.
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return false;
    return HasAccess(path, FILE_WRITE_DATA | FILE_APPEND_DATA);
}

bool MayCreateFilesIn(const QString& dir) {
    const DWORD attributes = ::GetFileAttributesW(Wide(dir).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // FILE_ADD_FILE is the folder right to create files in it.
    return HasAccess(dir, FILE_ADD_FILE);
}

void SyncFolder(const QString&) {
    // Windows has no call that syncs a folder's names: NTFS journals them, and the renames
    // here ask to be written through (MOVEFILE_WRITE_THROUGH).
}

// Follows the POSIX order: parents are made first by recursion, an existing folder is accepted,
// and ERROR_DIRECTORY reports a non-folder at the path. No parent is synced here.
bool MakeFolderDurably(const QString& dir, int* error) {
    const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
    const DWORD attributes = ::GetFileAttributesW(Wide(clean).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
        return Fail(error, ERROR_DIRECTORY);
    }
    const QString parent = FolderOf(clean);
    if (parent != clean && !MakeFolderDurably(parent, error)) return false;
    if (!::CreateDirectoryW(Wide(clean).c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS)
        return Fail(error, static_cast<int>(::GetLastError()));
    const DWORD made = ::GetFileAttributesW(Wide(clean).c_str());
    if (made == INVALID_FILE_ATTRIBUTES || !(made & FILE_ATTRIBUTE_DIRECTORY))
        return Fail(error, ERROR_DIRECTORY);
    return true;
}

bool CopyFileDurably(const QString& from, const QString& to, int* error) {
    const FileBytes source = ReadWholeFile(from);
    if (!source.ok) return Fail(error, source.error);
    // CREATE_NEW fails with ERROR_FILE_EXISTS, so an existing `to` is never overwritten.
    Handle h(::CreateFileW(Wide(to).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid()) return Fail(error, static_cast<int>(::GetLastError()));
    if (!win::WriteAt(h.get(), source.bytes.constData(), source.bytes.size(), 0) ||
        !::FlushFileBuffers(h.get())) {
        const int why = static_cast<int>(::GetLastError());
        // The handle was opened without sharing, so it is closed before the partial copy is
        // deleted.
        h.Close();
        ::DeleteFileW(Wide(to).c_str());
        return Fail(error, why);
    }
    return true;
}

bool RenameDurably(const QString& from, const QString& to, int* error) {
    // Without MOVEFILE_REPLACE_EXISTING an existing `to` is never replaced.
    if (!::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return Fail(error, static_cast<int>(::GetLastError()));
    return true;
}

bool RemoveFileDurably(const QString& path, int* error) {
    // A missing file or a missing folder counts as already removed.
    if (!::DeleteFileW(Wide(path).c_str())) {
        const DWORD why = ::GetLastError();
        if (why != ERROR_FILE_NOT_FOUND && why != ERROR_PATH_NOT_FOUND)
            return Fail(error, static_cast<int>(why));
    }
    return true;
}

}  // namespace platform
