/*
 * Entry points for in-place writing and its recovery, built on detail helpers, plus a process-wide
 * write-fault hook for tests. FinishInPlaceWrite clears the journal's leftover temporaries, then
 * replays the journal into the file. ScopedWriteFault installs the predicate that
 * detail::WriteFaultFor consults under a shared mutex.
 */
#include "platform/core/FileReplace.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>

#include "platform/core/FileReplaceDetail.h"
#include "platform/core/FileSystem.h"

namespace platform {

namespace {

std::mutex& FaultMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<bool(const QString&)>& Fault() {
    static std::function<bool(const QString&)> fault;
    return fault;
}

}  // namespace

namespace detail {

bool WriteFaultFor(const QString& path) {
    std::lock_guard<std::mutex> lock(FaultMutex());
    // An empty predicate injects no fault.
    return Fault() && Fault()(path);
}

WriteResult Failed(int error, bool noNewFiles) {
    WriteResult r;
    r.error = error;
    r.noNewFiles = noNewFiles;
    return r;
}

}  // namespace detail

WriteResult WriteInPlace(const QString& path, const QByteArray& bytes, const QString& journal) {
    return detail::InPlace(path, bytes, journal, false);
}

void RemoveLeftoverTemporaries(const QString& path) {
    const QFileInfo info(path);
    const QString prefix = QStringLiteral(".") + info.fileName() + u'.';
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList({prefix + QStringLiteral("*.tmp")},
                                                QDir::Files | QDir::Hidden | QDir::System)) {
        // In ".a.1a2b3c4d.tmp" with prefix ".a." the middle is "1a2b3c4d". Only exactly eight
        // lowercase hex digits qualify, so other files matching the pattern stay.
        const QString middle = name.mid(prefix.size(), name.size() - prefix.size() - 4);
        bool hex = middle.size() == 8;
        for (const QChar c : middle)
            hex = hex && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
        if (hex) RemoveFileDurably(folder.filePath(name));
    }
}

WriteResult FinishInPlaceWrite(const QString& path, const QString& journal) {
    RemoveLeftoverTemporaries(journal);
    const FileBytes kept = ReadWholeFile(journal);
    if (!kept.ok) {
        // A missing journal means no write was interrupted, so the call succeeds with the file
        // unchanged.
        if (detail::IsNoSuchFile(kept.error)) {
            WriteResult nothing;
            nothing.ok = true;
            nothing.way = WriteResult::Way::Unchanged;
            return nothing;
        }
        return detail::Failed(kept.error);
    }
    // The file is gone, so the journal's bytes make a new one, and the journal is dropped only if
    // that succeeds.
    if (!QFileInfo::exists(path)) {
        const WriteResult r = ReplaceFile(path, kept.bytes);
        if (r.ok) detail::DropJournal(journal);
        return r;
    }
    return detail::InPlace(path, kept.bytes, journal, true);
}

ScopedWriteFault::ScopedWriteFault(std::function<bool(const QString&)> failsFor) {
    std::lock_guard<std::mutex> lock(FaultMutex());
    // Keeping the previous predicate lets nested objects restore it as they end.
    previous_ = std::move(Fault());
    Fault() = std::move(failsFor);
}

ScopedWriteFault::~ScopedWriteFault() {
    std::lock_guard<std::mutex> lock(FaultMutex());
    Fault() = std::move(previous_);
}

}  // namespace platform
