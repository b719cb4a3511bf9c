// The walk that starts where the list was edited (ListWalker) against the routine as written,
// which walks every list from its start: random edit sequences on a list kept as the box
// keeps it, a walk after each, and the points, the record, the outcome and the list written
// back compared.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <random>
#include <vector>

#include "roulette/ListWalker.h"

namespace {

using roulette::ListWalker;
using roulette::Point;

// The points as the series holds them, for the walker.
struct PointList {
    std::vector<Point> points;
    int Count() const { return static_cast<int>(points.size()); }
    Point At(int i) const { return points[static_cast<size_t>(i)]; }
    void Keep(int count) { points.resize(static_cast<size_t>(count)); }
    void Add(const Point& p) { points.push_back(p); }
};

// What the routine as written gives for the whole list.
struct Walked {
    std::vector<Point> points;
    roulette::SpinRecord record;
    roulette::Outcome outcome;
    QString text;  // the whole list written back
};

Walked Reference(const QString& list) {
    Walked w;
    bool merged = false;
    QString text = roulette::NormaliseList(list, &merged);
    w.outcome = roulette::Walk(text, w.record, [&](const Point& p) { w.points.push_back(p); });
    if (!w.outcome.hadEntries) return w;
    const bool rejected = w.outcome.stop == roulette::Stop::NotANumber ||
                          w.outcome.stop == roulette::Stop::OutOfRange;
    if (rejected) text = roulette::DeleteWholeEntry(text, w.outcome.rejected);
    w.text = (merged || rejected) ? roulette::MergeSpacePairs(text) : text;
    return w;
}

// A list edited as the number box edits it: every edit lowers the count of characters that
// are unchanged since the last walk read the list, as the box tells it.
class Box {
public:
    const QString& Text() const { return text_; }
    void Replace(qsizetype position, qsizetype removed, const QString& inserted) {
        text_.replace(position, removed, inserted);
        unchanged_ = std::min(unchanged_, position);
    }
    // An edit the box fails to tell of.
    void ReplaceUntold(qsizetype position, qsizetype removed, const QString& inserted) {
        text_.replace(position, removed, inserted);
    }
    // The list from `from` on becomes `tail`, by the one edit between the common beginning
    // and end that the box makes.
    void SetFrom(qsizetype from, const QString& tail) {
        const QString old = text_.mid(from);
        qsizetype prefix = 0;
        while (prefix < old.size() && prefix < tail.size() && old[prefix] == tail[prefix])
            ++prefix;
        if (prefix == old.size() && prefix == tail.size()) return;
        qsizetype suffix = 0;
        while (suffix < std::min(old.size(), tail.size()) - prefix &&
               old[old.size() - 1 - suffix] == tail[tail.size() - 1 - suffix])
            ++suffix;
        Replace(from + prefix, old.size() - prefix - suffix,
                tail.mid(prefix, tail.size() - prefix - suffix));
    }
    // One walk of the list, marked as the window marks it.
    ListWalker::Result Walk(ListWalker& walker, PointList& points, roulette::SpinRecord& record) {
        const qsizetype unchanged = unchanged_;
        unchanged_ = text_.size();
        return walker.Walk(
            unchanged, [this](qsizetype from) { return text_.mid(from); }, points, record);
    }

private:
    QString text_;
    qsizetype unchanged_ = 0;
};

enum class WriteBack { Enter, Redraw, None };

// Walks the box's list, checks the result against the routine as written, and writes the
// list back as Enter does (with the space for the next number), or as the other redraws do
// (a space only where the list does not end with one), or leaves it (a caller that only
// reads: the walker must not rely on the list being written back).
void WalkAndCheck(Box& box, ListWalker& walker, PointList& points, roulette::SpinRecord& record,
                  WriteBack how, const std::string& context) {
    const QString before = box.Text();
    const Walked want = Reference(before);
    const ListWalker::Result got = box.Walk(walker, points, record);
    const std::string where = context + " list: [" + before.toStdString() + "]";
    ASSERT_EQ(points.points.size(), want.points.size()) << where;
    for (size_t i = 0; i < want.points.size(); ++i) {
        ASSERT_EQ(points.points[i].x, want.points[i].x) << where << " point " << i;
        ASSERT_EQ(points.points[i].y, want.points[i].y) << where << " point " << i;
        ASSERT_EQ(points.points[i].number, want.points[i].number) << where << " point " << i;
    }
    ASSERT_EQ(record, want.record) << where;
    ASSERT_EQ(got.outcome.stop, want.outcome.stop) << where;
    ASSERT_EQ(got.outcome.rejected, want.outcome.rejected) << where;
    ASSERT_EQ(got.outcome.hadEntries, want.outcome.hadEntries) << where;
    if (!got.outcome.hadEntries) {
        if (how == WriteBack::Enter) box.Replace(box.Text().size(), 0, QStringLiteral(" "));
        return;
    }
    ASSERT_LE(got.from, before.size()) << where;
    ASSERT_EQ(before.left(got.from) + got.text, want.text) << where;
    if (how == WriteBack::Enter) {
        box.SetFrom(got.from, got.text + u' ');
    } else if (how == WriteBack::Redraw) {
        const bool ends = got.text.isEmpty() ? got.from == 0 : got.text.back() == u' ';
        box.SetFrom(got.from, ends ? got.text : got.text + u' ');
    }
}

// The pieces a player types or pastes: numbers in every spelling, bad entries, separators of
// every kind and runs of them.
QString Piece(std::mt19937& rng) {
    static const QStringList numbers = {"1",  "2",  "7",  "12", "17", "24",  "35",
                                        "36", "05", "$A", "x7", "+7", "0x24"};
    static const QStringList bad = {"0",
                                    "37",
                                    "40",
                                    "abc",
                                    "-3",
                                    "7a",
                                    "$",
                                    "\x01"
                                    "5\x01"
                                    "x"};
    static const QStringList separators = {
        " ", " ", " ", "  ", "   ", "\n", "\r\n", "\t", "\r", QString(QChar(0x2028)), " \n"};
    std::uniform_int_distribution<int> kind(0, 99);
    const int k = kind(rng);
    auto pick = [&rng](const QStringList& l) {
        return l[std::uniform_int_distribution<qsizetype>(0, l.size() - 1)(rng)];
    };
    if (k < 55) return pick(numbers) + pick(separators);
    if (k < 65) return pick(bad) + pick(separators);
    if (k < 85) return pick(separators);
    if (k < 92) {
        // An empty run: around the 100 empty entries that stop the walk.
        const int spaces = std::uniform_int_distribution<int>(150, 260)(rng);
        return QString(spaces, u' ');
    }
    // A pasted block of numbers, one a line.
    QString block;
    const int n = std::uniform_int_distribution<int>(2, 30)(rng);
    for (int i = 0; i < n; ++i)
        block += pick(numbers) + (i % 3 == 0 ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    return block;
}

// One edit of the list: mostly typing at its end, else typing, deleting and pasting in the
// middle or at the start.
void RandomEdit(Box& box, std::mt19937& rng) {
    const qsizetype n = box.Text().size();
    std::uniform_int_distribution<int> kind(0, 99);
    const int k = kind(rng);
    auto anywhere = [&] { return std::uniform_int_distribution<qsizetype>(0, n)(rng); };
    if (k < 45) {
        static const QStringList typed = {"17", "5", "36", "2", "9", "x", "40", "0", "  3", "8 "};
        box.Replace(n, 0, typed[std::uniform_int_distribution<int>(0, typed.size() - 1)(rng)]);
    } else if (k < 60) {
        box.Replace(anywhere(), 0, Piece(rng));
    } else if (k < 75) {
        const qsizetype at = anywhere();
        const qsizetype len = std::uniform_int_distribution<qsizetype>(0, 6)(rng);
        box.Replace(at, std::min(len, n - at), QString());
    } else if (k < 85) {
        // Backspace at the end.
        if (n > 0) box.Replace(n - 1, 1, QString());
    } else if (k < 90) {
        box.Replace(0, 0, k % 2 ? QStringLiteral(" ") : QStringLiteral("  "));  // leading
    } else {
        const qsizetype at = anywhere();
        const qsizetype len = std::uniform_int_distribution<qsizetype>(0, 3)(rng);
        box.Replace(at, std::min(len, n - at), Piece(rng) + Piece(rng));
    }
}

TEST(ListWalker, RandomEditSequencesWalkAsTheRoutineFromTheStart) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        Box box;
        ListWalker walker;
        PointList points;
        roulette::SpinRecord record;
        // Start from a stored list of a few hundred numbers, as the window does.
        QString start;
        for (int i = 0; i < 300; ++i)
            start += QString::number(1 + static_cast<int>(rng() % 36)) + u' ';
        box.Replace(0, 0, start);
        int keeping = 0;
        for (int step = 0; step < 250; ++step) {
            const int edits = std::uniform_int_distribution<int>(1, 4)(rng);
            for (int e = 0; e < edits; ++e)
                RandomEdit(box, rng);
            const unsigned how = rng() % 8;
            WalkAndCheck(box, walker, points, record,
                         how < 5   ? WriteBack::Enter
                         : how < 7 ? WriteBack::Redraw
                                   : WriteBack::None,
                         "seed " + std::to_string(seed) + " step " + std::to_string(step));
            if (HasFatalFailure()) return;
            if (walker.Kept() > 0) ++keeping;
        }
        // Most walks start after kept points: the comparison is not with a routine that
        // walks from the start anyway.
        EXPECT_GT(keeping, 150) << "seed " << seed;
    }
}

