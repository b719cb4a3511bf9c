#include <windows.h>

#include <QDir>
#include <QHash>
#include <QString>
#include <mutex>

#include "platform/core/InstanceLock.h"
#include "platform/core/SystemError.h"
#include "platform/core/Win32Files_win.h"

namespace platform {

namespace {

// The folders this process holds: a mutex is its owning thread's to take again, so a second
// lock of the same folder within the process is told apart here.
std::mutex& HeldMutex() {
    static std::mutex mutex;
    return mutex;
}

// The name of each folder's mutex this process holds, by the mutex's handle.
QHash<intptr_t, QString>& Held() {
    static QHash<intptr_t, QString> held;
    return held;
}

// The mutex's name for `folder`: its volume's serial number and its file index, the same for
// every name the folder goes by; empty with `error` set when the folder cannot be opened.
QString MutexName(const QString& folder, int* error) {
    // No access but its attributes, shared with everybody: opening the folder asks for
    // nothing a read-only folder would refuse, and hinders nobody.
    win::Handle h(::CreateFileW(win::Wide(folder).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!h.valid() || !::GetFileInformationByHandle(h.get(), &info)) {
        *error = static_cast<int>(::GetLastError());
        return QString();
    }
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        *error = ERROR_DIRECTORY;
        return QString();
    }
    return QStringLiteral("vexilo-folder-%1-%2%3")
        .arg(info.dwVolumeSerialNumber, 8, 16, QLatin1Char('0'))
        .arg(info.nFileIndexHigh, 8, 16, QLatin1Char('0'))
        .arg(info.nFileIndexLow, 8, 16, QLatin1Char('0'));
}

}  // namespace

QString RuntimeDir() {
    QString dir = QDir::tempPath();
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

InstanceLock::InstanceLock(const QString& folder) {
    int error = 0;
    const QString name = MutexName(folder, &error);
    if (name.isEmpty()) {
        error_ = SystemErrorText(error);
        return;
    }
    // One mutex for every user's session on the machine, so that two users never run one
    // portable folder at once. Another user's mutex refuses this user (its creator alone may
    // open it): that folder is taken.
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, (L"Global\\" + name.toStdWString()).c_str());
    if (!mutex && ::GetLastError() == ERROR_ACCESS_DENIED) {
        state_ = State::Taken;
        return;
    }
    if (!mutex) mutex = ::CreateMutexW(nullptr, FALSE, (L"Local\\" + name.toStdWString()).c_str());
    if (!mutex) {
        error_ = SystemErrorText(static_cast<int>(::GetLastError()));
        return;
    }
    const DWORD waited = ::WaitForSingleObject(mutex, 0);
    if (waited == WAIT_TIMEOUT) {
        ::CloseHandle(mutex);
        state_ = State::Taken;
        return;
    }
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        // (An abandoned mutex is a killed owner's: it is this start's now.)
        error_ = SystemErrorText(static_cast<int>(::GetLastError()));
        ::CloseHandle(mutex);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(HeldMutex());
        if (!Held().keys(name).isEmpty()) {
            // This process holds the folder already: the wait only counted it twice.
            ::ReleaseMutex(mutex);
            ::CloseHandle(mutex);
            state_ = State::Taken;
            return;
        }
        native_ = reinterpret_cast<intptr_t>(mutex);
        Held().insert(native_, name);
    }
    state_ = State::Held;
}

InstanceLock::~InstanceLock() {
    if (native_ == -1) return;
    {
        std::lock_guard<std::mutex> lock(HeldMutex());
        Held().remove(native_);
    }
    const HANDLE mutex = reinterpret_cast<HANDLE>(native_);
    ::ReleaseMutex(mutex);
    ::CloseHandle(mutex);
}

}  // namespace platform
