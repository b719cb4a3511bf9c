// The chart data model: value lists, series, colours, axis ranges, page settings, repaint
// requests and ownership.
#include <gtest/gtest.h>

#include <QPointer>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <utility>

#include "chart/Chart.h"
#include "chart/Exceptions.h"
#include "chart/Series.h"

using namespace chart;

namespace {

// Copies Count() doubles straight from the list's contiguous storage, so a whole list can be
// compared with one EXPECT_EQ.
std::vector<double> Values(const TChartValueList& list) {
    return std::vector<double>(list.Data(), list.Data() + list.Count());
}

// AddOrdered returns the index where the value landed. In the ascending list, 2 goes between 1 and
// 3 at index 1, and the second 2 follows the first at index 2.
TEST(ValueList, AddOrderedKeepsEachOrderAndPutsEqualValuesLast) {
    TChartValueList up(nullptr, "X", loAscending);
    EXPECT_EQ(up.AddOrdered(1), 0);
    EXPECT_EQ(up.AddOrdered(3), 1);
    EXPECT_EQ(up.AddOrdered(2), 1);
    EXPECT_EQ(up.AddOrdered(2), 2);  // after the equal one
    EXPECT_EQ(up.AddOrdered(0), 0);
    EXPECT_EQ(Values(up), (std::vector<double>{0, 1, 2, 2, 3}));

    TChartValueList down(nullptr, "X", loDescending);
    for (double v : {5.0, 1.0, 3.0, 5.0, 6.0})
        down.AddOrdered(v);
    EXPECT_EQ(Values(down), (std::vector<double>{6, 5, 5, 3, 1}));

    TChartValueList none(nullptr, "Y", loNone);
    for (double v : {5.0, 1.0, 3.0})
        none.AddOrdered(v);
    EXPECT_EQ(Values(none), (std::vector<double>{5, 1, 3}));
    // With loNone the values are simply appended, and TempValue holds the last value passed in.
    EXPECT_EQ(none.TempValue, 3);
    EXPECT_TRUE(none.Modified());
}

// A NaN compares false against everything, so neither order finds a place for it and it ends up at
// the end, index 1.
TEST(ValueList, ANaNIsAppendedWhateverTheOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TChartValueList up(nullptr, "X", loAscending);
    up.AddOrdered(5);
    EXPECT_EQ(up.AddOrdered(nan), 1);
    TChartValueList down(nullptr, "X", loDescending);
    down.AddOrdered(5);
    EXPECT_EQ(down.AddOrdered(nan), 1);
}

// Capacity goes from 0 to 1000 on the first add, stays there through the thousandth value, and
// becomes 2000 on the 1001st.
TEST(ValueList, StorageGrowsInStepsOfOneThousandAndClearReleasesIt) {
    TChartValueList list(nullptr, "X", loAscending);
    EXPECT_EQ(list.Capacity(), 0);
    list.AddOrdered(0);
    EXPECT_EQ(list.Capacity(), 1000);
    for (int i = 1; i < 1000; ++i)
        list.AddOrdered(i);
    EXPECT_EQ(list.Capacity(), 1000);
    list.AddOrdered(1000);
    EXPECT_EQ(list.Capacity(), 2000);
    list.InsertValue(0, -1);  // an insert grows the same way
    EXPECT_EQ(list.Count(), 1002);
    EXPECT_EQ(list.First(), -1);
    EXPECT_EQ(list.Last(), 1000);
    // ClearValues frees the storage, so capacity returns to 0 and First and Last on the empty list
    // throw.
    list.ClearValues();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_THROW(list.Last(), ChartException);
    EXPECT_THROW(list.First(), ChartException);
}

// 150000 values fill exactly 150000 slots, and one more insert adds a step of 1000. The second
// round checks that a cleared list grows again the same way.
TEST(ValueList, LongListsKeepEveryValueAcrossStorageMoves) {
    // Long lists move from the heap into a mapping of their own and grow there.
    TChartValueList list(nullptr, "X", loAscending);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 150000; ++i)
            list.AddOrdered(i * 0.5);
        EXPECT_EQ(list.Capacity(), 150000);
        list.InsertValue(0, -1);  // an insert in front moves them all up
        EXPECT_EQ(list.Capacity(), 151000);
        // After the front insert, value i + 1 must still be i * 0.5, which proves the move shifted
        // every value up by one.
        bool intact = list.Value(0) == -1;
        for (int i = 0; i < 150000; ++i)
            intact = intact && list.Value(i + 1) == i * 0.5;
        EXPECT_TRUE(intact) << "round " << round;
        list.ClearValues();
    }
}

