// Writing a file so that nothing is lost whatever happens meanwhile: the atomic replacement,
// and the writing in place for a folder that takes no new files, which never truncates
// first, gives the old bytes back on a failure and, killed at any moment, leaves what its
// journal lets the next start finish. Also the reasons the user reads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cerrno>

#include "platform/core/FileReplace.h"
#include "platform/core/SystemError.h"
#include "tests/support/FilePermissions.h"

namespace {

using platform::WriteResult;
using Way = platform::WriteResult::Way;

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        ASSERT_TRUE(QDir(tmp_.path()).mkpath(QStringLiteral("closed")));
        ASSERT_TRUE(QDir(tmp_.path()).mkpath(QStringLiteral("journal")));
    }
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
    ino_t Inode(const QString& relative) const {
        struct stat st = {};
        ::stat(QFile::encodeName(Path(relative)).constData(), &st);
        return st.st_ino;
    }
    QStringList Entries(const QString& relative) const {
        return QDir(Path(relative))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir tmp_;
};

TEST(SystemError, ReasonsAreTheUsersWords) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {ENOSPC, "Диск заполнен"},
        {platform::kShortWrite, "Диск заполнен"},
        {EACCES, "Нет доступа"},
        {EPERM, "Нет доступа"},
        {ENOTDIR, "Это не папка"},
        {EISDIR, "Это папка, а не файл"},
        {EROFS, "Диск доступен только для чтения"},
        {platform::kNotRegularFile, "Это не обычный файл"},
        {platform::kNoNewFiles, "Папка не принимает новые файлы"},
        {123456, "Системная ошибка 123456"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SystemErrorText(c.code), QString::fromUtf8(c.text)) << c.code;
}

