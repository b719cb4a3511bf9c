// Putting new bytes into a file so that no kill, crash or full disk leaves less than its old
// bytes or its new ones. Where the folder takes new files, the bytes go to a temporary file
// beside it, are synced and renamed over the old one. Where the folder takes none (a folder
// an administrator prepared, or one made read-only while the program runs) but the file may
// be written, it is written in place without ever being truncated first: bytes that only
// extend it are appended; anything else is first kept whole in a journal file elsewhere,
// so that an interrupted rewrite can be finished at the next start.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "platform/core/FileSystem.h"

namespace platform {

// How a write went.
struct WriteResult {
    bool ok = false;
    int error = 0;  // SystemError.h
    // The folder took no new file, though the system might let the file itself be written:
    // a caller may try WriteInPlace.
    bool noNewFiles = false;
    // For WriteInPlace: the bytes were the file's already, were appended, or rewrote it.
    enum class Way { Replaced, Unchanged, Appended, Rewritten } way = Way::Replaced;
    FileStamp stamp;  // the file as it stands after a successful write
};

// Replaces the file's bytes atomically (temporary file, sync, rename, sync of the folder).
// An existing file keeps its permissions; a link is followed to the file it names. On
// failure the old file is untouched and no temporary file remains.
WriteResult ReplaceFile(const QString& path, const QByteArray& bytes);

// Writes the existing regular file `path` in place, never truncating it first. When `bytes`
// begin with the file's bytes, only the rest is appended. Otherwise (and for an append that
// runs past the page where the file ends, which a kill could cut) `bytes` are first put
// whole into `journal` (by ReplaceFile; its folder is made when missing), then written over
// the file from the first byte that differs, and the file is cut to their length last; the
// journal (and its folder, when left empty) is removed once the file holds them. With an
// empty `journal` only appends are made (kNoNewFiles otherwise). A failure gives the file
// its old bytes back.
WriteResult WriteInPlace(const QString& path, const QByteArray& bytes, const QString& journal);

// Finishes a write in place that a kill or a crash interrupted: when `journal` exists, the
// file `path` gets its bytes (in place, or by ReplaceFile when the file is gone) and the
// journal is removed, with any temporary file of the journal's a kill left. Nothing to do
// gives ok.
WriteResult FinishInPlaceWrite(const QString& path, const QString& journal);

// Removes the temporary files that ReplaceFile of `path` left when it was killed before
// its rename (only while nobody else may be writing the file: after the folder's lock).
void RemoveLeftoverTemporaries(const QString& path);

// Test seam: while an object lives, every write for a path on which `failsFor` answers true
// gives up as a full disk would: ReplaceFile after its temporary file is written, before the
// rename; WriteInPlace after its bytes are written, before the sync (and gives the file its
// old bytes back).
class ScopedWriteFault {
public:
    explicit ScopedWriteFault(std::function<bool(const QString& path)> failsFor);
    ~ScopedWriteFault();
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;

private:
    std::function<bool(const QString&)> previous_;
};

}  // namespace platform