TEST(ValueList, MinAndMaxFollowAddsInsertsAndDeletes) {
    TChartValueList list(nullptr, "Y", loNone);
    // An empty list reports 0 for both extremes.
    EXPECT_EQ(list.MinValue(), 0);
    for (double v : {3.0, -2.0, 7.0})
        list.AddOrdered(v);
    EXPECT_EQ(list.MinValue(), -2);
    EXPECT_EQ(list.MaxValue(), 7);
    // Deleting index 2 removes the 7, so the maximum drops back to 3.
    list.Delete(2);
    EXPECT_EQ(list.MaxValue(), 3);
    list.InsertValue(0, 9);
    EXPECT_EQ(list.MaxValue(), 9);
}

// The extremes of the values kept by a cut are those of a pass over them, in the list's order
// (the first value sets them, a NaN after it is passed over): at every length around the
// blocks of kExtremesBlock, after adds that follow a cut, inserts and deletes.
TEST(ValueList, TruncateKeepsTheExtremesOfThePassOverTheKeptValues) {
    // The reference pass: the first value sets both extremes and a later NaN fails both
    // comparisons. A NaN at index 0 would therefore make both results NaN.
    const auto pass = [](const TChartValueList& list) {
        double lo = 0, hi = 0;
        for (int i = 0; i < list.Count(); ++i) {
            const double v = list.Value(i);
            if (i == 0 || v < lo) lo = v;
            if (i == 0 || v > hi) hi = v;
        }
        return std::pair<double, double>(lo, hi);
    };
    // Two NaNs count as equal here, since == alone would reject them.
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    const int block = TChartValueList::kExtremesBlock;
    TChartValueList list(nullptr, "Y", loNone);
    // A fixed seed makes the walk, and so every expected extreme, the same on each run.
    std::mt19937 rng(7);
    // A walk's balance with a far extreme now and then, and a NaN, so that the extremes sit
    // in every block.
    double y = 0;
    for (int i = 0; i < 5 * block + 17; ++i) {
        y += (rng() % 2) ? 1 : -1;
        // Every i with i % 977 == 500 takes a far value (y * 40), and index 3000 takes a NaN, so
        // extremes land in several different blocks.
        list.AddOrdered(i % 977 == 500 ? y * 40 : i == 3000 ? std::nan("") : y);
    }
    // The cuts descend so that each one is no longer than the list it cuts. They hit each side of
    // block boundaries, and 3001, 3000 and 2999 keep, drop, or fall one below the NaN.
    const int cuts[] = {5 * block + 16, 4 * block + 1, 4 * block, 4 * block - 1, 3001, 3000, 2999,
                        2 * block + 1,  block + 1,     block,     block - 1,     2,    1};
    for (const int cut : cuts) {
        list.Truncate(cut);
        ASSERT_EQ(list.Count(), cut);
        const auto want = pass(list);
        EXPECT_TRUE(same(list.MinValue(), want.first)) << cut;
        EXPECT_TRUE(same(list.MaxValue(), want.second)) << cut;
        // Values added after a cut join the kept ones.
        for (int i = 0; i < 3; ++i)
            list.AddOrdered(cut % 2 ? -1000.0 - cut : 1000.0 + cut);
        EXPECT_TRUE(same(list.MinValue(), pass(list).first)) << cut << " then added";
        EXPECT_TRUE(same(list.MaxValue(), pass(list).second)) << cut << " then added";
        // Cuts back to `cut` so that the next, shorter cut in the array starts from values the
        // loop has already checked.
        list.Truncate(cut);
    }
    // After an insert before the end and a deletion the cut still answers exactly.
    for (int i = 0; i < 3 * block; ++i)
        list.AddOrdered(i % 5);
    // The insert at 10 and the delete shift values across block boundaries before the later cuts.
    list.InsertValue(10, -77);
    list.Truncate(2 * block);
    EXPECT_EQ(list.MinValue(), pass(list).first);
    list.Delete(10);
    list.Truncate(block + 3);
    EXPECT_EQ(list.MinValue(), pass(list).first);
    EXPECT_EQ(list.MaxValue(), pass(list).second);
    // A cut to zero must answer like an empty list, with both extremes at 0.
    list.Truncate(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.MinValue(), 0);
    EXPECT_EQ(list.MaxValue(), 0);
}

