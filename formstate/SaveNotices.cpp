/*
 * A process-wide list of notices guarded by one mutex: posts from any thread append to it, and
 * taking it empties it.
 */
#include "formstate/SaveNotices.h"

#include <mutex>

namespace formstate {

namespace {

std::mutex& NoticesMutex() {
    static std::mutex mutex;
    return mutex;
}

QStringList& Notices() {
    static QStringList notices;
    return notices;
}

}  // namespace

void PostSaveNotice(const QString& text) {
    std::lock_guard<std::mutex> lock(NoticesMutex());
    Notices() << text;
}

QStringList TakeSaveNotices() {
    std::lock_guard<std::mutex> lock(NoticesMutex());
    QStringList taken;
    // The swap under the lock leaves the list empty, so no notice is returned twice.
    taken.swap(Notices());
    return taken;
}

bool HasSaveNotices() {
    std::lock_guard<std::mutex> lock(NoticesMutex());
    return !Notices().isEmpty();
}

}  // namespace formstate
