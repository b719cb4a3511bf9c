/*
 * Maps Windows GetLastError codes, and the program's own negative codes from SystemError.h, onto
 * the same reason texts as on POSIX, so a message reads alike on both systems. Related Win32
 * errors share one reason: a missing file, a missing path and a missing drive all give the
 * not-found text, and sharing, lock and busy errors give the busy text. Two codes come from
 * Win32Files_win.h rather than the system headers. Codes not listed fall to the generic text with
 * their number.
 */
#include <windows.h>

#include "platform/core/SystemError.h"
#include "platform/core/Win32Files_win.h"

namespace platform {

QString SystemErrorText(int code) {
    switch (code) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        // kShortWrite has no system code of its own. It shares the full-disk text with the two
        // system codes above.
        case kShortWrite:
            return QStringLiteral("Диск заполнен");
        case win::kErrorDiskQuotaExceeded:
            return QStringLiteral("Превышена дисковая квота");
        case ERROR_ACCESS_DENIED:
        case ERROR_PRIVILEGE_NOT_HELD:
            return QStringLiteral("Нет доступа");
        case ERROR_WRITE_PROTECT:
            return QStringLiteral("Диск доступен только для чтения");
        case ERROR_DIRECTORY:
            return QStringLiteral("Это не папка");
        case win::kErrorIsFolder:
            return QStringLiteral("Это папка, а не файл");
        case kNotRegularFile:
            return QStringLiteral("Это не обычный файл");
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return QStringLiteral("Нет такого файла или папки");
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return QStringLiteral("Файл уже существует");
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:
            return QStringLiteral("Слишком длинное имя файла");
        case ERROR_CANT_RESOLVE_FILENAME:
            return QStringLiteral("Слишком много символических ссылок");
        case ERROR_CRC:
        case ERROR_IO_DEVICE:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
            return QStringLiteral("Ошибка ввода-вывода");
        case ERROR_TOO_MANY_OPEN_FILES:
            return QStringLiteral("Открыто слишком много файлов");
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return QStringLiteral("Недостаточно памяти");
        case ERROR_FILE_TOO_LARGE:
        case kTooLarge:
            return QStringLiteral("Файл слишком велик");
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_BUSY:
            return QStringLiteral("Файл занят");
        case ERROR_INVALID_PARAMETER:
        case ERROR_INVALID_FUNCTION:
        case ERROR_INVALID_NAME:
            return QStringLiteral("Недопустимая операция для этого файла");
        case ERROR_NOT_SAME_DEVICE:
            return QStringLiteral("Файлы на разных дисках");
        case ERROR_DEV_NOT_EXIST:
        case ERROR_NOT_READY:
            return QStringLiteral("Нет такого устройства");
        case ERROR_NETNAME_DELETED:
        case ERROR_BAD_NETPATH:
        case ERROR_UNEXP_NET_ERR:
            return QStringLiteral("Файл на сетевом диске больше недоступен");
        case kNoNewFiles:
            return QStringLiteral("Папка не принимает новые файлы");
        default:
            // The generic text shows the code as the int it arrived as.
            return QStringLiteral("Системная ошибка %1").arg(code);
    }
}

// The DWORD is cast to int to match the type the codes use everywhere. Like errno, it is per
// thread and has to be read straight after the call that failed.
int LastSystemError() {
    return static_cast<int>(::GetLastError());
}

}  // namespace platform