// A series cut back and filled again holds what a series cleared and filled with the same
// points holds: values, colours, extremes, labels and null points, and it asks for a repaint
// as Clear does.
TEST(Series, TruncateThenRefillIsClearThenFillWithTheSamePoints) {
    struct P {
        double x, y;
        TColor c;
    };
    std::vector<P> points;
    for (int i = 0; i < 3000; ++i)
        points.push_back({double(i), double((i * 7919) % 101 - 50), i % 3 ? clGreen : clBlue});
    points[1200].c = clNone;  // a null point, left out of Y's extremes
    points[2500].c = clNone;
    // 1200 keeps everything before the first null point and 1201 keeps that point too; 0 and 1
    // test an empty and a one-point prefix.
    for (const int keep : {2999, 2000, 1201, 1200, 1, 0}) {
        TChart chart;
        auto* cut = new TPointSeries(&chart);
        auto* fresh = new TPointSeries(&chart);
        chart.AddSeries(cut);
        chart.AddSeries(fresh);
        for (const P& p : points)
            cut->AddXY(p.x, p.y, QString(), p.c);
        // Both counters are read just before the cut, so the checks below show that Truncate
        // itself raised them.
        const long repaints = chart.RepaintRequests();
        const uint64_t changes = cut->PointChanges();
        cut->Truncate(keep);
        EXPECT_GT(chart.RepaintRequests(), repaints);
        EXPECT_GT(cut->PointChanges(), changes);
        // After Truncate the visible-range start is reset, just as Clear resets it.
        EXPECT_EQ(cut->FirstValueIndex(), -1);
        const int more = 150;
        for (int i = 0; i < more; ++i)
            cut->AddXY(keep + i, 200 - i, QString(), i % 2 ? clRed : clNone);
        // The fresh series is built from the first `keep` original points plus the same refill,
        // which is what the cut series should now hold.
        for (int i = 0; i < keep; ++i)
            fresh->AddXY(points[i].x, points[i].y, QString(), points[i].c);
        for (int i = 0; i < more; ++i)
            fresh->AddXY(keep + i, 200 - i, QString(), i % 2 ? clRed : clNone);
        ASSERT_EQ(cut->Count(), fresh->Count()) << keep;
        EXPECT_EQ(Values(cut->XValues()), Values(fresh->XValues())) << keep;
        EXPECT_EQ(Values(cut->YValues()), Values(fresh->YValues())) << keep;
        bool colours = true;
        for (int i = 0; i < cut->Count(); ++i)
            colours = colours && cut->ValueColor(i) == fresh->ValueColor(i);
        EXPECT_TRUE(colours) << keep;
        EXPECT_EQ(cut->MinYValue(), fresh->MinYValue()) << keep;
        EXPECT_EQ(cut->MaxYValue(), fresh->MaxYValue()) << keep;
        EXPECT_EQ(cut->MinXValue(), fresh->MinXValue()) << keep;
        EXPECT_EQ(cut->MaxXValue(), fresh->MaxXValue()) << keep;
        EXPECT_EQ(cut->LabelCount(), fresh->LabelCount()) << keep;
    }
    // Labels are cut with their points.
    TChart chart;
    auto* s = new TPointSeries(&chart);
    for (int i = 0; i < 5; ++i)
        s->AddXY(i, i, QString::number(i));
    // Cutting to 3 keeps labels 0 to 2, and cutting to 0 removes them all.
    s->Truncate(3);
    EXPECT_EQ(s->LabelCount(), 3);
    EXPECT_EQ(s->Label(2), "2");
    s->Truncate(0);
    EXPECT_EQ(s->Count(), 0);
    EXPECT_EQ(s->LabelCount(), 0);
}

