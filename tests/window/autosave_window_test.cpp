// The real main window with automatic saving on: every change reaches the files as a close
// would write them, typing without a pause too, the close waits for the saver and writes the
// newest list, a folder that stops taking the files is told once, a list another program
// changed is kept and told, no save catches an Enter cycle half done, and a saver switched
// off from inside its own box outlives the box.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "formstate/AutoSaver.h"
#include "formstate/FormSettings.h"
#include "formstate/SaveNotices.h"
#include "platform/widgets/Memo.h"
#include "platform/widgets/SpinEdit.h"
#include "tests/formstate/Scratch.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/RecordingUi.h"
#include "window/MainForm.h"

namespace {

// The longer of the typing save's two waits.
int MainFormTimers() {
    return std::max(TmainForm::kTypingSaveDelayMs, TmainForm::kTypingSaveMaxWaitMs);
}

class AutoSave : public ::testing::Test {
public:
    void SetUp() override {
        dir = std::make_unique<scratch::Dir>();
        form = std::make_unique<TmainForm>();
        mainForm = form.get();
        form->FormCreate();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ui.Clear();
    }
    void TearDown() override {
        form.reset();
        mainForm = nullptr;
        dir.reset();
    }
    void Type(const char* text) { QTest::keyClicks(form->Numbers_Memo, QLatin1String(text)); }
    void Enter() { QTest::keyClick(form->Numbers_Memo, Qt::Key_Return); }
    // Waits for the saver, then lets a failure report queued to the window run.
    void Settle() {
        form->AutoSaver()->WaitUntilIdle();
        QCoreApplication::processEvents();
    }
    // Every file below the folder with its bytes.
    QStringList Files() const {
        QStringList out;
        for (const QString& e : dir->Entries())
            out << e + " = " + QString::fromUtf8(dir->Read(e));
        return out;
    }