// The walk is taken from where the list was edited: typing at the end keeps every point but
// the one whose entry reaches the end; an edit at the start, or a list whose points the
// caller changed, walks from the start.
TEST(ListWalker, StartsAfterTheLastPointBeforeTheFirstEdit) {
    Box box;
    ListWalker walker;
    PointList points;
    roulette::SpinRecord record;
    QString list;
    for (int i = 0; i < 1000; ++i)
        list += (i ? QStringLiteral(" ") : QString()) + QString::number(1 + i % 36);
    box.Replace(0, 0, list);
    WalkAndCheck(box, walker, points, record, WriteBack::Enter, "first");
    EXPECT_EQ(walker.Kept(), 0);
    box.Replace(box.Text().size(), 0, QStringLiteral("17"));
    WalkAndCheck(box, walker, points, record, WriteBack::Enter, "typed at the end");
    EXPECT_EQ(walker.Kept(), 999);  // the last number's entry reached the list's end
    box.Replace(box.Text().size(), 0, QStringLiteral("5"));
    WalkAndCheck(box, walker, points, record, WriteBack::Enter, "typed once more");
    EXPECT_EQ(walker.Kept(), 1000);
    // Again at once: nothing was edited but the space the last walk wrote.
    WalkAndCheck(box, walker, points, record, WriteBack::Enter, "again");
    EXPECT_EQ(walker.Kept(), 1001);
    // An edit in the middle keeps the points before it.
    box.Replace(8, 0, QStringLiteral("9 "));  // "1 2 3 4 9 5 ..."
    WalkAndCheck(box, walker, points, record, WriteBack::Enter, "middle");
    EXPECT_EQ(walker.Kept(), 4);  // "4" ends at 7, where its separator stands
    box.Replace(0, 0, QStringLiteral("3 "));
    WalkAndCheck(box, walker, points, record, WriteBack::Enter, "start");
    EXPECT_EQ(walker.Kept(), 0);
    // Points changed by another hand: from the start.
    box.Replace(box.Text().size(), 0, QStringLiteral("6"));
    points.points.pop_back();
    WalkAndCheck(box, walker, points, record, WriteBack::Enter, "points changed");
    EXPECT_EQ(walker.Kept(), 0);
    box.Replace(box.Text().size(), 0, QStringLiteral("6"));
    walker.Forget();
    WalkAndCheck(box, walker, points, record, WriteBack::Enter, "forgotten");
    EXPECT_EQ(walker.Kept(), 0);
}

