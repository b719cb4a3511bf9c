/*
 * Maps POSIX errno values, and the program's own negative codes from SystemError.h, onto the
 * reason an error box shows after a file's name. Codes that share a reason fall through to one
 * case. Any code not listed gets the generic text with its number, so every int gives some text.
 */
#include <cerrno>

#include "platform/core/SystemError.h"

namespace platform {

QString SystemErrorText(int code) {
    switch (code) {
        case ENOSPC:
        case kShortWrite:
            return QStringLiteral("Диск заполнен");
        case EDQUOT:
            return QStringLiteral("Превышена дисковая квота");
        case EACCES:
        case EPERM:
            return QStringLiteral("Нет доступа");
        case EROFS:
            return QStringLiteral("Диск доступен только для чтения");
        case ENOTDIR:
            return QStringLiteral("Это не папка");
        case EISDIR:
            return QStringLiteral("Это папка, а не файл");
        case kNotRegularFile:
            return QStringLiteral("Это не обычный файл");
        case ENOENT:
            return QStringLiteral("Нет такого файла или папки");
        case EEXIST:
            return QStringLiteral("Файл уже существует");
        case ENAMETOOLONG:
            return QStringLiteral("Слишком длинное имя файла");
        case ELOOP:
            return QStringLiteral("Слишком много символических ссылок");
        case EIO:
            return QStringLiteral("Ошибка ввода-вывода");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("Открыто слишком много файлов");
        case ENOMEM:
            return QStringLiteral("Недостаточно памяти");
        case EFBIG:
        case kTooLarge:
            return QStringLiteral("Файл слишком велик");
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral("Файл занят");
        case EAGAIN:
            return QStringLiteral("Файл временно недоступен");
        case EINVAL:
            return QStringLiteral("Недопустимая операция для этого файла");
        case EXDEV:
            return QStringLiteral("Файлы на разных дисках");
        case ENODEV:
        case ENXIO:
            return QStringLiteral("Нет такого устройства");
        case ESTALE:
            return QStringLiteral("Файл на сетевом диске больше недоступен");
        case kNoNewFiles:
            return QStringLiteral("Папка не принимает новые файлы");
        default:
            // Unknown codes land here, including a negative one the header does not define; arg
            // writes the number in decimal, so 42 gives the generic text followed by 42.
            return QStringLiteral("Системная ошибка %1").arg(code);
    }
}

// errno belongs to the calling thread, but any later system call on that thread may overwrite it,
// so it has to be read straight after the call that failed.
int LastSystemError() {
    return errno;
}

}  // namespace platform
