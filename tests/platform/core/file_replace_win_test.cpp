// Putting new bytes into a file on Windows: an atomic replacement through a temporary file
// and a rename, writes in place through a journal, what a kill leaves finished at the next
// start, kills at random moments in another process, the file system's questions, and
// Windows' reasons in the user's words.
#include <gtest/gtest.h>
#include <windows.h>
// windows.h names its ReplaceFileW so; platform::ReplaceFile keeps its own name.
#undef ReplaceFile

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/core/FileReplace.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SystemError.h"

namespace {

using platform::WriteResult;
using Way = platform::WriteResult::Way;

// The writer that the kill test starts in a process of its own: this test binary, started
// again with the file, the way of writing and the journal in the environment (see the
// disabled test at the end).
constexpr char kWriterFile[] = "VEXILO_TEST_WRITER_FILE";
constexpr char kWriterWay[] = "VEXILO_TEST_WRITER_WAY";  // "replace" or "in place"
constexpr char kWriterJournal[] = "VEXILO_TEST_WRITER_JOURNAL";

// The lists the writer writes one after the other, each a different edit of the one
// before: numbers added, the first entry deleted, a long entry that crosses pages.
std::vector<QByteArray> ListsToWrite() {
    QRandomGenerator rng(30);
    std::vector<QByteArray> lists{"5 12 "};
    for (int i = 1; i < 400; ++i) {
        QByteArray next = lists.back();
        switch (rng.bounded(4)) {
            case 0:
            case 1:
                next += QByteArray::number(rng.bounded(1, 37)) + ' ';
                break;
            case 2:
                next = next.mid(next.indexOf(' ') + 1) + "9 ";
                break;
            default:
                next += QByteArray(3000, '7') + ' ';
        }
        lists.push_back(next);
    }
    return lists;
}

class WinFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }
    QString Path(const QString& relative) const { return tmp_.path() + u'/' + relative; }
    QByteArray Read(const QString& relative) const {
        QFile f(Path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void Write(const QString& relative, const QByteArray& bytes) const {
        QFile f(Path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QStringList Entries(const QString& relative = QString()) const {
        return QDir(Path(relative))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
    static void MakeReadOnly(const QString& path, bool readOnly) {
        const std::wstring wide = QDir::toNativeSeparators(path).toStdWString();
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        ::SetFileAttributesW(wide.c_str(), readOnly ? attributes | FILE_ATTRIBUTE_READONLY
                                                    : attributes & ~FILE_ATTRIBUTE_READONLY);
    }

    QTemporaryDir tmp_;
};

TEST(SystemErrorWin, WindowsReasonsAreTheUsersWords) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {ERROR_DISK_FULL, "Диск заполнен"},
        {ERROR_HANDLE_DISK_FULL, "Диск заполнен"},
        {ERROR_ACCESS_DENIED, "Нет доступа"},
        {ERROR_FILE_NOT_FOUND, "Нет такого файла или папки"},
        {ERROR_PATH_NOT_FOUND, "Нет такого файла или папки"},
        {ERROR_SHARING_VIOLATION, "Файл занят"},
        {ERROR_WRITE_PROTECT, "Диск доступен только для чтения"},
        {336, "Это папка, а не файл"},  // ERROR_DIRECTORY_NOT_SUPPORTED
        {platform::kNotRegularFile, "Это не обычный файл"},
        {platform::kNoNewFiles, "Папка не принимает новые файлы"},
        {12345, "Системная ошибка 12345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SystemErrorText(c.code), QString::fromUtf8(c.text)) << c.code;
    ::SetLastError(ERROR_SHARING_VIOLATION);
    EXPECT_EQ(platform::LastSystemError(), ERROR_SHARING_VIOLATION);
}

TEST_F(WinFiles, AReplacementIsAnotherFileWithTheNewBytesAndLeavesNoTemporaryFile) {
    Write("f", "old");
    const platform::FileStamp before = platform::StampOf(Path("f"));
    ASSERT_TRUE(before.exists);
    const WriteResult r = platform::ReplaceFile(Path("f"), "new bytes");
    ASSERT_TRUE(r.ok) << platform::SystemErrorText(r.error).toStdString();
    EXPECT_EQ(Read("f"), "new bytes");
    EXPECT_EQ(r.stamp, platform::StampOf(Path("f")));
    EXPECT_NE(r.stamp.inode, before.inode) << "renamed over, not rewritten";
    EXPECT_EQ(r.stamp.size, 9);
    EXPECT_EQ(Entries(), QStringList{"f"});
    // A new file too.
    ASSERT_TRUE(platform::ReplaceFile(Path("g"), "").ok);
    EXPECT_EQ(Read("g"), "");
}

TEST_F(WinFiles, AFailedReplacementLeavesTheOldFileAndNothingElse) {
    Write("f", "old");
    {
        platform::ScopedWriteFault full([](const QString& path) { return path.endsWith("/f"); });
        const WriteResult r = platform::ReplaceFile(Path("f"), "new");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(platform::SystemErrorText(r.error), QStringLiteral("Диск заполнен"));
    }
    EXPECT_EQ(Read("f"), "old");
    EXPECT_EQ(Entries(), QStringList{"f"});

    // A read-only file is refused for good (Windows keeps it read-only for everybody).
    MakeReadOnly(Path("f"), true);
    EXPECT_FALSE(platform::MayWriteFile(Path("f")));
    const WriteResult refused = platform::ReplaceFile(Path("f"), "new");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(platform::SystemErrorText(refused.error), QStringLiteral("Нет доступа"));
    EXPECT_EQ(Read("f"), "old");
    EXPECT_EQ(Entries(), QStringList{"f"});
    MakeReadOnly(Path("f"), false);
    EXPECT_TRUE(platform::MayWriteFile(Path("f")));

    // A folder where the file goes.
    ASSERT_TRUE(QDir(tmp_.path()).mkdir("sub"));
    const WriteResult folder = platform::ReplaceFile(Path("sub"), "x");
    EXPECT_FALSE(folder.ok);
    EXPECT_EQ(platform::SystemErrorText(folder.error), QStringLiteral("Это папка, а не файл"));
    // A folder that does not exist.
    EXPECT_FALSE(platform::ReplaceFile(Path("nowhere/f"), "x").ok);
}

TEST_F(WinFiles, AReplacementWaitsForAReaderThatHoldsTheFileAMoment) {
    // A virus scanner or an indexer that has the file open refuses the rename for a moment:
    // the replacement is tried again, and succeeds once the reader lets go.
    Write("f", "old");
    const HANDLE reader = ::CreateFileW(
        QDir::toNativeSeparators(Path("f")).toStdWString().c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    std::thread scanner([reader] {
        ::Sleep(300);
        ::CloseHandle(reader);
    });
    const WriteResult r = platform::ReplaceFile(Path("f"), "new");
    scanner.join();
    ASSERT_TRUE(r.ok) << platform::SystemErrorText(r.error).toStdString();
    EXPECT_EQ(Read("f"), "new");
    EXPECT_EQ(Entries(), QStringList{"f"});
}

TEST_F(WinFiles, InPlaceAppendsOrRewritesThroughTheJournal) {
    const struct {
        const char* name;
        QByteArray old;
        QByteArray bytes;
        Way way;
    } cases[] = {
        {"the same bytes", "5 12 ", "5 12 ", Way::Unchanged},
        {"numbers added", "5 12 ", "5 12 7 30 ", Way::Appended},
        {"an entry deleted", "5 12 x 7 ", "5 12 7 ", Way::Rewritten},
        {"a number changed", "5 12 7 ", "5 13 7 ", Way::Rewritten},
        {"all cleared", "5 12 7 ", "", Way::Rewritten},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("list.txt", c.old);
        const platform::FileStamp before = platform::StampOf(Path("list.txt"));
        const WriteResult r =
            platform::WriteInPlace(Path("list.txt"), c.bytes, Path("journal/list.txt"));
        ASSERT_TRUE(r.ok) << platform::SystemErrorText(r.error).toStdString();
        EXPECT_EQ(r.way, c.way);
        EXPECT_EQ(Read("list.txt"), c.bytes);
        EXPECT_EQ(r.stamp.inode, before.inode) << "the same file, written in place";
        EXPECT_FALSE(QFileInfo::exists(Path("journal/list.txt"))) << "the journal has served";
        EXPECT_FALSE(QFileInfo::exists(Path("journal"))) << "and its folder, left empty";
    }
    // Without a journal only appends are made.
    Write("list.txt", "5 12 7 ");
    const WriteResult refused = platform::WriteInPlace(Path("list.txt"), "5 7 ", QString());
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, platform::kNoNewFiles);
    EXPECT_EQ(Read("list.txt"), "5 12 7 ");
    EXPECT_TRUE(platform::WriteInPlace(Path("list.txt"), "5 12 7 9 ", QString()).ok);
    EXPECT_EQ(Read("list.txt"), "5 12 7 9 ");
}

TEST_F(WinFiles, AFailedWriteInPlaceLeavesTheOldBytes) {
    Write("list.txt", "5 12 7 ");
    platform::ScopedWriteFault full([](const QString& path) { return path.endsWith("list.txt"); });
    for (const QByteArray& bytes : {QByteArray("5 12 7 30 "), QByteArray("5 7 ")}) {
        const WriteResult r =
            platform::WriteInPlace(Path("list.txt"), bytes, Path("journal/list.txt"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(Read("list.txt"), "5 12 7 ") << bytes.constData();
    }
}

TEST_F(WinFiles, WhatAKillLeftIsFinishedOrRemovedAtTheNextStart) {
    // A rewrite killed after its journal was written: the next start gives the file the
    // journal's bytes and removes the journal.
    Write("list.txt", "5 12 7 ");
    ASSERT_TRUE(QDir(tmp_.path()).mkdir("journal"));
    Write("journal/list.txt", "5 7 ");
    const WriteResult finished =
        platform::FinishInPlaceWrite(Path("list.txt"), Path("journal/list.txt"));
    ASSERT_TRUE(finished.ok);
    EXPECT_EQ(Read("list.txt"), "5 7 ");
    EXPECT_FALSE(QFileInfo::exists(Path("journal/list.txt")));
    // Nothing to finish is fine.
    EXPECT_TRUE(platform::FinishInPlaceWrite(Path("list.txt"), Path("journal/list.txt")).ok);

    // A replacement killed before its rename leaves its temporary file; only those go.
    Write(".settings.dat.0123abcd.tmp", "half");
    Write(".settings.dat.notmine.tmp", "a user's");
    Write("settings.dat", "whole");
    platform::RemoveLeftoverTemporaries(Path("settings.dat"));
    EXPECT_FALSE(QFileInfo::exists(Path(".settings.dat.0123abcd.tmp")));
    EXPECT_TRUE(QFileInfo::exists(Path(".settings.dat.notmine.tmp")));
    EXPECT_EQ(Read("settings.dat"), "whole");
}

TEST_F(WinFiles, TheFileSystemsQuestionsAndDurableSteps) {
    EXPECT_TRUE(platform::MayCreateFilesIn(tmp_.path()));
    EXPECT_FALSE(platform::MayCreateFilesIn(Path("missing")));
    EXPECT_FALSE(platform::MayWriteFile(Path("missing")));
    EXPECT_FALSE(platform::StampOf(Path("missing")).exists);

    int error = 0;
    ASSERT_TRUE(platform::MakeFolderDurably(Path("a/b/c"), &error)) << error;
    EXPECT_TRUE(QFileInfo(Path("a/b/c")).isDir());
    EXPECT_TRUE(platform::MakeFolderDurably(Path("a/b/c")));
    Write("a/file", "x");
    EXPECT_FALSE(platform::MakeFolderDurably(Path("a/file/d"), &error));

    ASSERT_TRUE(platform::CopyFileDurably(Path("a/file"), Path("a/copy")));
    EXPECT_EQ(Read("a/copy"), "x");
    EXPECT_FALSE(platform::CopyFileDurably(Path("a/file"), Path("a/copy"))) << "never over a file";
    EXPECT_FALSE(platform::RenameDurably(Path("a/file"), Path("a/copy"))) << "never over a file";
    ASSERT_TRUE(platform::RenameDurably(Path("a/file"), Path("a/moved")));
    EXPECT_EQ(Read("a/moved"), "x");
    ASSERT_TRUE(platform::RemoveFileDurably(Path("a/moved")));
    EXPECT_TRUE(platform::RemoveFileDurably(Path("a/moved"))) << "a missing file is no error";

    // Whole reads: a file, not a folder, not a device.
    Write("r", "bytes");
    const platform::FileBytes read = platform::ReadWholeFile(Path("r"));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.bytes, "bytes");
    EXPECT_EQ(read.stamp, platform::StampOf(Path("r")));
    EXPECT_EQ(platform::ReadWholeFile(Path("a")).error, 336);
    EXPECT_EQ(platform::ReadWholeFile(QStringLiteral("NUL")).error, platform::kNotRegularFile);
}

// Another process writes list after list, replacing the file or writing it in place, and
// is ended by TerminateProcess (what Task Manager's "End task" and a power cut leave is no
// kinder) at a random moment. Once the next start has finished the journal and removed the
// temporary files, the file holds the last list the writer reported done or the one it was
// writing: never less, never a mix, and no temporary file or journal is left.
TEST_F(WinFiles, KillsAtRandomMomentsNeverLeaveLessThanTheLastListWritten) {
    const std::vector<QByteArray> lists = ListsToWrite();
    QRandomGenerator rng(31);
    for (const char* way : {"replace", "in place"}) {
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(testing::Message() << way << ", round " << round);
            Write("list.txt", lists[0]);
            QProcess writer;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(kWriterFile, Path("list.txt"));
            env.insert(kWriterWay, QString::fromLatin1(way));
            env.insert(kWriterJournal, Path("journal/list.txt"));
            writer.setProcessEnvironment(env);
            writer.start(QCoreApplication::applicationFilePath(),
                         {"--gtest_also_run_disabled_tests",
                          "--gtest_filter=WinFileWriter.DISABLED_WriteListsUntilKilled"});
            ASSERT_TRUE(writer.waitForStarted(30000));
            // The kill lands while the lists go in, not while the process starts.
            QByteArray said;
            while (!said.contains("list ") && writer.waitForReadyRead(60000))
                said += writer.readAllStandardOutput();
            ASSERT_TRUE(said.contains("list ")) << "the writer wrote nothing";
            QThread::msleep(rng.bounded(1, 80));
            ASSERT_EQ(writer.state(), QProcess::Running)
                << "the writer gave up: " << (said + writer.readAll()).toStdString();
            writer.kill();
            ASSERT_TRUE(writer.waitForFinished(30000));
            said += writer.readAllStandardOutput();
            // The last count said whole (a line cut by the kill is not).
            size_t last = 0;
            const QList<QByteArray> lines = said.split('\n');
            for (int i = 0; i + 1 < lines.size(); ++i)
                if (lines[i].startsWith("list "))
                    last = std::max(last, static_cast<size_t>(lines[i].mid(5).toULong()));
            const QByteArray& lastDone = lists[last % lists.size()];
            const QByteArray& inProgress = lists[(last + 1) % lists.size()];

            if (std::string(way) == "in place") {
                ASSERT_TRUE(
                    platform::FinishInPlaceWrite(Path("list.txt"), Path("journal/list.txt")).ok);
            }
            platform::RemoveLeftoverTemporaries(Path("list.txt"));
            const QByteArray now = Read("list.txt");
            EXPECT_TRUE(now == lastDone || now == inProgress)
                << "after list " << last << " the file holds " << now.size() << " bytes";
            // A kill before the journal was written leaves its folder, empty, as on Linux.
            QStringList left = Entries();
            left.removeOne("journal");
            EXPECT_EQ(left, QStringList{"list.txt"});
            EXPECT_EQ(Entries("journal"), QStringList());
        }
    }
}

// Not a test: the writer that the test above starts in a process of its own. It goes round
// the lists until it is killed and says the count of every list once the list is in the
// file (list n is lists[n % size]).
TEST(WinFileWriter, DISABLED_WriteListsUntilKilled) {
    const QString file = qEnvironmentVariable(kWriterFile);
    if (file.isEmpty()) GTEST_SKIP() << "run by the test above only";
    const bool inPlace = qEnvironmentVariable(kWriterWay) == QLatin1String("in place");
    const QString journal = qEnvironmentVariable(kWriterJournal);
    const std::vector<QByteArray> lists = ListsToWrite();
    for (size_t n = 0;; ++n) {
        const QByteArray& list = lists[n % lists.size()];
        const WriteResult r = inPlace ? platform::WriteInPlace(file, list, journal)
                                      : platform::ReplaceFile(file, list);
        ASSERT_TRUE(r.ok) << platform::SystemErrorText(r.error).toStdString();
        std::printf("list %zu\n", n);
        std::fflush(stdout);
    }
}

}  // namespace
