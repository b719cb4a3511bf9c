/*
 * Judges an installed copy by the installer's mark file in its folder, and finds the roaming data
 * folder, falling back first to the environment and then to the home folder.
 */
#include "platform/core/ProgramPlace.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <QDir>
#include <QFileInfo>

namespace platform {

const QString kInstalledMarkName = QStringLiteral("Vexilo.installed");

bool IsInstalledProgramDir(const QString& dir) {
    // Either separator may end the folder, so the mark's name is appended without a second one.
    const QString folder = dir.endsWith(u'/') || dir.endsWith(u'\\') ? dir : dir + u'/';
    return QFileInfo(folder + kInstalledMarkName).isFile();
}

QString UserDataFolder() {
    QString base;
    PWSTR path = nullptr;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path)))
        base = QString::fromWCharArray(path);
    ::CoTaskMemFree(path);
    if (base.isEmpty()) base = qEnvironmentVariable("APPDATA");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/AppData/Roaming");
    return QDir::fromNativeSeparators(QDir::cleanPath(base)) + QStringLiteral("/Vexilo/");
}

}  // namespace platform
