// How the store puts settings.dat and the side files on disk. A file is replaced atomically
// where its folder takes new files. Where the folder takes none (a folder an administrator
// prepared, or one made read-only while the window runs) but the file may be written, the
// file is written in place and never truncated first: what only extends it is appended,
// anything else is kept whole in the user's data folder (journal/) until it is whole in
// the file, and a write that a kill interrupted is finished at the next start.
// A folder found taking no new files at start-up is written in place without a word; one
// that stops taking new files later is told once (one save notice for all the store's
// folders that stop together), until a replacement in it succeeds again.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/core/FileSystem.h"

namespace formstate {

// Writes `bytes` into the file `path` as above; returns the stamp of the file written.
// Throws platform::FileCreateError with the reason.
platform::FileStamp WriteStoreFile(const QString& path, const QByteArray& bytes);

// Notes that `folder` took no new files at start-up: writing in place there is expected.
void ExpectWritingInPlace(const QString& folder);

// The journal file that holds the bytes of an in-place write of `path` until it is done:
// in the user's data folder, journal/<key of the file's folder>/<file name>.
QString JournalPathFor(const QString& path);

// Finishes the in-place writes a kill or a crash interrupted for the store's files in
// `settingsDir` (settings.dat and the side files' folders). Returns the files finished.
QStringList FinishInterruptedWrites(const QString& settingsDir);

}  // namespace formstate