// Points are kept only up to the first tab, line break or pair of spaces of the list the last
// walk read: written back, the list no longer has it, and the walk after that keeps again.
TEST(ListWalker, KeepsNothingFromWhereTheNormalisationChangedTheList) {
    Box box;
    ListWalker walker;
    PointList points;
    roulette::SpinRecord record;
    box.Replace(0, 0, QStringLiteral("5 6\t7  8\n9"));
    WalkAndCheck(box, walker, points, record, WriteBack::Enter, "first");
    EXPECT_EQ(box.Text(), QStringLiteral("5 6 7 8 9 "));
    box.Replace(box.Text().size(), 0, QStringLiteral("1"));
    WalkAndCheck(box, walker, points, record, WriteBack::Enter, "after the tab went");
    EXPECT_EQ(walker.Kept(), 1);  // "6" ended at the tab, which the write-back replaced
    box.Replace(box.Text().size(), 0, QStringLiteral("2"));
    WalkAndCheck(box, walker, points, record, WriteBack::Enter, "clean");
    EXPECT_EQ(walker.Kept(), 5);
}

// Without the list written back, its tabs and pairs stay, and so does the limit of what is
// kept.
TEST(ListWalker, KeepsOnlyWhereTheListIsItsNormalisedTextAlsoWhenNotWrittenBack) {
    Box box;
    ListWalker walker;
    PointList points;
    roulette::SpinRecord record;
    box.Replace(0, 0, QStringLiteral("5 6\t7  8 9"));
    WalkAndCheck(box, walker, points, record, WriteBack::None, "first");
    box.Replace(box.Text().size(), 0, QStringLiteral(" 1"));
    WalkAndCheck(box, walker, points, record, WriteBack::None, "typed");
    EXPECT_EQ(walker.Kept(), 2);  // "6" ends at the tab
}

