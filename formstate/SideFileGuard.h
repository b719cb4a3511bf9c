// Side files that the save must not simply write over. The store remembers, for every side
// file this run read or wrote, the version it saw (its stamp) and what it held. A file on
// disk holds numbers the program has not seen when this run never read it (it could not be
// read at start, or settings.dat did not lead to it), when it held bytes that are not valid
// text in its encoding (read as U+FFFD, they cannot be written back), when the run itself
// changed what it restored from it (the start's draw deleted an entry), or when another
// program changed it since the run last read or wrote it. Replacing it with what the
// control holds now would lose them, so the save first keeps such a file under a backup
// name beside it. (The settings accessor uses the same backup names for a settings file
// whose bytes it cannot write back.)
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/core/FileSystem.h"

namespace formstate {

// The first of "<path>.bak", "<path>.bak2", "<path>.bak3", ... that names nothing yet.
QString FreeBackupName(const QString& path);

// Notes that the file at `path`, in the version `stamp`, holds `bytes`, as this run read
// or wrote them. `lossless` false: bytes that the control cannot give back (the file is
// then kept as a backup before it is first replaced).
void NoteSideFile(const QString& path, const platform::FileStamp& stamp, const QByteArray& bytes,
                  bool lossless = true);

// True when this run has read or written the file at `path`.
bool SideFileSeen(const QString& path);

// The run changed what it restored from the file at `path`: before the next save replaces
// the file, the file as it stands is kept as a backup.
void KeepBackupBeforeReplacing(const QString& path);

// Runs before the side file at `path` is replaced by `bytes`. When a regular file stands
// there that holds something this run has not seen (above), and that is neither empty nor
// `bytes` already (or cannot be read to tell), it is renamed to the first free name of
// "<path>.bak", "<path>.bak2", ... and the rename is synced. When its folder takes no new
// file, it is copied instead to the first free such name of its file name in
// `fallbackFolder` (made when missing; the user's data folder's backups/), so that the save
// can go on. A file another program changed is told once (a save notice naming the backup).
// Throws platform::FileCreateError for `path` when neither works; the file then stays.
void KeepUnknownSideFile(const QString& path, const QByteArray& bytes,
                         const QString& fallbackFolder = QString());

}  // namespace formstate
