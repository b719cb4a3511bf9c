// The window's redraw from where the list was edited against the routine as written (every
// redraw walking the whole list from its start, SetWalkFromStart): two windows side by side
// get the same random edits through their number boxes and the same Enters, button clicks
// and page sizes, and after each redraw their points, colours, records, tooltips, box texts,
// carets, messages, axes and chart pictures must be the same.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <random>
#include <string>

#include "chart/ChartWidget.h"
#include "chart/Series.h"
#include "platform/core/AppInfo.h"
#include "platform/widgets/Memo.h"
#include "platform/widgets/SpinEdit.h"
#include "tests/support/RecordingUi.h"
#include "window/MainForm.h"

using testing_support::RecordingUi;

namespace {

struct Seen {
    std::vector<std::tuple<double, double, uint32_t>> points;
    roulette::SpinRecord record;
    QStringList tooltips;
    QString text;
    int caret = 0;
    QStringList events;
    double bottomMin = 0, bottomMax = 0, minY = 0, maxY = 0;
    int series = 0;
};

class RedrawFromEdit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        exeDir = std::make_unique<platform::ScopedExecutableDir>(dir.path());
        fast = std::make_unique<TmainForm>();
        full = std::make_unique<TmainForm>();
        full->SetWalkFromStart(true);
        for (TmainForm* f : {fast.get(), full.get()}) {
            mainForm = f;
            f->FormCreate();
        }
        mainForm = fast.get();
        ui.Clear();
    }
    void TearDown() override {
        mainForm = nullptr;
        fast.reset();
        full.reset();
        exeDir.reset();
    }

    // Runs `action` on both windows, each time gathering what it left.
    template <typename Action>
    void Both(Action&& action, Seen& a, Seen& b) {
        for (TmainForm* f : {fast.get(), full.get()}) {
            mainForm = f;
            ui.Clear();
            action(*f);
            QCoreApplication::processEvents();
            Seen& s = f == fast.get() ? a : b;
            s = Gather(*f);
        }
        mainForm = fast.get();
    }

    Seen Gather(TmainForm& f) {
        Seen s;
        const chart::TPointSeries& series = *f.Series1;
        for (int i = 0; i < series.Count(); ++i)
            s.points.emplace_back(series.XValues().Value(i), series.YValues().Value(i),
                                  series.ValueColor(i));
        s.record = f.Record();
        // The first, a middle and the last square's tooltips, and one past the end.
        for (int i : {0, series.Count() / 2, series.Count() - 1, series.Count()})
            s.tooltips << f.SquareToolTip(i);
        s.text = f.Numbers_Memo->Text();
        s.caret = f.Numbers_Memo->SelStart();
        s.events = ui.events;
        const chart::TChart& chart = f.Chart1->Chart();
        s.bottomMin = chart.BottomAxis().Minimum();
        s.bottomMax = chart.BottomAxis().Maximum();
        s.minY = series.MinYValue();
        s.maxY = series.MaxYValue();
        s.series = chart.SeriesCount();
        return s;
    }

    static void Compare(const Seen& a, const Seen& b, const std::string& where) {
        ASSERT_EQ(a.points.size(), b.points.size()) << where;
        for (size_t i = 0; i < a.points.size(); ++i)
            ASSERT_EQ(a.points[i], b.points[i]) << where << " point " << i;
        ASSERT_EQ(a.record, b.record) << where;
        ASSERT_EQ(a.tooltips, b.tooltips) << where;
        ASSERT_EQ(a.text, b.text) << where;
        ASSERT_EQ(a.caret, b.caret) << where;
        ASSERT_EQ(a.events, b.events) << where;
        ASSERT_EQ(a.bottomMin, b.bottomMin) << where;
        ASSERT_EQ(a.bottomMax, b.bottomMax) << where;
        ASSERT_EQ(a.minY, b.minY) << where;
        ASSERT_EQ(a.maxY, b.maxY) << where;
        ASSERT_EQ(a.series, b.series) << where;
    }

    QTemporaryDir dir;
    std::unique_ptr<platform::ScopedExecutableDir> exeDir;
    RecordingUi ui;
    std::unique_ptr<TmainForm> fast, full;
};

// What the player types and pastes: numbers in every spelling, bad entries, separators of
// every kind, empty runs beyond the 100 that stop the walk, pasted blocks one number a line.
QString Piece(std::mt19937& rng) {
    static const QStringList numbers = {"1", "2", "7", "12", "17", "24", "35", "36", "05", "$A"};
    static const QStringList bad = {"0", "37", "abc", "-3", "7a"};
    static const QStringList separators = {" ", " ", "  ", "   ", "\n", "\r\n", "\t"};
    auto pick = [&rng](const QStringList& l) {
        return l[std::uniform_int_distribution<qsizetype>(0, l.size() - 1)(rng)];
    };
    const int k = std::uniform_int_distribution<int>(0, 99)(rng);
    if (k < 55) return pick(numbers) + pick(separators);
    if (k < 65) return pick(bad) + pick(separators);
    if (k < 82) return pick(separators);
    if (k < 90) return QString(std::uniform_int_distribution<int>(150, 240)(rng), u' ');
    QString block;
    for (int i = std::uniform_int_distribution<int>(2, 12)(rng); i > 0; --i)
        block += pick(numbers) + QStringLiteral("\n");
    return block;
}

