// Why a file operation failed, in the words the user reads (the program's interface is
// Russian): the reason an error box gives after the file's name. The codes are the system's
// own (errno on POSIX), plus the few failures that have no system code.
#pragma once

#include <QString>

namespace platform {

// Failures without a system code of their own.
constexpr int kNotRegularFile = -1001;  // a directory, a named pipe or a device where a file goes
constexpr int kShortWrite = -1002;      // the system took fewer bytes than it was given
constexpr int kNoNewFiles = -1003;      // the folder takes no new files (and nothing else helps)
constexpr int kTooLarge = -1004;        // more than the program reads into memory

// The reason for `code`: "Диск заполнен" for a full disk and a short write, "Нет доступа",
// "Это не папка", ...; an unknown code gives "Системная ошибка <code>".
QString SystemErrorText(int code);

// The code of the last failed system call on this thread (errno).
int LastSystemError();

}  // namespace platform
