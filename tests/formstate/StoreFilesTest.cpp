// What the store does to the files on disk besides writing them: in a folder that takes no
// new files it writes in place and never truncates, keeping a journal in the user's data
// folder; it finishes a write a kill interrupted; a failed save leaves settings.dat as it
// was; a list another program changed, or one the run itself changed at start, is kept as a
// backup first; an empty list never goes over a file that was not read; without a usable
// settings.dat the list comes from its side file; and looking at a folder makes nothing in
// it.
#include <gtest/gtest.h>
#include <utime.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "formstate/FormSettings.h"
#include "formstate/SaveNotices.h"
#include "formstate/SettingsDir.h"
#include "formstate/SideFileGuard.h"
#include "formstate/StoreFiles.h"
#include "platform/core/FileReplace.h"
#include "platform/core/FileSystem.h"
#include "tests/formstate/FakeComponents.h"
#include "tests/formstate/Scratch.h"
#include "tests/support/FilePermissions.h"

namespace {

using formstate::Kind;
using testing_support::ScopedNobody;
namespace perms = testing_support::perms;

// The user's data folder in a scratch folder of its own for the test's lifetime.
class ScopedDataHome {
public:
    ScopedDataHome()
        : had_(qEnvironmentVariableIsSet("XDG_DATA_HOME")), old_(qgetenv("XDG_DATA_HOME")) {
        QFile::setPermissions(home_.path(), perms::rwx);
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path()));
    }
    ~ScopedDataHome() {
        if (had_)
            qputenv("XDG_DATA_HOME", old_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QString Path(const QString& relative) const { return home_.path() + u'/' + relative; }
    QStringList Journals() const {
        QStringList out;
        QDir journal(Path("vexilo/journal"));
        for (const QString& sub : journal.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& f :
                 QDir(journal.filePath(sub)).entryList(QDir::Files | QDir::Hidden))
                out << f;
        return out;
    }

private:
    QTemporaryDir home_;
    bool had_;
    QByteArray old_;
};

uint64_t Inode(const QString& path) {
    return platform::StampOf(path).inode;
}

// A form of one memo "M" and a page-size box "S", as the main window stores them.
struct ListForm {
    fake::Form form{"F"};
    ListForm(const QString& text, int page) {
        form.Add("M", Kind::TMemo).text = text;
        form.Add("S", Kind::TSpinEdit).value = page;
    }
    void Set(const QString& text, int page) {
        form.Get("M").text = text;
        form.Get("S").value = page;
    }
};

QByteArray SettingsText(int page) {
    return "[F]\nM.File=M\nS.Value=" + QByteArray::number(page) + "\n";
}

// A folder prepared by an administrator (or one made read-only while the window runs): the
// folder and System/ take no new files, settings.dat and the side file may be written. Each
// save goes in place, the side file and settings.dat keep their inodes, the folder gets no
// file, the journal is gone after each save. Only a folder that took new files at start is
// told, once.
TEST(StoreFiles, AFolderThatTakesNoNewFilesIsWrittenInPlace) {
    for (const bool preparedAtStart : {true, false}) {
        SCOPED_TRACE(preparedAtStart ? "prepared at start" : "made read-only later");
        ScopedDataHome home;
        scratch::Dir dir;
        dir.Write("settings.dat", SettingsText(100));
        dir.Write("System/M.txt", "5 12 x 7 ");
        ListForm f("", 100);
        formstate::LoadFormSettings(dir.Settings(), {&f.form});
        for (const char* file : {"settings.dat", "System/M.txt"})
            QFile::setPermissions(dir.Path(file), perms::rw);
        for (const char* folder : {"System", ""})
            QFile::setPermissions(dir.Path(folder), perms::rx);
        if (preparedAtStart) {
            formstate::ExpectWritingInPlace(dir.Path(""));
            formstate::ExpectWritingInPlace(dir.Path("System"));
        }
        const uint64_t settingsInode = Inode(dir.Settings());
        const uint64_t sideInode = Inode(dir.Path("System/M.txt"));
        formstate::TakeSaveNotices();
        const struct {
            const char* list;
            int page;
        } saves[] = {
            {"5 12 x 7 30 ", 100},  // numbers added
            {"5 12 7 30 ", 100},    // an entry deleted
            {"5 12 7 30 ", 300},    // the page size changed
            {"5 12 7 30 9 ", 5000},
        };
        for (const auto& save : saves) {
            f.Set(QString::fromLatin1(save.list), save.page);
            ScopedNobody nobody;
            ASSERT_TRUE(nobody.Binding());
            ASSERT_NO_THROW(formstate::SaveFormSettings(dir.Settings(), {&f.form})) << save.list;
        }
        QFile::setPermissions(dir.Path(""), perms::rwx);
        QFile::setPermissions(dir.Path("System"), perms::rwx);
        EXPECT_EQ(dir.Read("System/M.txt"), QByteArray("5 12 7 30 9 "));
        EXPECT_EQ(dir.Read("settings.dat"), SettingsText(5000));
        EXPECT_EQ(Inode(dir.Settings()), settingsInode);
        EXPECT_EQ(Inode(dir.Path("System/M.txt")), sideInode);
        EXPECT_EQ(dir.Entries(), QStringList({"System", "System/M.txt", "settings.dat"}));
        EXPECT_EQ(home.Journals(), QStringList());
        const QStringList notices = formstate::TakeSaveNotices();
        if (preparedAtStart) {
            EXPECT_EQ(notices, QStringList());
        } else {
            // Both folders changed to writing in place: told once.
            ASSERT_EQ(notices.size(), 1) << qPrintable(notices.join('\n'));
            EXPECT_TRUE(notices[0].startsWith(QStringLiteral("Папка \"")));
            EXPECT_TRUE(notices[0].contains(QStringLiteral("больше не принимает новые файлы")));
        }
    }
}

// Without a journal (the user's data folder takes nothing either) only what extends the
// list is written; any other change fails and leaves the file whole.
TEST(StoreFiles, WithoutAJournalOnlyAppendsAreMade) {
    ScopedDataHome home;
    QDir().mkpath(home.Path("vexilo"));
    QFile::setPermissions(home.Path("vexilo"), perms::rx);
    scratch::Dir dir;
    dir.Write("System/M.txt", "5 12 ");
    QFile::setPermissions(dir.Path("System/M.txt"), perms::rw);
    QFile::setPermissions(dir.Path("System"), perms::rx);
    QFile::setPermissions(dir.Path(""), perms::rwx);
    const QString path = dir.Path("System/M.txt");
    {
        ScopedNobody nobody;
        ASSERT_TRUE(nobody.Binding());
        EXPECT_NO_THROW(formstate::WriteStoreFile(path, "5 12 7 "));
        try {
            formstate::WriteStoreFile(path, "5 7 ");
            ADD_FAILURE() << "no error";
        } catch (const platform::FileCreateError& e) {
            EXPECT_EQ(e.message(),
                      "Не удалось записать файл \"" + path + "\". Папка не принимает новые файлы");
        }
    }
    QFile::setPermissions(dir.Path("System"), perms::rwx);
    QFile::setPermissions(home.Path("vexilo"), perms::rwx);
    EXPECT_EQ(dir.Read("System/M.txt"), QByteArray("5 12 7 "));
    formstate::TakeSaveNotices();
}

TEST(StoreFiles, TheNextStartFinishesAWriteThatAKillInterrupted) {
    ScopedDataHome home;
    scratch::Dir dir;
    dir.Write("settings.dat", SettingsText(300));
    dir.Write("System/M.txt", "5 13 x 7 ");             // new beginning over the old end
    dir.Write("System/.M.txt.0123abcd.tmp", "5 12 7");  // a replacement killed
    dir.Write("System/.hidden", "the user's");
    const QString journal = formstate::JournalPathFor(dir.Path("System/M.txt"));
    EXPECT_TRUE(journal.startsWith(home.Path("vexilo/journal/"))) << qPrintable(journal);
    QDir().mkpath(QFileInfo(journal).absolutePath());
    {
        QFile f(journal);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("5 13 7 ");
    }
    EXPECT_EQ(formstate::FinishInterruptedWrites(dir.Path("")),
              QStringList({QDir::cleanPath(dir.Path("System/M.txt"))}));
    EXPECT_EQ(dir.Read("System/M.txt"), QByteArray("5 13 7 "));
    EXPECT_EQ(dir.Read("settings.dat"), SettingsText(300));
    EXPECT_EQ(dir.Entries(),
              QStringList({"System", "System/.hidden", "System/M.txt", "settings.dat"}));
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(formstate::FinishInterruptedWrites(dir.Path("")), QStringList());
}

// However a save fails, settings.dat is left exactly as it was before it: no key of it is
// lost, not the page size either.
TEST(StoreFiles, AFailedSaveLeavesSettingsDatAsItWas) {
    struct Case {
        const char* name;
        std::function<void(scratch::Dir&)> breakIt;
        std::function<bool(const QString&)> fault;  // a full disk for these paths
        bool prepared;                              // the folder takes no new files
    };
    const Case cases[] = {
        {"System/ replaced by a file",
         [](scratch::Dir& d) {
             QDir(d.Path("System")).removeRecursively();
             d.Write("System", "not a folder");
         },
         nullptr, false},
        {"the disk full at the side file", nullptr,
         [](const QString& p) { return p.endsWith("M.txt"); }, false},
        {"the disk full at settings.dat", nullptr,
         [](const QString& p) { return p.endsWith("settings.dat"); }, false},
        {"a prepared folder, the disk full at settings.dat", nullptr,
         [](const QString& p) { return p.endsWith("settings.dat"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedDataHome home;
        scratch::Dir dir;
        const QByteArray before = "[Other]\nk=1\n" + SettingsText(300);
        dir.Write("settings.dat", before);
        dir.Write("System/M.txt", "5 12 ");
        ListForm f("", 300);
        formstate::LoadFormSettings(dir.Settings(), {&f.form});
        if (c.breakIt) c.breakIt(dir);
        f.Set(QStringLiteral("5 12 7 "), 500);
        std::unique_ptr<platform::ScopedWriteFault> full;
        if (c.fault) full = std::make_unique<platform::ScopedWriteFault>(c.fault);
        std::unique_ptr<testing_support::ScopedFilePermissions> user;
        if (c.prepared) {
            QFile::setPermissions(dir.Settings(), perms::rw);
            QFile::setPermissions(dir.Path("System/M.txt"), perms::rw);
            QFile::setPermissions(dir.Path("System"), perms::rx);
            QFile::setPermissions(dir.Path(""), perms::rx);
            user = std::make_unique<testing_support::ScopedFilePermissions>(home.Path(""));
        }
        EXPECT_ANY_THROW(formstate::SaveFormSettings(dir.Settings(), {&f.form}));
        user.reset();
        full.reset();
        QFile::setPermissions(dir.Path(""), perms::rwx);
        if (QFileInfo(dir.Path("System")).isDir())
            QFile::setPermissions(dir.Path("System"), perms::rwx);
        EXPECT_EQ(dir.Read("settings.dat"), before);
        // In the prepared folder the side file went in before settings.dat failed.
        if (c.prepared) {
            EXPECT_EQ(dir.Read("System/M.txt"), QByteArray("5 12 7 "));
        }
    }
    formstate::TakeSaveNotices();
}

// A side file that another program changed under the window is kept as a backup beside it
// and told once; the same bytes again (a touch, a copy of the same list) are no change. A
// list the run itself changed after restoring it is kept too, without a word.
TEST(StoreFiles, AListChangedUnderTheWindowIsKeptAndTold) {
    struct Case {
        const char* name;
        std::function<void(scratch::Dir&)> meanwhile;
        QByteArray backup;  // what "M.txt.bak" then holds; empty: no backup
        bool told;
    };
    const Case cases[] = {
        {"replaced by another program",
         [](scratch::Dir& d) {
             d.Write("System/other.tmp", "1 2 3 4");
             QFile::rename(d.Path("System/M.txt"), d.Path("System/gone"));
             QFile::rename(d.Path("System/other.tmp"), d.Path("System/M.txt"));
             QFile::remove(d.Path("System/gone"));
         },
         "1 2 3 4", true},
        {"written in place by another program",
         [](scratch::Dir& d) {
             QFile f(d.Path("System/M.txt"));
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("33 ");
         },
         "5 12 33 ", true},
        {"touched, the same bytes",
         [](scratch::Dir& d) {
             QThread::msleep(20);
             ::utime(QFile::encodeName(d.Path("System/M.txt")).constData(), nullptr);
         },
         "", false},
        {"the start changed what it restored",
         [](scratch::Dir& d) { formstate::KeepBackupBeforeReplacing(d.Path("System/M.txt")); },
         "5 12 ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scratch::Dir dir;
        dir.Write("settings.dat", SettingsText(100));
        dir.Write("System/M.txt", "5 12 ");
        ListForm f("", 100);
        formstate::LoadFormSettings(dir.Settings(), {&f.form});
        formstate::TakeSaveNotices();
        c.meanwhile(dir);
        f.Set(QStringLiteral("5 12 7 "), 100);
        formstate::SaveFormSettings(dir.Settings(), {&f.form});
        EXPECT_EQ(dir.Read("System/M.txt"), QByteArray("5 12 7 "));
        EXPECT_EQ(dir.Read("System/M.txt.bak"), c.backup.isEmpty() ? "<missing>" : c.backup);
        const QStringList notices = formstate::TakeSaveNotices();
        if (c.told) {
            ASSERT_EQ(notices.size(), 1);
            EXPECT_TRUE(notices[0].contains(QDir::toNativeSeparators(dir.Path("System/M.txt.bak"))))
                << qPrintable(notices[0]);
            EXPECT_TRUE(notices[0].contains(QStringLiteral("изменила другая программа")));
        } else {
            EXPECT_EQ(notices, QStringList());
        }
        // The next save finds the file as this run wrote it: no further backup, no word.
        f.Set(QStringLiteral("5 12 7 8 "), 100);
        formstate::SaveFormSettings(dir.Settings(), {&f.form});
        EXPECT_EQ(dir.Entries().filter(".bak").size(), c.backup.isEmpty() ? 0 : 1);
        EXPECT_EQ(formstate::TakeSaveNotices(), QStringList());
    }
}

TEST(StoreFiles, AnEmptyListNeverGoesOverASideFileThatWasNotRead) {
    scratch::Dir dir;
    dir.Write("System/M.txt", "1 2 3");
    ListForm f("", 100);  // nothing restored: settings.dat did not lead there
    formstate::SaveFormSettings(dir.Settings(), {&f.form});
    EXPECT_EQ(dir.Read("System/M.txt"), QByteArray("1 2 3"));
    EXPECT_EQ(dir.Entries(), QStringList({"System", "System/M.txt", "settings.dat"}));
    // Once read, it is the list's file: clearing the list clears it.
    formstate::LoadFormSettings(dir.Settings(), {&f.form});
    ASSERT_EQ(f.form.Get("M").text, "1 2 3");
    f.Set(QString(), 100);
    formstate::SaveFormSettings(dir.Settings(), {&f.form});
    EXPECT_EQ(dir.Read("System/M.txt"), QByteArray(""));
}

// Without a usable settings.dat the list comes from the side file of the memo's own name;
// the report says when settings.dat stood there but could not be used.
TEST(StoreFiles, WithoutAUsableSettingsFileTheListComesFromItsSideFile) {
    struct Case {
        const char* name;
        std::function<void(scratch::Dir&)> settings;
        bool damaged;
        const char* reason;
        bool fromDefaultName;  // read without settings.dat leading there
    };
    const Case cases[] = {
        {"missing", [](scratch::Dir&) {}, false, "", true},
        {"a directory", [](scratch::Dir& d) { QDir().mkpath(d.Settings()); }, false, "", true},
        {"empty", [](scratch::Dir& d) { d.Write("settings.dat", ""); }, true, "Файл пуст", true},
        {"junk bytes", [](scratch::Dir& d) { d.Write("settings.dat", "\x01\xff\xfe junk\n"); },
         true, "В нём нет настроек окна", true},
        {"another form's section", [](scratch::Dir& d) { d.Write("settings.dat", "[G]\nk=1\n"); },
         true, "В нём нет настроек окна", true},
        {"names no list", [](scratch::Dir& d) { d.Write("settings.dat", "[F]\nS.Value=300\n"); },
         false, "", false},
        {"names a list that is not there",
         [](scratch::Dir& d) { d.Write("settings.dat", "[F]\nM.File=Other\nS.Value=300\n"); },
         false, "", false},
        {"usable", [](scratch::Dir& d) { d.Write("settings.dat", SettingsText(300)); }, false, "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scratch::Dir dir;
        c.settings(dir);
        dir.Write("System/M.txt", "5 12 7");
        ListForm f("", 100);
        const formstate::RestoreReport r =
            formstate::RestoreFormSettings(dir.Settings(), {&f.form});
        EXPECT_EQ(f.form.Get("M").text, "5 12 7");
        EXPECT_TRUE(formstate::SideFileSeen(dir.Path("System/M.txt")));
        EXPECT_EQ(r.settingsDamaged, c.damaged);
        EXPECT_EQ(r.reason, QString::fromUtf8(c.reason));
        EXPECT_EQ(r.sideFilesRead,
                  c.fromDefaultName ? QStringList({dir.Path("System/M.txt")}) : QStringList());
    }
}

TEST(StoreFiles, AnUnreadableSettingsFileIsDamagedAndTheListStillComes) {
    scratch::Dir dir;
    dir.Write("settings.dat", SettingsText(300));
    dir.Write("System/M.txt", "5 12 7");
    QFile::setPermissions(dir.Settings(), QFileDevice::Permissions());
    testing_support::ScopedFilePermissions user(dir.Path(""));
    ASSERT_TRUE(user.Binding());
    ListForm f("", 100);
    const formstate::RestoreReport r = formstate::RestoreFormSettings(dir.Settings(), {&f.form});
    EXPECT_TRUE(r.settingsDamaged);
    EXPECT_EQ(r.reason, QStringLiteral("Нет доступа"));
    EXPECT_EQ(f.form.Get("M").text, "5 12 7");
    EXPECT_EQ(f.form.Get("S").value, 100);
}

// A second start looks at the folder before it knows whether a window owns it: the look
// makes nothing there, so not even the folder's own time changes.
TEST(StoreFiles, LookingAtTheFolderMakesNothingInIt) {
    scratch::Dir dir;
    dir.Write("settings.dat", SettingsText(100));
    dir.Write("System/M.txt", "5");
    const QDateTime folderTime = QFileInfo(dir.Path("")).lastModified();
    const QDateTime systemTime = QFileInfo(dir.Path("System")).lastModified();
    QThread::msleep(20);
    const formstate::SettingsDirFacts facts =
        formstate::ProbeSettingsDir(dir.Path(""), {"System/M.txt"});
    EXPECT_TRUE(facts.dirWritable);
    EXPECT_TRUE(facts.systemWritable);
    EXPECT_TRUE(facts.settingsWritable);
    EXPECT_EQ(QFileInfo(dir.Path("")).lastModified(), folderTime);
    EXPECT_EQ(QFileInfo(dir.Path("System")).lastModified(), systemTime);
}

}  // namespace
