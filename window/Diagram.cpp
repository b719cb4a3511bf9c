#include "window/Diagram.h"

#include <utility>

#include "chart/Series.h"
#include "window/ChartDesign.h"

namespace diagram {

namespace {

chart::TColor ColorOf(const roulette::Point& p) {
    return roulette::IsEven(p.number) ? kEvenColor : kOddColor;
}

// The series as the list walker sees its points.
class SeriesPoints {
public:
    explicit SeriesPoints(chart::TChartSeries& series) : series_(series) {}
    int Count() const { return series_.Count(); }
    roulette::Point At(int i) const {
        const chart::TChartSeries& s = std::as_const(series_);
        return roulette::Point{static_cast<int>(s.XValues().Value(i)),
                               static_cast<int>(s.YValues().Value(i)), 0};
    }
    void Keep(int count) { series_.Truncate(count); }
    void Add(const roulette::Point& p) {
        series_.AddXY(p.x, p.y, QString(), ColorOf(p));
        ++added_;
    }
    int Added() const { return added_; }

private:
    chart::TChartSeries& series_;
    int added_ = 0;
};

}  // namespace

Result Build(const QString& list, chart::TChartSeries& series, roulette::SpinRecord& record) {
    Result r;
    // Tabs and line breaks as spaces, pairs of spaces merged, then one trailing space
    // dropped: the walk, the deletion of a rejected entry and the text written back all see
    // the same separators.
    bool hadPairs = false;
    QString text = roulette::NormaliseList(list, &hadPairs);
    // One repaint request for the whole walk instead of one per point.
    series.BeginUpdate();
    int added = 0;
    r.outcome = roulette::Walk(text, record, [&series, &added](const roulette::Point& p) {
        series.AddXY(p.x, p.y, QString(), ColorOf(p));
        ++added;
    });
    series.EndUpdate();
    if (added) series.RepaintIfShown();
    r.points = added;
    if (!r.outcome.hadEntries) return r;
    const bool rejected = r.outcome.stop == roulette::Stop::NotANumber ||
                          r.outcome.stop == roulette::Stop::OutOfRange;
    if (rejected) text = roulette::DeleteWholeEntry(text, r.outcome.rejected);
    // Merge the pairs once more: what a run of three or more spaces left behind, and the
    // double space a deleted entry leaves. A text that had no pair and lost no entry has
    // none to merge.
    r.text = (hadPairs || rejected) ? roulette::MergeSpacePairs(text) : text;
    return r;
}

Result Walker::Walk(qsizetype unchanged, const roulette::ListWalker::ReadFrom& read,
                    chart::TChartSeries& series, roulette::SpinRecord& record) {
    if (&series != series_ || series.PointChanges() != changes_) walker_.Forget();
    series_ = nullptr;  // until this walk is done
    SeriesPoints points(series);
    // One repaint request for the whole walk instead of one per point.
    series.BeginUpdate();
    roulette::ListWalker::Result w;
    try {
        w = walker_.Walk(unchanged, read, points, record);
    } catch (...) {
        series.EndUpdate();
        throw;
    }
    series.EndUpdate();
    if (points.Added()) series.RepaintIfShown();
    series_ = &series;
    changes_ = series.PointChanges();
    Result r;
    r.outcome = std::move(w.outcome);
    r.from = w.from;
    r.text = std::move(w.text);
    r.points = series.Count();
    return r;
}

}  // namespace diagram
