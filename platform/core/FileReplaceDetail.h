#pragma once
// What the two halves of the file replacement share: FileReplace.cpp holds the platform-free
// part (the test seam, finishing an interrupted write in place, the temporaries' clean-up),
// FileReplace_<platform>.cpp the system calls these declarations reach.

#include <QByteArray>
#include <QString>

#include "platform/core/FileReplace.h"

namespace platform::detail {

// Whether the write test seam (ScopedWriteFault) fails writes for `path` now.
bool WriteFaultFor(const QString& path);

// A failed result with the system's error code.
WriteResult Failed(int error, bool noNewFiles = false);

// Whether `error` (a code of ReadWholeFile's) says the file or its folder does not exist.
bool IsNoSuchFile(int error);

// WriteInPlace; with `journalHoldsBytes` the journal already holds `bytes` (a write being
// finished) and is not written again.
WriteResult InPlace(const QString& path, const QByteArray& bytes, const QString& journal,
                    bool journalHoldsBytes);

// Removes a journal that has served, and its folder when that is left empty.
void DropJournal(const QString& journal);

}  // namespace platform::detail
