// What a save has to tell the user besides a failure: that another program had changed a
// list under the window (and where its version was kept), or that a folder stopped taking
// new files and is now written in place. Saves post them on whatever thread they run; the
// window's thread takes them and shows each once.
#pragma once

#include <QString>
#include <QStringList>

namespace formstate {

void PostSaveNotice(const QString& text);
// Every notice posted and not yet taken, oldest first.
QStringList TakeSaveNotices();
bool HasSaveNotices();

}  // namespace formstate
