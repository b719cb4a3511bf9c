// Names of things that are no regular file, for tests of what reads only regular files: a
// named pipe (whose reader would wait until some program writes to it) and a device.
#pragma once

#include <QString>

#ifdef _WIN32
#include <windows.h>

#include <QCoreApplication>
#endif

#ifndef _WIN32
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#endif

namespace testing_support {

#ifdef _WIN32
// A named pipe of this process's, with nobody writing to it; it lives until the process ends.
inline QString MakeNamedPipe(const QString& /*dir*/) {
    static int made = 0;
    const QString name = QStringLiteral("\\\\.\\pipe\\vexilo-test-%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(++made);
    const HANDLE pipe =
        ::CreateNamedPipeW(reinterpret_cast<const wchar_t*>(name.utf16()), PIPE_ACCESS_INBOUND,
                           PIPE_TYPE_BYTE | PIPE_WAIT, 4, 4096, 4096, 0, nullptr);
    return pipe == INVALID_HANDLE_VALUE ? QString() : name;
}
// The null device.
inline QString ADevice() {
    return QStringLiteral("NUL");
}
#else
// A named pipe in `dir` (mkfifo), with nobody writing to it.
inline QString MakeNamedPipe(const QString& dir) {
    const QString path = QDir::cleanPath(dir + QStringLiteral("/pipe"));
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0 ? path : QString();
}
// A device that never ends.
inline QString ADevice() {
    return QStringLiteral("/dev/zero");
}
#endif

}  // namespace testing_support