TEST_F(RedrawFromEdit, RandomEditsRedrawAsTheRoutineFromTheStart) {
    for (TmainForm* f : {fast.get(), full.get()}) {
        f->resize(900, 500);
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    }
    int redraws = 0, keeping = 0;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        std::mt19937 rng(seed);
        QString start;
        for (int i = 0; i < 400; ++i)
            start += QString::number(1 + static_cast<int>(rng() % 36)) + u' ';
        Seen a, b;
        Both(
            [&](TmainForm& f) {
                f.Numbers_Memo->setPlainText(start);
                f.Show_Btn->click();
            },
            a, b);
        Compare(a, b, "seed " + std::to_string(seed) + " start");
        for (int step = 0; step < 150; ++step) {
            // One to three edits, the same on both boxes.
            const int edits = std::uniform_int_distribution<int>(1, 3)(rng);
            for (int e = 0; e < edits; ++e) {
                const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
                const int length = fast->Numbers_Memo->TextLength();
                const int at = std::uniform_int_distribution<int>(0, length)(rng);
                const QString piece = Piece(rng);
                const int cut = std::uniform_int_distribution<int>(1, 6)(rng);
                for (TmainForm* f : {fast.get(), full.get()}) {
                    platform::TMemo* memo = f->Numbers_Memo;
                    if (kind < 40) {  // typed at the end
                        memo->SetSelStart(memo->TextLength());
                        QTest::keyClicks(memo,
                                         kind % 3 ? QStringLiteral("17") : QStringLiteral(" 5 x"));
                    } else if (kind < 55) {  // typed in the middle
                        memo->SetSelStart(at);
                        QTest::keyClicks(memo, QStringLiteral("3 "));
                    } else if (kind < 70) {  // pasted anywhere
                        memo->SetSelStart(at);
                        memo->insertPlainText(piece);
                    } else if (kind < 80) {  // Backspace at the end
                        memo->SetSelStart(memo->TextLength());
                        QTest::keyClick(memo, Qt::Key_Backspace);
                    } else if (kind < 90) {  // a selection deleted
                        memo->setCursorPosition(at);
                        memo->setCursorPosition(std::min(at + cut, length), true);
                        QTest::keyClick(memo, Qt::Key_Delete);
                    } else {  // leading spaces
                        memo->SetSelStart(0);
                        QTest::keyClicks(memo, QStringLiteral(" "));
                    }
                }
            }
            // Mostly Enter; now and then the button or a new page size.
            const int redraw = std::uniform_int_distribution<int>(0, 9)(rng);
            const int page = 50 + 100 * std::uniform_int_distribution<int>(0, 5)(rng);
            Both(
                [&](TmainForm& f) {
                    if (redraw < 8)
                        QTest::keyClick(f.Numbers_Memo, Qt::Key_Return);
                    else if (redraw == 8)
                        f.Show_Btn->click();
                    else
                        f.DotsPerPage_SE->SetValue(page);
                },
                a, b);
            const std::string where = "seed " + std::to_string(seed) + " step " +
                                      std::to_string(step) + " list [" +
                                      full->Numbers_Memo->Text().left(300).toStdString() + "]";
            Compare(a, b, where);
            if (HasFatalFailure()) return;
            ++redraws;
            if (fast->KeptPoints() > 0) ++keeping;
            EXPECT_EQ(full->KeptPoints(), 0);
            if (step % 15 == 0) {
                const QImage fastChart = fast->Chart1->grab().toImage();
                const QImage fullChart = full->Chart1->grab().toImage();
                ASSERT_EQ(fastChart, fullChart) << where << ": the charts differ";
            }
        }
    }
    // Most redraws started after kept points: the comparison is not one of two walks from
    // the start.
    EXPECT_GT(keeping, redraws / 2);
}

// A number typed at the end of a long list and Enter keep every earlier point; Enter again
// at once walks only that number again (its entry reached the list's end when it was read);
// an edit at the start walks the whole list again.
TEST_F(RedrawFromEdit, EnterAfterTypingAtTheEndWalksOnlyTheNewNumber) {
    QString list;
    for (int i = 0; i < 1000; ++i)
        list += QString::number(1 + i % 36) + u' ';
    fast->Numbers_Memo->setPlainText(list);
    fast->Show_Btn->click();
    EXPECT_EQ(fast->KeptPoints(), 0);
    platform::TMemo* memo = fast->Numbers_Memo;
    memo->SetSelStart(memo->TextLength());
    QTest::keyClicks(memo, QStringLiteral("17"));
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(fast->KeptPoints(), 1000);
    EXPECT_EQ(fast->Series1->Count(), 1001);
    EXPECT_EQ(memo->Text(), list + "17 ");
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(fast->KeptPoints(), 1000);
    EXPECT_EQ(memo->Text(), list + "17 ");
    memo->SetSelStart(0);
    QTest::keyClicks(memo, QStringLiteral("5 "));
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(fast->KeptPoints(), 0);
    EXPECT_EQ(fast->Series1->Count(), 1002);
    EXPECT_TRUE(ui.events.isEmpty()) << ui.events.join(", ").toStdString();
}

}  // namespace
