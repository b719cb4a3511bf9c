/*
 * Tells an installed copy from a portable one by whether its folder resolves under /usr, and
 * places the user's data folder under Qt's generic data location.
 */
#include "platform/core/ProgramPlace.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

const QString kInstalledMarkName = QStringLiteral("Vexilo.installed");

bool IsInstalledProgramDir(const QString& dir) {
    QString canonical = QFileInfo(dir).canonicalFilePath();
    // A folder that cannot be resolved is judged by its cleaned absolute path instead.
    if (canonical.isEmpty()) canonical = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    return canonical == QStringLiteral("/usr") || canonical.startsWith(QStringLiteral("/usr/"));
}

QString UserDataFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/vexilo/");
}

}  // namespace platform
