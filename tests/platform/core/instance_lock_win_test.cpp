// The folder lock on Windows: one holder per folder whatever name the folder goes by, in
// this process and in another; a killed holder's lock goes to the next start.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "platform/core/InstanceLock.h"

namespace {

using platform::InstanceLock;

// The helper that holds a lock in a process of its own: this test binary, started again
// with the folder in the environment (see the disabled test at the end).
constexpr char kHoldVariable[] = "VEXILO_TEST_HOLD_FOLDER";

class WinFolders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.isValid());
        ASSERT_TRUE(QDir(scratch_.path()).mkpath("Real/inside"));
        ASSERT_TRUE(QDir(scratch_.path()).mkpath("other"));
    }
    QString Path(const QString& name) const { return scratch_.path() + "/" + name; }

    // Starts a process that takes the lock of `folder`, says "held" or "taken" and then
    // waits to be killed.
    std::unique_ptr<QProcess> StartHolder(const QString& folder) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kHoldVariable, folder);
        process->setProcessEnvironment(env);
        process->start(QCoreApplication::applicationFilePath(),
                       {"--gtest_also_run_disabled_tests",
                        "--gtest_filter=WinLockHolder.DISABLED_HoldTheLockUntilKilled"});
        EXPECT_TRUE(process->waitForStarted(30000));
        return process;
    }

    // What the holder said about its lock.
    static QString Said(QProcess& process) {
        QByteArray out;
        while (!out.contains("held") && !out.contains("taken") && process.waitForReadyRead(60000))
            out += process.readAllStandardOutput();
        return out.contains("held") ? "held" : out.contains("taken") ? "taken" : "nothing";
    }

    QTemporaryDir scratch_;
};

TEST_F(WinFolders, OneHolderAtATimeWhateverTheFolderIsCalled) {
    {
        InstanceLock first(Path("Real"));
        ASSERT_EQ(first.state(), InstanceLock::State::Held) << first.Error().toStdString();
        for (const QString& sameFolder :
             {Path("Real"), Path("Real/"), Path("REAL"), Path("real/inside/.."),
              QDir::toNativeSeparators(Path("Real")) + "\\"}) {
            InstanceLock second(sameFolder);
            EXPECT_EQ(second.state(), InstanceLock::State::Taken) << sameFolder.toStdString();
        }
        InstanceLock elsewhere(Path("other"));
        EXPECT_EQ(elsewhere.state(), InstanceLock::State::Held);
        InstanceLock inside(Path("Real/inside"));
        EXPECT_EQ(inside.state(), InstanceLock::State::Held) << "a folder inside is another";
    }
    InstanceLock after(Path("real"));
    EXPECT_EQ(after.state(), InstanceLock::State::Held) << "released when its holder went";
    // Nothing was made in the folder.
    EXPECT_TRUE(QDir(Path("Real")).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}

TEST_F(WinFolders, AMissingFolderOrAFileIsUnavailable) {
    InstanceLock missing(Path("missing"));
    EXPECT_EQ(missing.state(), InstanceLock::State::Unavailable);
    EXPECT_FALSE(missing.Error().isEmpty());
    QFile file(Path("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    InstanceLock onFile(Path("file"));
    EXPECT_EQ(onFile.state(), InstanceLock::State::Unavailable);
}

TEST_F(WinFolders, AnotherProcessHoldsItUntilItIsKilled) {
    auto holder = StartHolder(Path("Real"));
    ASSERT_EQ(Said(*holder), "held");
    {
        InstanceLock mine(Path("REAL/"));
        EXPECT_EQ(mine.state(), InstanceLock::State::Taken);
    }
    // Killed, as the task manager ends a program: the lock is the next start's.
    holder->kill();
    ASSERT_TRUE(holder->waitForFinished(30000));
    InstanceLock next(Path("Real"));
    EXPECT_EQ(next.state(), InstanceLock::State::Held) << next.Error().toStdString();
    // And while this process holds it, another start finds it taken.
    auto second = StartHolder(Path("Real"));
    EXPECT_EQ(Said(*second), "taken");
    second->kill();
    second->waitForFinished(30000);
}

TEST(WinRuntimeDir, IsTheUsersTemporaryFolder) {
    const QString dir = platform::RuntimeDir();
    EXPECT_TRUE(dir.endsWith('/'));
    EXPECT_EQ(QDir(dir).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
}

// Not a test: the lock holder that the tests above start in a process of its own.
TEST(WinLockHolder, DISABLED_HoldTheLockUntilKilled) {
    const QString folder = qEnvironmentVariable(kHoldVariable);
    if (folder.isEmpty()) GTEST_SKIP() << "run by the tests above only";
    InstanceLock lock(folder);
    std::printf("%s\n", lock.state() == InstanceLock::State::Held ? "held" : "taken");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

}  // namespace