    std::unique_ptr<scratch::Dir> dir;
    testing_support::RecordingUi ui;
    std::unique_ptr<TmainForm> form;
};

TEST_F(AutoSave, NothingIsSavedWhileItIsOff) {
    Type("5 12");
    Enter();
    form->Show_BtnClick();
    form->DotsPerPage_SE->SetValue(300);
    EXPECT_EQ(form->AutoSaver(), nullptr);
    EXPECT_EQ(dir->Entries(), QStringList());
}

TEST_F(AutoSave, EveryChangeIsSavedAsTheCloseSavesIt) {
    struct Case {
        const char* name;
        std::function<void(AutoSave&)> change;
        QByteArray list;  // what the side file then holds
    };
    const Case cases[] = {
        {"Enter",
         [](AutoSave& t) {
             t.Type("5 12 7");
             t.Enter();
         },
         "5 12 7 "},
        {"button",
         [](AutoSave& t) {
             t.form->Numbers_Memo->SetText("5 12 x");
             t.form->Show_Btn->click();
         },
         "5 12 "},
        {"page size", [](AutoSave& t) { t.form->DotsPerPage_SE->SetValue(300); }, ""},
        {"typing, then a pause", [](AutoSave& t) { t.Type("8 9"); }, "8 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();  // a new window in a new folder
        SetUp();
        form->SetAutoSave(true);
        c.change(*this);
        // The typing case waits for its pause; the others are asked for at once.
        QTRY_VERIFY_WITH_TIMEOUT(form->AutoSaver()->Written() + form->AutoSaver()->Failed() > 0,
                                 20000);
        Settle();
        EXPECT_EQ(form->AutoSaver()->Failed(), 0);
        EXPECT_EQ(dir->Read("System/Numbers_Memo.txt"), c.list);
        const QStringList saved = Files();
        form->FormClose();
        EXPECT_EQ(Files(), saved) << "a close writes the same files with the same bytes";
    }
}

TEST_F(AutoSave, TheCloseWaitsForTheSaverAndWritesTheNewestList) {
    form->SetAutoSave(true);
    QString list;
    for (int i = 1; i <= 20; ++i) {
        const QByteArray n = QByteArray::number(i % 36 + 1);
        Type(n.constData());
        Enter();
        list += QString::fromLatin1(n) + u' ';
    }
    form->DotsPerPage_SE->SetValue(500);  // its redraw keeps the trailing space
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(ui.Errors().isEmpty()) << qPrintable(ui.Errors().join('\n'));
    EXPECT_EQ(dir->Read("System/Numbers_Memo.txt"), list.toLatin1());
    EXPECT_TRUE(dir->Read("settings.dat").contains("DotsPerPage_SE.Value=500\n"));
    EXPECT_EQ(dir->Entries(), QStringList({"System", "System/Numbers_Memo.txt", "settings.dat"}));
    // The saver went with the close: nothing it held comes after the close's save, and an
    // Enter cycle still running then (a signal's close during its message box) writes
    // nothing over it.
    EXPECT_EQ(form->AutoSaver(), nullptr);
    Type("9");
    Enter();
    EXPECT_EQ(dir->Read("System/Numbers_Memo.txt"), list.toLatin1());
}

TEST_F(AutoSave, AFolderMadeReadOnlyIsToldOnceAndTheNextEnterAfterItSaves) {
    using namespace testing_support;
    {
        // The saver's thread takes the credentials of the thread that starts it: an
        // ordinary user's, bound by the permissions below.
        ScopedFilePermissions nobody(dir->Path(""));
        ASSERT_TRUE(nobody.Binding());
        form->SetAutoSave(true);
    }
    Type("5");
    Enter();
    Settle();
    ASSERT_EQ(dir->Read("System/Numbers_Memo.txt"), QByteArray("5 "));

    for (const char* file : {"settings.dat", "System/Numbers_Memo.txt"})
        QFile::setPermissions(dir->Path(file), perms::r);
    for (const char* folder : {"System", ""})
        QFile::setPermissions(dir->Path(folder), perms::rx);
    for (const char* n : {"12", "7", "30"}) {
        Type(n);
        Enter();
        Settle();
    }
    ASSERT_EQ(ui.Errors().size(), 1) << qPrintable(ui.events.join('\n'));
    EXPECT_TRUE(ui.Errors()[0].contains(dir->Path("System/Numbers_Memo.txt")))
        << qPrintable(ui.Errors()[0]);
    EXPECT_EQ(dir->Read("System/Numbers_Memo.txt"), QByteArray("5 "));

    for (const char* folder : {"", "System"})
        QFile::setPermissions(dir->Path(folder), perms::rwx);
    for (const char* file : {"settings.dat", "System/Numbers_Memo.txt"})
        QFile::setPermissions(dir->Path(file), perms::rw);
    Type("1");
    Enter();
    Settle();
    EXPECT_EQ(dir->Read("System/Numbers_Memo.txt"), QByteArray("5 12 7 30 1 "));
    EXPECT_EQ(ui.Errors().size(), 1);
}

// Keys typed every 300 ms for six seconds, never pausing for two: the list is on disk at
// the latest two seconds after the first key not yet saved, again and again while typing
// goes on.
TEST_F(AutoSave, TypingWithoutAPauseIsSavedAtLeastEveryTwoSeconds) {
    form->SetAutoSave(true);
    form->Numbers_Memo->setFocus();
    QElapsedTimer clock;
    clock.start();
    QByteArray lastOnDisk = dir->Read("System/Numbers_Memo.txt");
    std::vector<qint64> saves;  // when the file changed, in ms from the first key
    const char keys[] = "5 12 7 30 9 14 22 3 17 8 ";
    for (int i = 0; keys[i] && clock.elapsed() < 6000; ++i) {
        QTest::keyClicks(form->Numbers_Memo, QString(QLatin1Char(keys[i])));
        const qint64 next = (i + 1) * 300;
        while (clock.elapsed() < next) {
            QTest::qWait(10);
            const QByteArray now = dir->Read("System/Numbers_Memo.txt");
            if (now != lastOnDisk) {
                saves.push_back(clock.elapsed());
                lastOnDisk = now;
            }
        }
    }
    ASSERT_GE(saves.size(), 2u) << "typing without a pause was not saved";
    EXPECT_LE(saves[0], 2600) << "the first save came " << saves[0] << " ms after the first key";
    for (size_t i = 1; i < saves.size(); ++i)
        EXPECT_LE(saves[i] - saves[i - 1], 2700) << "between saves " << i - 1 << " and " << i;
    EXPECT_TRUE(QByteArray(keys).startsWith(lastOnDisk)) << lastOnDisk.constData();
}

// An Enter cycle that waits in its message box (a rejected entry) while the typing timers
// run out saves nothing then: the list with the rejected entry never reaches the disk, and
// an Enter that reaches the box meanwhile runs after the cycle, not inside it.
TEST_F(AutoSave, NoSaveAndNoEnterRunsInsideTheEnterCycle) {
    form->SetAutoSave(true);
    Type("5 12 ");
    Enter();
    Settle();
    ASSERT_EQ(dir->Read("System/Numbers_Memo.txt"), QByteArray("5 12 "));
    Type("x");
    int boxes = 0;
    QByteArray onDiskDuringBox;
    ui.onBox = [&] {
        if (++boxes > 1) return;
        QTest::qWait(MainFormTimers() + 300);  // both typing timers have run out
        form->AutoSaver()->WaitUntilIdle();
        onDiskDuringBox = dir->Read("System/Numbers_Memo.txt");
        Enter();  // pressed while the box is open
    };
    Enter();
    ui.onBox = nullptr;
    Settle();
    EXPECT_EQ(onDiskDuringBox, QByteArray("5 12 ")) << "a save caught the cycle half done";
    EXPECT_EQ(ui.Messages(), QStringList({QStringLiteral("Ошибка обработки номера: x")}));
    EXPECT_FALSE(form->Numbers_Memo->Text().contains(u'x'));
    EXPECT_EQ(dir->Read("System/Numbers_Memo.txt"), form->Numbers_Memo->Text().toUtf8());
}

// The automatic save's error box is open when a signal closes the window: the close switches
// the saver off from inside the saver's own call. The saver must outlive that call (the
// sanitizer build sees a use after free otherwise), and nothing saves after the close.
TEST_F(AutoSave, ASaverSwitchedOffInsideItsOwnBoxGoesAfterIt) {
    using namespace testing_support;
    {
        ScopedFilePermissions nobody(dir->Path(""));
        ASSERT_TRUE(nobody.Binding());
        form->SetAutoSave(true);
    }
    Type("5");
    Enter();
    Settle();
    QFile::setPermissions(dir->Path("System"), perms::rx);
    QFile::setPermissions(dir->Path(""), perms::rx);
    QFile::setPermissions(dir->Path("System/Numbers_Memo.txt"), perms::r);
    bool switchedOff = false;
    ui.onBox = [&] {
        form->SetAutoSave(false);  // what closeEvent does once its save went through
        switchedOff = form->AutoSaver() == nullptr;
        QTest::qWait(50);  // the box's own event loop goes on
    };
    Type("12");
    Enter();
    QTRY_VERIFY_WITH_TIMEOUT(!ui.Errors().isEmpty(), 10000);
    ui.onBox = nullptr;
    EXPECT_TRUE(switchedOff);
    QTest::qWait(50);
    EXPECT_EQ(form->AutoSaver(), nullptr);
    QFile::setPermissions(dir->Path(""), perms::rwx);
    QFile::setPermissions(dir->Path("System"), perms::rwx);
    QFile::setPermissions(dir->Path("System/Numbers_Memo.txt"), perms::rw);
    Type("7");
    Enter();
    QTest::qWait(100);
    EXPECT_EQ(dir->Read("System/Numbers_Memo.txt"), QByteArray("5 ")) << "a save after the off";
}

// Another program replaces the list under the running window: the next save keeps its
// version beside the file, says so once in a message box, and writes the window's list.
TEST_F(AutoSave, AListReplacedUnderTheWindowIsKeptAndToldOnce) {
    form->SetAutoSave(true);
    Type("5 12");
    Enter();
    Settle();
    dir->Write("System/new", "1 2 3 ");
    ASSERT_TRUE(QFile::remove(dir->Path("System/Numbers_Memo.txt")));
    ASSERT_TRUE(QFile::rename(dir->Path("System/new"), dir->Path("System/Numbers_Memo.txt")));
    formstate::TakeSaveNotices();
    for (const char* n : {"7", "30"}) {
        Type(n);
        Enter();
        Settle();
    }
    EXPECT_EQ(dir->Read("System/Numbers_Memo.txt"), QByteArray("5 12 7 30 "));
    EXPECT_EQ(dir->Read("System/Numbers_Memo.txt.bak"), QByteArray("1 2 3 "));
    ASSERT_EQ(ui.Messages().size(), 1) << qPrintable(ui.events.join('\n'));
    EXPECT_TRUE(ui.Messages()[0].contains(dir->Path("System/Numbers_Memo.txt.bak")));
    EXPECT_TRUE(ui.Errors().isEmpty());
}

// The close's own save finds the list changed under the window: a close by the user says so
// in a box before the window goes; a close for a signal does not wait on a box (the notice
// goes to the program's output), and keeps the other version all the same.
TEST_F(AutoSave, TheClosesNoticeShowsUnlessTheCloseIsForASignal) {
    for (const bool onSignal : {false, true}) {
        SCOPED_TRACE(onSignal ? "signal" : "user");
        TearDown();
        SetUp();
        form->SetAutoSave(true);
        Type("5");
        Enter();
        Settle();
        dir->Write("System/Numbers_Memo.txt", "9 9 9 ");
        formstate::TakeSaveNotices();
        ui.Clear();
        EXPECT_TRUE(onSignal ? form->CloseOnSignal() : form->close());
        EXPECT_EQ(ui.Messages().size(), onSignal ? 0 : 1) << qPrintable(ui.events.join('\n'));
        EXPECT_EQ(dir->Read("System/Numbers_Memo.txt.bak"), QByteArray("9 9 9 "));
        EXPECT_EQ(dir->Read("System/Numbers_Memo.txt"), QByteArray("5 "));
    }
}

}  // namespace