TEST(Series, AddXYInsertsBeforeTheFirstLargerXWithItsYAndColour) {
    TChart chart;
    auto* s = new TPointSeries(&chart);
    chart.AddSeries(s);
    s->AddXY(0, 10, QString(), clGreen);
    s->AddXY(2, 20, QString(), clBlue);
    s->AddXY(2, 25);  // equal X goes after the equal one, with the series colour
    // X = 1 lands at index 1, before the first larger X (2). Its Y and colour move together with
    // it.
    EXPECT_EQ(s->AddXY(1, 15, QString(), clRed), 1);
    EXPECT_EQ(Values(s->XValues()), (std::vector<double>{0, 1, 2, 2}));
    EXPECT_EQ(Values(s->YValues()), (std::vector<double>{10, 15, 20, 25}));
    EXPECT_EQ(s->ValueColor(0), clGreen);
    EXPECT_EQ(s->ValueColor(1), clRed);
    EXPECT_EQ(s->ValueColor(2), clBlue);
    // The point added without a colour reads back the series colour.
    EXPECT_EQ(s->ValueColor(3), s->SeriesColor());
}

TEST(Series, EveryPointKeepsItsOwnColourInALongSeries) {
    TChart chart;
    auto* s = new TPointSeries(&chart);
    // This point comes before any coloured point, so it has no colour-list entry yet and must
    // still read the series colour once the list exists.
    s->AddXY(0, 0);  // before the colour list exists
    for (int i = 1; i < 40000; ++i)
        s->AddXY(i, 0, QString(), i % 3 == 0 ? clGreen : clBlue);
    // X = 0.5 sorts between 0 and 1, so every later colour must shift up by one index.
    s->AddXY(0.5, 0, QString(), clRed);  // inserted at index 1
    bool ok = s->ValueColor(0) == s->SeriesColor() && s->ValueColor(1) == clRed;
    for (int i = 1; i < 40000; ++i)
        ok = ok && s->ValueColor(i + 1) == (i % 3 == 0 ? clGreen : clBlue);
    EXPECT_TRUE(ok);
}

TEST(Series, AZeroLineBuiltWithANegativeMaximumIsStillAscending) {
    TChart chart;
    auto* line = new TLineSeries(&chart);
    line->AddXY(0, 0);
    // -40 goes to index 0 and the X list stays ascending.
    EXPECT_EQ(line->AddXY(-40, 0), 0);
    EXPECT_EQ(Values(line->XValues()), (std::vector<double>{-40, 0}));
}

TEST(Series, PointsWithoutOwnColoursMakeNoColourListAndNoLabels) {
    TChart chart;
    auto* line = new TLineSeries(&chart);
    line->AddXY(0, 0);
    line->AddXY(100, 0);
    chart.AddSeries(line);
    // Points added without their own colour create no colour list, and without text they create no
    // labels.
    EXPECT_FALSE(line->HasColorList());
    EXPECT_EQ(line->LabelCount(), 0);
    EXPECT_EQ(line->ValueColor(1), line->SeriesColor());
    line->AddXY(150, 0, QStringLiteral("a"));
    // The first label, given at point 2, makes the label count 3, with the two earlier labels
    // empty.
    EXPECT_EQ(line->LabelCount(), 3);
    EXPECT_EQ(line->Label(2), "a");
    EXPECT_EQ(line->Label(0), "");
}

TEST(Series, ClearEmptiesPointsColoursAndVisibleRangeButKeepsTheSeriesColour) {
    TChart chart;
    auto* s = new TPointSeries(&chart);
    chart.AddSeries(s);
    const TColor colour = s->SeriesColor();
    s->AddXY(0, 1, QString(), clGreen);
    ASSERT_TRUE(s->HasColorList());
    s->Clear();
    EXPECT_EQ(s->Count(), 0);
    EXPECT_FALSE(s->HasColorList());
    // Last on the emptied X list throws, just as on a cleared value list.
    EXPECT_THROW(s->XValues().Last(), ChartException);
    EXPECT_EQ(s->FirstValueIndex(), -1);
    EXPECT_EQ(s->SeriesColor(), colour);
    // The next coloured point creates the colour list again.
    s->AddXY(0, 1, QString(), clBlue);
    EXPECT_TRUE(s->HasColorList());
    EXPECT_EQ(s->ValueColor(0), clBlue);
}