// The separator after the last kept point is among the characters the box told unchanged;
// an edit it did not tell of there makes the walk start from the start.
TEST(ListWalker, AnUntoldEditAtTheKeptSeparatorWalksFromTheStart) {
    Box box;
    ListWalker walker;
    PointList points;
    roulette::SpinRecord record;
    box.Replace(0, 0, QStringLiteral("5 6 7"));
    WalkAndCheck(box, walker, points, record, WriteBack::Enter, "first");
    box.ReplaceUntold(3, 1, QStringLiteral("8"));  // "5 687 "
    box.Replace(box.Text().size(), 0, QStringLiteral("9"));
    WalkAndCheck(box, walker, points, record, WriteBack::Enter, "untold");
    EXPECT_EQ(walker.Kept(), 0);
}

// A walk that stopped (a bad entry, a long empty run) keeps nothing after the stop, and the
// entry deleted from the list is deleted where the walk starts, wherever else it stands.
TEST(ListWalker, AfterAStopTheNextWalkGoesOnFromTheLastPoint) {
    const struct {
        QString list, typed, written;
        int kept;
    } cases[] = {
        {"5 6 abc 7 abc", "8", "5 6 7 8 ", 2},
        {"5 6 40", "", "5 6 ", 2},
        // Each redraw halves the run (115 spaces, then 58 written back, 29, 15).
        {"5 6" + QString(230, u' ') + "7", "1", "5 6" + QString(15, u' ') + "7 1 ", 2},
        {"12 7 0 10 0", "3", "12 7 10 3 ", 2},
    };
    for (const auto& c : cases) {
        Box box;
        ListWalker walker;
        PointList points;
        roulette::SpinRecord record;
        box.Replace(0, 0, c.list);
        WalkAndCheck(box, walker, points, record, WriteBack::Enter, c.list.toStdString());
        box.Replace(box.Text().size(), 0, c.typed);
        WalkAndCheck(box, walker, points, record, WriteBack::Enter,
                     c.list.toStdString() + " typed");
        EXPECT_EQ(walker.Kept(), c.kept) << c.list.toStdString();
        EXPECT_EQ(box.Text(), c.written) << c.list.toStdString();
    }
}

}  // namespace
