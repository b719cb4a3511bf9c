/*
 * Reduces any name of a folder, made or not, to one canonical path, and hashes that path into the
 * key shared by every start that names the same folder.
 */
#include "platform/core/InstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace platform {

QString CanonicalFolderPath(const QString& dir) {
    QString existing =
        QDir::cleanPath(QDir::isAbsolutePath(dir) ? dir : QDir::current().absoluteFilePath(dir));
    QString tail;
    // Climb to the nearest folder that exists; "/" always does.
    while (!QFileInfo(existing).exists()) {
        // For example, a missing /home/u/data/new moves /new into the tail and tries /home/u/data
        // next.
        const int cut = existing.lastIndexOf(u'/');
        if (cut < 0) break;
        tail.prepend(existing.mid(cut));
        existing = cut == 0 ? QStringLiteral("/") : existing.left(cut);
    }
    QString canonical = QFileInfo(existing).canonicalFilePath();
    // When canonicalisation fails, the cleaned path serves as it is.
    if (canonical.isEmpty()) canonical = existing;
    return QDir::cleanPath(canonical + tail);
}

QString InstanceKey(const QString& dir) {
    const QByteArray hash =
        QCryptographicHash::hash(CanonicalFolderPath(dir).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("vexilo-") + QString::fromLatin1(hash.left(8).toHex());
}

}  // namespace platform