// Clear keeps the lists' storage for the next points: a refill, shorter or longer, with
// colours or without, reads back exactly what it put in.
TEST(Series, ARefillAfterClearHoldsOnlyTheNewPointsAndColours) {
    TChart chart;
    auto* s = new TPointSeries(&chart);
    chart.AddSeries(s);
    // The first fill leaves Y from 0 down to -149999. If any of it survived Clear, the minimum
    // checked below would not be 0.
    for (int i = 0; i < 150000; ++i)
        s->AddXY(i, -i, QString(), i % 2 ? clBlue : clGreen);
    s->Clear();
    for (int i = 0; i < 1000; ++i)
        s->AddXY(2 * i, i, QString(), i % 3 ? clGreen : clBlue);
    ASSERT_EQ(s->Count(), 1000);
    bool intact = true;
    for (int i = 0; i < 1000; ++i)
        intact = intact && s->XValues().Value(i) == 2 * i && s->YValues().Value(i) == i &&
                 s->ValueColor(i) == (i % 3 ? clGreen : clBlue);
    EXPECT_TRUE(intact);
    EXPECT_EQ(s->XValues().Last(), 1998);
    EXPECT_EQ(s->YValues().MaxValue(), 999);
    EXPECT_EQ(s->YValues().MinValue(), 0);
    // Without colours of their own the points take the series' colour again.
    s->Clear();
    // The refill is longer than the 1000-point fill before it and has no colours, so no colour
    // list must appear from the kept storage.
    for (int i = 0; i < 200000; ++i)
        s->AddXY(i, 1);
    EXPECT_FALSE(s->HasColorList());
    EXPECT_EQ(s->ValueColor(199999), s->SeriesColor());
    EXPECT_EQ(s->YValues().MinValue(), 1);
}

TEST(Colours, SeriesTakeFreePaletteEntriesInOrderAndWrapAfterTwelve) {
    TChart chart;
    auto* first = new TPointSeries(&chart);
    chart.AddSeries(first);
    // Each new series takes the next free palette colour. The first is 0xA36644, and the array
    // lists the colours the following thirteen series receive.
    EXPECT_EQ(first->SeriesColor(), 0xA36644u);
    const TColor expected[] = {0x359CF3, 0x144CF1, 0xA8974E, 0x6B402B, 0x637B1D,
                               0x0E08B3, 0x5DC0F2, 0x9EB75D, 0x707070, 0x8DEAF3,
                               0xB4B4B4, 0xA36644, 0x359CF3, 0x144CF1};
    // After twelve series the palette is used up and starts again from its first entry.
    for (TColor colour : expected) {
        auto* line = new TLineSeries(&chart);
        chart.AddSeries(line);
        EXPECT_EQ(line->SeriesColor(), colour) << "zero line " << chart.SeriesCount() - 1;
    }
    // Adding a series again to its own chart changes nothing.
    const long before = chart.RepaintRequests();
    // Adding a series a second time leaves the count at 15 and its colour unchanged, and asks for
    // no repaint.
    chart.AddSeries(first);
    EXPECT_EQ(chart.SeriesCount(), 15);
    EXPECT_EQ(first->SeriesColor(), 0xA36644u);
    EXPECT_EQ(chart.RepaintRequests(), before);
}

TEST(Colours, ASeriesWithItsOwnColourKeepsIt) {
    TChart chart;
    auto* s = new TLineSeries(&chart);
    s->SetSeriesColor(0x123456);
    chart.AddSeries(s);
    EXPECT_EQ(s->SeriesColor(), 0x123456u);
    // Another series' colour is not free; with the series itself passed as the third argument, its
    // own colour counts as free.
    EXPECT_FALSE(chart.IsFreeSeriesColor(0x123456, false, nullptr));
    EXPECT_TRUE(chart.IsFreeSeriesColor(0x123456, false, s));
    EXPECT_FALSE(chart.IsFreeSeriesColor(clSilver, true, nullptr));  // the back wall's colour
}

