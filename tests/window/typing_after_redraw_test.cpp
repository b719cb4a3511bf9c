// A number typed after any redraw is an entry of its own: after a restart, after
// "Показать график", after a page-size change and after F2, clicking into the box, typing a
// number and pressing Enter keeps every stored entry and adds the new one. (The redraws once
// left the list without its trailing space, so the typed 5 joined the stored 9 as "95",
// which was rejected and deleted with the stored spin.)
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "tests/window/FormFixture.h"
#include "window/StatsForm.h"

using namespace testing_support;

namespace {

class TypingAfterARedraw : public FormTest {
protected:
    // The files a closed session leaves: the page size and the list.
    void Store(const QByteArray& list) {
        ASSERT_TRUE(QDir(dir.path()).mkpath("System"));
        QFile settings(dir.filePath("settings.dat"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(
            "[mainForm]\nNumbers_Memo.File=Numbers_Memo\nDotsPerPage_SE.Value=100\n"
            "Debug_CheckBox.Checked=0\n");
        QFile side(dir.filePath("System/Numbers_Memo.txt"));
        ASSERT_TRUE(side.open(QIODevice::WriteOnly));
        side.write(list);
    }
    // A click below the text of the box puts the caret after its last character.
    void ClickIntoTheBox() {
        platform::TMemo* memo = form->Numbers_Memo;
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(memo->viewport()->width() - 20, memo->viewport()->height() - 8));
        QCoreApplication::processEvents();
    }
};

TEST_F(TypingAfterARedraw, TheTypedNumberIsAnEntryOfItsOwnAndNoStoredOneIsLost) {
    const struct Case {
        const char* name;
        QByteArray stored;
        std::function<void(TmainForm&)> before;  // what the player did after the start
    } cases[] = {
        {"restart", "12 7 9", [](TmainForm&) {}},
        {"restart, the list one number a line", "12\r\n7\r\n9\r\n", [](TmainForm&) {}},
        {"button", "12 7 9", [](TmainForm& f) { QTest::mouseClick(f.Show_Btn, Qt::LeftButton); }},
        {"page size", "12 7 9",
         [](TmainForm& f) {
             f.DotsPerPage_SE->setFocus();
             QTest::keyClick(f.DotsPerPage_SE, Qt::Key_Up);
         }},
        {"F2", "12 7 9",
         [](TmainForm& f) {
             QTest::keyClick(&f, Qt::Key_F2);
             ASSERT_NE(f.StatisticsForm(), nullptr);
             ASSERT_TRUE(f.StatisticsForm()->isVisible());
         }},
        {"button, then F2", "12 7 9",
         [](TmainForm& f) {
             QTest::mouseClick(f.Show_Btn, Qt::LeftButton);
             QTest::keyClick(f.Show_Btn, Qt::Key_F2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        ASSERT_NO_FATAL_FAILURE(Store(c.stored));
        form = std::make_unique<TmainForm>();
        mainForm = form.get();
        ASSERT_NO_FATAL_FAILURE(StartAndShow());
        EXPECT_EQ(Memo(), "12 7 9 ") << "the start-up's redraw ends the list with a space";
        c.before(*form);
        QCoreApplication::processEvents();
        ui.Clear();
        ClickIntoTheBox();
        QTest::keyClicks(form->Numbers_Memo, "5");
        QTest::keyClick(form->Numbers_Memo, Qt::Key_Return);
        EXPECT_TRUE(ui.events.isEmpty()) << qPrintable(ui.events.join(", "));
        EXPECT_EQ(Memo(), "12 7 9 5 ");
        EXPECT_EQ(Points(), (std::vector<WalkPoint>{{0, 1, G}, {1, 0, B}, {2, -1, B}, {3, -2, B}}));
    }
}

// Every redraw that leaves a list ends it with one space, and a list that already ends with
// one is left as it is (the box is not edited again).
TEST_F(TypingAfterARedraw, EveryRedrawEndsTheListWithOneSpace) {
    StartAndShow();
    SetMemo(QStringLiteral("5 12"));
    form->Show_Btn->click();
    EXPECT_EQ(Memo(), "5 12 ");
    const long edits = form->Numbers_Memo->TextEdits();
    form->Show_Btn->click();
    form->DotsPerPage_SE->SetValue(300);
    EXPECT_EQ(Memo(), "5 12 ");
    EXPECT_EQ(form->Numbers_Memo->TextEdits(), edits);
    // An empty list stays empty.
    SetMemo(QString());
    form->Show_Btn->click();
    EXPECT_EQ(Memo(), "");
}

}  // namespace
