// The installed program's folder on Linux: anything under /usr, however it is named.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/ProgramPlace.h"

namespace {

TEST(ProgramPlacePosix, OnlyAFolderUnderUsrIsTheInstalledProgramsWhateverItsName) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString link = scratch.filePath("to-usr-lib");
    ASSERT_TRUE(QFile::link("/usr/lib", link));
    // A mark file means nothing on Linux.
    QFile mark(scratch.filePath(platform::kInstalledMarkName));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();
    const struct {
        QString dir;
        bool installed;
    } cases[] = {
        {"/usr", true},
        {"/usr/", true},
        {"/usr/lib/vexilo/", true},
        {"/usr/lib/vexilo/not-made-yet/", true},
        {"/usr/../usr/lib/", true},
        {link + "/", true},
        {"/usrlocal/", false},
        {"/tmp/usr/", false},
        {scratch.path() + "/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::IsInstalledProgramDir(c.dir), c.installed) << c.dir.toStdString();
}

}  // namespace