TEST(AxisRange, SettersRefuseCrossedValuesAndLeaveTheAxisUnchanged) {
    TChart chart;
    TChartAxis& axis = chart.BottomAxis();
    axis.SetMinMax(60, 100);
    try {
        // The maximum is set below the minimum of 60; the exception text is checked word for word.
        axis.SetMaximum(50);
        FAIL() << "no exception";
    } catch (const AxisException& e) {
        EXPECT_EQ(e.message(), "Axis Maximum Value must be >= Minimum");
    }
    try {
        axis.SetMinimum(101);
        FAIL() << "no exception";
    } catch (const AxisException& e) {
        EXPECT_EQ(e.message(), "Axis Minimum Value must be <= Maximum");
    }
    // A NaN is refused as well, and none of the failed calls changes the 60 to 100 range.
    EXPECT_THROW(axis.SetMinimum(std::nan("")), AxisException);
    EXPECT_EQ(axis.Minimum(), 60);
    EXPECT_EQ(axis.Maximum(), 100);
    axis.SetMaximum(60);  // equal ends are accepted
    EXPECT_EQ(axis.Maximum(), 60);
}

TEST(AxisRange, SetMinMaxSwapsWidensAndTurnsTheAxisManual) {
    struct Case {
        // Each case gives the arguments and the expected ends: reversed ends are swapped, equal
        // ends are widened by 1e-10 on each side, and valid ends are kept.
        double a, b, min, max;
    } cases[] = {
        {5, 3, 3, 5},
        {7, 7, 7 - 1e-10, 7 + 1e-10},
        {1 - 100, 1 + 200, -99, 201},
        {-5, -10, -10, -5},
    };
    for (const Case& c : cases) {
        TChart chart;
        TChartAxis& axis = chart.LeftAxis();
        ASSERT_TRUE(axis.Automatic());
        axis.SetMinMax(c.a, c.b);
        EXPECT_DOUBLE_EQ(axis.Minimum(), c.min);
        EXPECT_DOUBLE_EQ(axis.Maximum(), c.max);
        // SetMinMax switches off Automatic and both of its ends.
        EXPECT_FALSE(axis.Automatic());
        EXPECT_FALSE(axis.AutomaticMinimum());
        EXPECT_FALSE(axis.AutomaticMaximum());
    }
}

TEST(AxisRange, OnlyAChangedValueAsksForARepaint) {
    TChart chart;
    TChartAxis& axis = chart.BottomAxis();
    axis.SetMinMax(0, 100);
    long requests = chart.RepaintRequests();
    // Setting values the axis already has asks for nothing.
    axis.SetMaximum(100);
    axis.SetMinimum(0);
    axis.SetMinMax(0, 100);
    EXPECT_EQ(chart.RepaintRequests(), requests);
    axis.SetMaximum(50);
    EXPECT_EQ(chart.RepaintRequests(), requests + 1);
    // From 0..50 to -50..60 both ends change, one request each, so three in all since the
    // snapshot.
    axis.SetMinMax(-50, 60);  // both ends change: two requests
    EXPECT_EQ(chart.RepaintRequests(), requests + 3);
}

TEST(AxisRange, LoadingSkipsTheChecksAndTheAutomaticCoupling) {
    TChart chart;
    TChartAxis& axis = chart.BottomAxis();
    chart.SetLoading(true);
    // While loading, SetAutomatic(false) does not clear AutomaticMinimum, unlike at run time.
    axis.SetAutomatic(false);
    EXPECT_TRUE(axis.AutomaticMinimum());
    axis.SetMaximum(-5);  // below the minimum 0: accepted while loading
    chart.SetLoading(false);
    EXPECT_EQ(axis.Maximum(), -5);
    // Once loading ends the checks apply again: -6 is below the minimum of 0.
    EXPECT_THROW(axis.SetMaximum(-6), AxisException);
}

TEST(AxisFlags, AutomaticAndItsEndsAreCoupledAtRunTime) {
    TChart chart;
    TChartAxis& axis = chart.RightAxis();
    axis.SetAutomaticMinimum(false);
    // Automatic is true only while both ends are automatic; one manual end makes it false.
    EXPECT_FALSE(axis.Automatic());
    EXPECT_TRUE(axis.AutomaticMaximum());
    axis.SetAutomaticMinimum(true);
    EXPECT_TRUE(axis.Automatic());
    axis.SetAutomatic(false);
    // Switching Automatic off switches off both ends.
    EXPECT_FALSE(axis.AutomaticMinimum());
    EXPECT_FALSE(axis.AutomaticMaximum());
    axis.SetAutomaticMaximum(true);
    EXPECT_FALSE(axis.Automatic());  // the other end is still manual
}

