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
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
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

// The durable steps, run in a process of their own under strace: what a step makes, renames
// or removes reaches the disk only when the file itself and the folder that names it are
// synced after the change. The folder is named by VEXILO_DURABLE_DIR.
TEST(DurableSteps, DISABLED_RunUnderTrace) {
    const QString dir = qEnvironmentVariable("VEXILO_DURABLE_DIR");
    ASSERT_FALSE(dir.isEmpty());
    QFile source(dir + QStringLiteral("/source"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("5 12 7 ");
    source.close();
    int error = 0;
    ASSERT_TRUE(platform::MakeFolderDurably(dir + QStringLiteral("/a/b/c"), &error)) << error;
    ASSERT_TRUE(platform::CopyFileDurably(dir + QStringLiteral("/source"),
                                          dir + QStringLiteral("/a/b/copy"), &error))
        << error;
    ASSERT_TRUE(platform::RenameDurably(dir + QStringLiteral("/a/b/copy"),
                                        dir + QStringLiteral("/moved"), &error))
        << error;
    ASSERT_TRUE(platform::RemoveFileDurably(dir + QStringLiteral("/source"), &error)) << error;
    ASSERT_TRUE(platform::ReplaceFile(dir + QStringLiteral("/moved"), "5 12 7 33 ").ok);
}

// strace's lines (with -y, every descriptor followed by its path) and the questions the test
// asks of them, in the order the calls were made.
class Trace {
public:
    explicit Trace(const QString& log) {
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n')) {
                // Each line begins with the process's id (strace -f), padded with spaces
                // to five places.
                static const QRegularExpression pid(QStringLiteral("^\\d+ +"));
                lines_.push_back(QString::fromUtf8(line).remove(pid));
            }
    }
    // The first successful call of `call` naming `path` (as its argument or as a
    // descriptor's path) at or after line `from`; -1 when there is none.
    int Find(const QString& call, const QString& path, int from = 0) const {
        const QString quoted = u'"' + path + u'"', described = u'<' + path + u'>';
        for (int i = std::max(from, 0); i < static_cast<int>(lines_.size()); ++i) {
            const QString& l = lines_[i];
            if (l.startsWith(call + u'(') && (l.contains(quoted) || l.contains(described)) &&
                !l.contains(QStringLiteral(") = -1")))
                return i;
        }
        return -1;
    }
    // Whether `path` was synced (fsync or fdatasync on a descriptor of it) after line
    // `after` and before line `before` (-1: by the end).
    bool SyncedBetween(const QString& path, int after, int before = -1) const {
        if (after < 0) return false;
        if (before < 0) before = static_cast<int>(lines_.size());
        for (const QString& call : {QStringLiteral("fsync"), QStringLiteral("fdatasync")}) {
            const int synced = Find(call, path, after + 1);
            if (synced > after && synced < before) return true;
        }
        return false;
    }
    // The path of the first file that a successful call of `call` at or after line `from`
    // made directly in `folder`: the path of the descriptor the call returned.
    QString MadeIn(const QString& call, const QString& folder, int from, int* line) const {
        for (int i = std::max(from, 0); i < static_cast<int>(lines_.size()); ++i) {
            const QString& l = lines_[i];
            const int ret = l.lastIndexOf(QStringLiteral(") = "));
            if (!l.startsWith(call + u'(') || !l.contains(QStringLiteral("O_CREAT")) || ret < 0)
                continue;
            const int open = l.indexOf(u'<', ret), close = l.lastIndexOf(u'>');
            if (open < 0 || close < open) continue;
            const QString made = l.mid(open + 1, close - open - 1);
            if (made.startsWith(folder + u'/') && !made.mid(folder.size() + 1).contains(u'/')) {
                *line = i;
                return made;
            }
        }
        return QString();
    }
    bool Empty() const { return lines_.size() < 2; }
    // The lines naming `path`, for a failure's message.
    std::string Naming(const QString& path) const {
        QString text;
        for (const QString& l : lines_)
            if (l.contains(path)) text += l + u'\n';
        return text.toStdString();
    }

private:
    std::vector<QString> lines_;
};

TEST(DurableSteps, EveryNameMadeRenamedOrRemovedIsSyncedIntoItsFolder) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The path as the system gives it back (strace prints resolved paths).
    const QString dir = QFileInfo(tmp.path()).canonicalFilePath();
    QTemporaryDir logDir;
    ASSERT_TRUE(logDir.isValid());
    const QString log = logDir.filePath(QStringLiteral("strace.log"));
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    QProcess strace;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VEXILO_DURABLE_DIR"), dir);
    // A traced process cannot stop its threads for the leak check (the sanitizer build).
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    strace.setProcessEnvironment(env);
    strace.start(
        QStringLiteral("strace"),
        {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"), QStringLiteral("-e"),
         QStringLiteral("trace=mkdir,mkdirat,open,openat,creat,fsync,fdatasync,rename,"
                        "renameat,renameat2,link,linkat,unlink,unlinkat"),
         QStringLiteral("-o"), log, QFile::decodeName(self),
         QStringLiteral("--gtest_filter=DurableSteps.DISABLED_RunUnderTrace"),
         QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(strace.waitForStarted()) << "strace is needed: ./vexilo installs it for the tests";
    ASSERT_TRUE(strace.waitForFinished(120000));
    const std::string output =
        (strace.readAllStandardOutput() + strace.readAllStandardError()).toStdString();
    ASSERT_EQ(strace.exitStatus(), QProcess::NormalExit) << output;
    ASSERT_EQ(strace.exitCode(), 0) << output;
    // The steps ran (a filter that matched nothing would end well too).
    ASSERT_NE(output.find("[       OK ] DurableSteps.DISABLED_RunUnderTrace"), std::string::npos)
        << output;
    const Trace trace(log);
    ASSERT_FALSE(trace.Empty());

    const auto path = [&dir](const char* relative) { return dir + u'/' + QLatin1String(relative); };
    // The steps in the order they ran; each one's syncs come before the next step.
    const int copied = trace.Find(QStringLiteral("openat"), path("a/b/copy"));
    int renamed = trace.Find(QStringLiteral("renameat2"), path("moved"));
    if (renamed < 0) renamed = trace.Find(QStringLiteral("link"), path("moved"));
    const int removed = trace.Find(QStringLiteral("unlink"), path("source"));
    int made = -1;
    const QString temporary = trace.MadeIn(QStringLiteral("openat"), dir, removed, &made);
    int replaced = -1;
    for (const char* call : {"rename", "renameat", "renameat2"})
        if (replaced < 0) replaced = trace.Find(QLatin1String(call), temporary, made);
    SCOPED_TRACE(trace.Naming(dir));
    ASSERT_GE(copied, 0) << "the copy made";
    ASSERT_GT(renamed, copied) << "the copy renamed";
    ASSERT_GT(removed, renamed) << "the source removed";
    ASSERT_FALSE(temporary.isEmpty()) << "the replacement's new file";
    ASSERT_GT(replaced, made) << "the new file renamed over the list";

    // Each folder made, synced into the folder above it before the next one is made.
    int next = copied;
    for (const char* folder : {"a/b/c", "a/b", "a"}) {
        SCOPED_TRACE(folder);
        const int line = trace.Find(QStringLiteral("mkdir"), path(folder));
        ASSERT_GE(line, 0) << "made";
        EXPECT_TRUE(trace.SyncedBetween(QFileInfo(path(folder)).absolutePath(), line, next));
        next = line;
    }
    // The copy: its bytes synced, then its name in its folder.
    const int copySynced = trace.Find(QStringLiteral("fsync"), path("a/b/copy"), copied);
    EXPECT_TRUE(copySynced > copied && copySynced < renamed) << "the copy's bytes";
    EXPECT_TRUE(trace.SyncedBetween(path("a/b"), copySynced, renamed)) << "the copy's name";
    // The rename: both folders.
    EXPECT_TRUE(trace.SyncedBetween(dir, renamed, removed)) << "the folder the file went to";
    EXPECT_TRUE(trace.SyncedBetween(path("a/b"), renamed, removed)) << "the folder it left";
    // The removal.
    EXPECT_TRUE(trace.SyncedBetween(dir, removed, made)) << "the folder the file left";
    // The replacement: the new file synced before its rename over the list, the folder after.
    EXPECT_TRUE(trace.SyncedBetween(temporary, made, replaced)) << "synced before its rename";
    EXPECT_TRUE(trace.SyncedBetween(dir, replaced)) << "the list's new name";
}

}  // namespace
