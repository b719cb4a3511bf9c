// The installed program's folder on Windows: the one the installer marked, whatever its name
// and whether it can be written; the user's data folder in the roaming application data.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/ProgramPlace.h"

namespace {

TEST(ProgramPlaceWin, TheInstallersMarkAloneMakesTheInstalledProgramsFolder) {
    QTemporaryDir portable, installed;
    ASSERT_TRUE(portable.isValid() && installed.isValid());
    QFile mark(installed.filePath(platform::kInstalledMarkName));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();
    // A folder of that name is no mark.
    ASSERT_TRUE(QDir(portable.path()).mkdir(platform::kInstalledMarkName));

    EXPECT_TRUE(platform::IsInstalledProgramDir(installed.path() + "/"));
    EXPECT_TRUE(platform::IsInstalledProgramDir(installed.path()));
    EXPECT_TRUE(platform::IsInstalledProgramDir(QDir::toNativeSeparators(installed.path()) + "\\"));
    EXPECT_FALSE(platform::IsInstalledProgramDir(portable.path() + "/"));
    // Program Files without the mark (a portable copy unpacked there) is no installed copy.
    EXPECT_FALSE(platform::IsInstalledProgramDir(qEnvironmentVariable("ProgramFiles") + "/"));
}

TEST(ProgramPlaceWin, TheUsersDataFolderIsVexiloInTheRoamingApplicationData) {
    const QString appData = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    ASSERT_FALSE(appData.isEmpty());
    EXPECT_EQ(platform::UserDataFolder().toLower(), (appData + "/Vexilo/").toLower());
    EXPECT_TRUE(platform::UserDataFolder().endsWith("/Vexilo/"));
}

}  // namespace