TEST(Pages, NegativePointsPerPageIsRefusedAndCurrentIsClamped) {
    TChart chart;
    TChartPage& page = chart.Pages();
    try {
        page.SetMaxPointsPerPage(-1);
        FAIL() << "no exception";
    } catch (const ChartException& e) {
        EXPECT_EQ(e.message(), "MaxPointsPerPage must be >= 0");
    }
    // The refused value leaves the default of 0.
    EXPECT_EQ(page.MaxPointsPerPage(), 0);
    auto* s = new TPointSeries(&chart);
    chart.AddSeries(s);
    for (int i = 0; i < 1000; ++i)
        s->AddXY(i, 0);
    page.SetMaxPointsPerPage(300);
    // 1000 points at 300 a page give four pages, the last holding 100.
    EXPECT_EQ(page.Count(), 4);
    page.SetCurrent(9);
    // Pages are numbered from 1 and Current is clamped to the range 1 to Count, so 9 becomes 4 and
    // 0 becomes 1.
    EXPECT_EQ(page.Current(), 4);
    page.SetMaxPointsPerPage(500);  // two pages now: the current page comes down
    // At 500 a page only two pages are left, so a current page of 4 comes down to 2.
    EXPECT_EQ(page.Current(), 2);
    page.SetCurrent(0);
    EXPECT_EQ(page.Current(), 1);
}

TEST(Repaint, RequestsAreIgnoredWhileAutoRepaintIsOff) {
    TChart chart;
    int hooked = 0;
    chart.OnInvalidate = [&] { ++hooked; };
    auto* s = new TPointSeries(&chart);
    chart.AddSeries(s);
    // Adding the series itself fires the hook once.
    EXPECT_EQ(hooked, 1);
    chart.SetAutoRepaint(false);
    s->AddXY(1, 1);
    chart.BottomAxis().SetMinMax(3, 4);
    // While AutoRepaint is off, neither the point nor the axis change reaches the hook.
    EXPECT_EQ(hooked, 1);
    chart.SetAutoRepaint(true);
    s->AddXY(2, 1);
    s->Clear();
    // With AutoRepaint back on, the add and the Clear bring the count to three.
    EXPECT_EQ(hooked, 3);
    // A series outside any chart asks nobody.
    TLineSeries loose(nullptr);
    loose.AddXY(0, 0);
    EXPECT_EQ(hooked, 3);
}

TEST(Ownership, EverySeriesIsDestroyedExactlyOnce) {
    int destroyed = 0;
    auto count = [&](QObject* o) {
        QObject::connect(o, &QObject::destroyed, [&] { ++destroyed; });
    };

    auto form = std::make_unique<QObject>();
    auto* chart = new TChart(form.get());
    // series1 has the form as its parent, but the chart is the one that lists and shows it.
    auto* series1 = new TPointSeries(form.get());  // owned by the form, shown by the chart
    chart->AddSeries(series1);
    auto* line1 = new TLineSeries(chart);
    chart->AddSeries(line1);
    auto* line2 = new TLineSeries(chart);  // owned by the chart, never added
    auto* line3 = new TLineSeries(chart);
    chart->AddSeries(line3);
    for (QObject* o : {static_cast<QObject*>(series1), static_cast<QObject*>(line1),
                       static_cast<QObject*>(line2), static_cast<QObject*>(line3)})
        count(o);

    // A series deleted on its own is dropped from the chart's list, so the chart does not destroy
    // it a second time.
    delete line3;  // a series destroyed first leaves the list
    EXPECT_EQ(chart->SeriesCount(), 2);
    QPointer<TPointSeries> guard(series1);
    // Deleting the chart destroys the series in its list, series1 among them, along with its own
    // children; line2 never joined the list and goes as a child.
    delete chart;  // destroys the list's series (series1 too) and what it owns
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(destroyed, 4);
    // Resetting the form must not reach series1 again, so the count of destroyed objects stays at
    // four.
    form.reset();  // nothing left to destroy twice
    EXPECT_EQ(destroyed, 4);
}

}  // namespace