TEST_F(Files, AReplacementKeepsThePermissionsFollowsALinkAndLeavesNoTemporaryFile) {
    Write("f", "old");
    ASSERT_TRUE(QFile::setPermissions(Path("f"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::link(Path("f"), Path("link")));
    const WriteResult r = platform::ReplaceFile(Path("link"), "new");
    ASSERT_TRUE(r.ok) << platform::SystemErrorText(r.error).toStdString();
    EXPECT_EQ(Read("f"), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(Path("link")).isSymLink()) << "the link itself was replaced";
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(Path("f")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(r.stamp, platform::StampOf(Path("f")));
    EXPECT_EQ(Entries(QString()), QStringList({"closed", "f", "journal", "link"}));
}

// In place, in a folder an ordinary user may not add to: bytes that extend the file are
// appended; anything else goes through the journal; without a journal only appends are
// made. The file keeps its inode throughout and the journal is gone afterwards.
TEST_F(Files, InPlaceAppendsOrRewritesThroughTheJournal) {
    using testing_support::perms::rw, testing_support::perms::rwx, testing_support::perms::rx;
    struct Case {
        const char* name;
        QByteArray old, bytes;
        bool journal;
        bool ok;
        Way way;
    };
    const Case cases[] = {
        {"the same bytes", "5 12 ", "5 12 ", true, true, Way::Unchanged},
        {"numbers added", "5 12 ", "5 12 7 30 ", true, true, Way::Appended},
        {"numbers added, no journal", "5 12 ", "5 12 7 ", false, true, Way::Appended},
        {"an entry deleted", "5 12 x 7 ", "5 12 7 ", true, true, Way::Rewritten},
        {"a number changed", "5 12 7 ", "5 13 7 ", true, true, Way::Rewritten},
        {"all cleared", "5 12 7 ", "", true, true, Way::Rewritten},
        {"an entry deleted, no journal", "5 12 x 7 ", "5 12 7 ", false, false, Way::Replaced},
    };
    QFile::setPermissions(tmp_.path(), rwx);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::setPermissions(Path("closed"), rwx);
        Write("closed/list.txt", c.old);
        QFile::setPermissions(Path("closed/list.txt"), rw);
        QFile::setPermissions(Path("closed"), rx);
        QFile::setPermissions(Path("journal"), rwx);
        const ino_t inode = Inode("closed/list.txt");
        WriteResult replaced, r;
        {
            testing_support::ScopedNobody nobody;
            ASSERT_TRUE(nobody.Binding());
            replaced = platform::ReplaceFile(Path("closed/list.txt"), c.bytes);
            r = platform::WriteInPlace(Path("closed/list.txt"), c.bytes,
                                       c.journal ? Path("journal/list.txt") : QString());
        }
        EXPECT_FALSE(replaced.ok);
        EXPECT_TRUE(replaced.noNewFiles) << "the folder refuses; the caller may write in place";
        EXPECT_EQ(r.ok, c.ok) << platform::SystemErrorText(r.error).toStdString();
        EXPECT_EQ(Read("closed/list.txt"), c.ok ? c.bytes : c.old);
        if (c.ok) {
            EXPECT_EQ(r.way, c.way);
        } else {
            EXPECT_EQ(r.error, platform::kNoNewFiles);
        }
        EXPECT_EQ(Inode("closed/list.txt"), inode);
        EXPECT_EQ(Entries("closed"), QStringList({"list.txt"}));
        EXPECT_EQ(Entries("journal"), QStringList()) << "the journal outlived the write";
    }
    QFile::setPermissions(Path("closed"), rwx);
}

// A failure while the bytes go in (a full disk) gives the file its old bytes back, for an
// append and for a rewrite alike.
TEST_F(Files, AFailedWriteInPlaceLeavesTheOldBytes) {
    for (const QByteArray& bytes : {QByteArray("5 12 7 30 "), QByteArray("7 ")}) {
        Write("list.txt", "5 12 7 ");
        {
            platform::ScopedWriteFault full(
                [](const QString& p) { return p.endsWith("list.txt"); });
            const WriteResult r =
                platform::WriteInPlace(Path("list.txt"), bytes, Path("journal/list.txt"));
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error, ENOSPC);
        }
        EXPECT_EQ(Read("list.txt"), QByteArray("5 12 7 ")) << bytes.constData();
        EXPECT_EQ(Entries("journal"), QStringList());
    }
}

TEST_F(Files, AJournalLeftBehindIsFinishedAtTheNextStart) {
    // A rewrite killed half-way: the file holds the new beginning over the old end.
    Write("list.txt", "5 13 x 7 ");
    Write("journal/list.txt", "5 13 7 ");
    WriteResult r = platform::FinishInPlaceWrite(Path("list.txt"), Path("journal/list.txt"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(Read("list.txt"), QByteArray("5 13 7 "));
    EXPECT_EQ(Entries("journal"), QStringList());
    // Nothing left to finish.
    r = platform::FinishInPlaceWrite(Path("list.txt"), Path("journal/list.txt"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.way, Way::Unchanged);
    EXPECT_EQ(Read("list.txt"), QByteArray("5 13 7 "));
}

// Another process writes list after list in place, each a different edit (appends, a
// deleted entry, a changed number), and is killed at a random moment. The file, once its
// journal is finished, holds the last list the writer reported done or the one it was
// writing: never less, never a mix.
TEST_F(Files, KillsAtRandomMomentsNeverLeaveLessThanTheLastListWritten) {
    QRandomGenerator rng(27);
    std::vector<QByteArray> lists{"5 12 "};
    for (int i = 1; i < 400; ++i) {
        QByteArray next = lists.back();
        switch (rng.bounded(4)) {
            case 0:
            case 1:
                next += QByteArray::number(rng.bounded(1, 37)) + ' ';
                break;
            case 2:
                next = next.mid(next.indexOf(' ') + 1) + "9 ";  // the first entry deleted
                break;
            default:
                next += QByteArray(3000, '7') + ' ';  // crosses pages
        }
        lists.push_back(next);
    }
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        Write("list.txt", lists[0]);
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            for (size_t i = 1; i < lists.size(); ++i) {
                if (!platform::WriteInPlace(Path("list.txt"), lists[i], Path("journal/list.txt"))
                         .ok)
                    ::_exit(3);
                const uint16_t index = static_cast<uint16_t>(i);
                if (::write(done[1], &index, sizeof index) != sizeof index) ::_exit(4);
            }
            ::_exit(0);
        }
        ::close(done[1]);
        ::usleep(static_cast<useconds_t>(rng.bounded(1000, 60000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        uint16_t index = 0, last = 0;
        while (::read(done[0], &index, sizeof index) == sizeof index)
            last = index;
        ::close(done[0]);
        ASSERT_TRUE(platform::FinishInPlaceWrite(Path("list.txt"), Path("journal/list.txt")).ok);
        const QByteArray now = Read("list.txt");
        const bool lastDone = now == lists[last];
        const bool inProgress = last + 1u < lists.size() && now == lists[last + 1];
        EXPECT_TRUE(lastDone || inProgress)
            << "after list " << last << " the file holds " << now.size() << " bytes";
        EXPECT_EQ(Entries("journal"), QStringList());
    }
}

}  // namespace
