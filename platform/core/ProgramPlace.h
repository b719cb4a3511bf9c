// Where the running program stands as the system sees it, and where its user's files go.
// An installed program's folder belongs to the system: the program keeps its user's files
// in the user's data folder and writes nothing beside itself. A portable copy keeps them
// beside itself (formstate/SettingsDir.h decides). On Linux the package manager installs
// under /usr; on Windows the installer leaves a mark file beside Vexilo.exe, in whatever
// folder it was told, since neither the folder's name nor whether it can be written tells
// (under Wine, and for an administrator, Program Files can be).
#pragma once

#include <QString>

namespace platform {

// The file the Windows installer leaves beside the program: "Vexilo.installed".
extern const QString kInstalledMarkName;

// True when `dir` is the installed program's folder. Linux: it lies under /usr (links
// resolved). Windows: the installer's mark stands in it.
bool IsInstalledProgramDir(const QString& dir);

// The user's data folder for the program, ending with a separator. Linux:
// $XDG_DATA_HOME/vexilo/, by default ~/.local/share/vexilo/. Windows: Vexilo\ in the user's
// roaming application data, %APPDATA%\Vexilo\.
QString UserDataFolder();

}  // namespace platform
