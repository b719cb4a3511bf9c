// The diagram routine's own work, between reading the number list and writing it back:
// normalise the separators and the spacing, walk the entries into the point series, and cut
// out the entry that stopped the walk. Build is the routine as written, from the list's
// start; Walker gives the same result walking only from where the list was edited. No
// widget is touched, so this runs (and is measured) without a window.
#pragma once

#include <QString>
#include <cstdint>

#include "roulette/ListWalker.h"
#include "roulette/Walk.h"

namespace chart {
class TChartSeries;
}

namespace diagram {

struct Result {
    roulette::Outcome outcome;
    // The list as it goes back into the box (only meaningful when the outcome had entries):
    // the list from `from` on is replaced by `text`, what stands before `from` stays (Build
    // gives the whole list, from 0).
    qsizetype from = 0;
    QString text;
    // How many points the series holds after the walk.
    int points = 0;
};

// Fills `series` (already cleared) with one point per valid number of `list`, and `record`
// with the numbers behind them.
Result Build(const QString& list, chart::TChartSeries& series, roulette::SpinRecord& record);

// Build for a list that is edited between redraws: keeps what the last walk reached and
// walks only the list after the last point before the first edit (roulette::ListWalker).
// The series and the record end as Build leaves them, the series cleared first.
class Walker {
public:
    // `unchanged`: how many characters at the list's start are as they were when the last
    // walk read it; `read(from)`: the list from `from` to its end. A series or record that
    // others changed since is walked from the start.
    Result Walk(qsizetype unchanged, const roulette::ListWalker::ReadFrom& read,
                chart::TChartSeries& series, roulette::SpinRecord& record);
    // The next walk starts from the list's start.
    void Forget() { walker_.Forget(); }
    // How many points of the walk before the last walk kept (0: it walked from the start).
    int Kept() const { return walker_.Kept(); }

private:
    roulette::ListWalker walker_;
    const chart::TChartSeries* series_ = nullptr;
    uint64_t changes_ = 0;  // the series' PointChanges after the last walk
};

}  // namespace diagram
