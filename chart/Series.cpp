/*
 * Keeps the X and Y values of a chart series as parallel lists, with an optional per-point colour
 * list and label list that are indexed the same way. AddXY inserts a point at the index that the X
 * list's ordered add returns; Clear and Truncate shrink every list together. Each change is noted
 * in the parent chart's digest through the series' slot. The chart is also invalidated when the
 * series is active and shown. Before drawing, CalcFirstLastVisibleIndex turns the plot's pixel
 * edges into X values and finds the index range to draw. TCustomSeries then widens that range by
 * the pointer size and by equal X values.
 */
#include "chart/Series.h"

#include <algorithm>
#include <cstring>

#include "chart/Axis.h"
#include "chart/Chart.h"
#include "chart/Rounding.h"
#include "chart/SeriesDigest.h"
#include "chart/VisibleRange.h"

namespace chart {

void TColorList::Insert(int index, TColor color) {
    // When the block is full, it grows by the value list's growth step rather than one slot at a
    // time.
    if (count_ == block_.Length()) block_.Resize(count_ + TChartValueList::GrowthStep());
    TColor* d = block_.Data();
    // Shifts the tail up by one slot so the new colour lands at index; inserting at count_ appends
    // without moving anything.
    if (index < count_)
        std::memmove(d + index + 1, d + index,
                     sizeof(TColor) * static_cast<size_t>(count_ - index));
    d[index] = color;
    ++count_;
}

void TChartSeries::Touch() {
    // A series without a chart, or without a digest slot, records nothing.
    if (FParent && FDigestSlot >= 0) FParent->Digest().NoteChanged(FDigestSlot);
}

void TChartSeries::NoteRangeWritten() {
    if (FParent && FDigestSlot >= 0) FParent->Digest().NoteRangeWritten(FDigestSlot);
}

void TChartSeries::ResetVisibleRange() {
    FFirstVisibleIndex = -1;
    FLastVisibleIndex = -1;
    NoteRangeWritten();
}

TChartSeries::TChartSeries(QObject* owner)
    : QObject(owner),
      FX(this, QStringLiteral("X"), loAscending),
      FY(this, QStringLiteral("Y"), loNone) {}

TChartSeries::~TChartSeries() {
    if (FParent) FParent->InternalRemoveSeries(this);
}

void TChartSeries::SetActive(bool value) {
    if (FActive == value) return;
    FActive = value;
    Touch();
    if (FParent) FParent->Invalidate();
}

void TChartSeries::SetParentChart(TChart* chart) {
    if (FParent == chart) return;
    // Touched before the slot is reset, so the change is noted in the old chart's digest.
    Touch();
    FDigestSlot = -1;  // a place in the old chart's digest means nothing in the new one
    if (FParent) FParent->InternalRemoveSeries(this);
    FParent = chart;
    if (FParent) FParent->InternalAddSeries(this);
}

void TChartSeries::SetSeriesColor(TColor color) {
    // A change counts when either stored colour differs, so setting the same colour again does not
    // repaint.
    const bool changed = color != FColor || color != ISeriesColor;
    FColor = color;
    ISeriesColor = color;
    if (changed && FParent) FParent->Invalidate();
}

TColor TChartSeries::ValueColor(int index) const {
    // A point's own colour wins unless it is clUseSeriesColor; after that, per-point defaults from
    // the chart apply, and the series colour comes last.
    if (FColors) {
        const TColor own = (*FColors)[index];
        if (own != clUseSeriesColor) return own;
    }
    if (FColorEachPoint && FParent) return FParent->GetDefaultColor(index);
    return SeriesColor();
}

QString TChartSeries::Label(int index) const {
    // An index outside the label list, including every index while no label was ever given, yields
    // an empty text.
    if (index < 0 || index >= static_cast<int>(FLabels.size())) return QString();
    return FLabels[static_cast<size_t>(index)];
}

bool TChartSeries::HasPointLabels() const {
    return std::any_of(FLabels.begin(), FLabels.end(),
                       [](const QString& l) { return !l.isEmpty(); });
}

int TChartSeries::AddXY(double x, double y, const QString& label, TColor color) {
    Touch();
    ++FPointChanges;
    FX.TempValue = x;
    FY.TempValue = y;
    // The ordered add returns where x was placed, and Y, colours and labels are inserted at that
    // same index so the lists stay parallel.
    const int index = FX.AddOrdered(x);
    FY.InsertValue(index, y);

    if (FColors) {
        FColors->Insert(index, color);
    } else if (color != clUseSeriesColor) {
        // The first point with a colour of its own: every other point uses the series'.
        FColors = FSpareColors ? std::move(FSpareColors) : std::make_unique<TColorList>();
        // Count() already includes the new point, so the loop writes one entry per point, with the
        // given colour only at index.
        for (int i = 0; i < Count(); ++i)
            FColors->Insert(i, i == index ? color : clUseSeriesColor);
    }
    // clNone marks a null point; the min/max Y scans below skip such points while this count is
    // above zero.
    if (color == clNone) ++FNullPoints;

    if (!label.isEmpty() || !FLabels.empty()) {
        // The labels list starts holding entries with the first non-empty label; the points
        // before it get empty labels so that the list stays one text per point.
        if (FLabels.empty() && Count() > 1) FLabels.resize(static_cast<size_t>(Count() - 1));
        FLabels.insert(FLabels.begin() + index, label);
    }

    // While IUpdating is non-zero, the repaint for each point is skipped.
    if (IUpdating == 0) NotifyNewValue(index);
    return index;
}

void TChartSeries::NotifyNewValue(int /*index*/) {
    RepaintIfShown();
}

void TChartSeries::RepaintIfShown() {
    if (FActive && FParent && !FParent->Destroying()) FParent->Invalidate();
}

void TChartSeries::Clear() {
    Touch();
    ++FPointChanges;
    FFirstVisibleIndex = -1;
    FLastVisibleIndex = -1;
    // The lists keep their storage: a series is cleared to be filled again, often with as
    // many points (every redraw of the walk).
    FX.ClearKeepingStorage();
    FY.ClearKeepingStorage();
    if (FColors) {
        FColors->Clear();
        // The emptied colour list is kept for the next AddXY; clearing it first means it comes
        // back empty.
        FSpareColors = std::move(FColors);
    }
    FNullPoints = 0;
    FLabels.clear();
    RepaintIfShown();
}

void TChartSeries::Truncate(int count) {
    // A count of zero or less is the same as Clear, which also moves the colour list aside.
    if (count <= 0) {
        Clear();
        return;
    }
    Touch();
    ++FPointChanges;
    FFirstVisibleIndex = -1;
    FLastVisibleIndex = -1;
    const int n = Count();
    // Null points are counted out of the cut tail before the lists shrink, while their colours can
    // still be read.
    if (FNullPoints > 0)
        for (int i = count; i < n; ++i)
            if ((*FColors)[i] == clNone) --FNullPoints;
    FX.Truncate(count);
    FY.Truncate(count);
    if (FColors) FColors->Truncate(count);
    // Labels are cut only when the list reaches past count; a shorter list, such as an empty one,
    // is left as it is.
    if (FLabels.size() > static_cast<size_t>(count)) FLabels.resize(static_cast<size_t>(count));
    RepaintIfShown();
}

bool TChartSeries::AssociatedToAxis(const TChartAxis& axis) const {
    // A depth axis counts as associated with every series.
    if (axis.IsDepthAxis()) return true;
    if (!UseAxis() || !FParent) return false;
    if (axis.Horizontal()) {
        return FHorizAxis == aBothHorizAxis ||
               (FHorizAxis == aBottomAxis && axis.Kind() == AxisKind::Bottom) ||
               (FHorizAxis == aTopAxis && axis.Kind() == AxisKind::Top);
    }
    return FVertAxis == aBothVertAxis ||
           (FVertAxis == aLeftAxis && axis.Kind() == AxisKind::Left) ||
           (FVertAxis == aRightAxis && axis.Kind() == AxisKind::Right);
}

double TChartSeries::MinXValue() const {
    return FX.MinValue();
}
double TChartSeries::MaxXValue() const {
    return FX.MaxValue();
}

double TChartSeries::MinYValue() const {
    // With no null points, the list's own minimum is used; otherwise the list is scanned. If every
    // point is null, the result stays 0.
    if (FNullPoints == 0) return FY.MinValue();
    bool first = true;
    double result = 0;
    for (int i = 0; i < Count(); ++i) {
        if ((*FColors)[i] == clNone) continue;
        if (first || FY.Value(i) < result) result = FY.Value(i);
        first = false;
    }
    return result;
}

double TChartSeries::MaxYValue() const {
    if (FNullPoints == 0) return FY.MaxValue();
    bool first = true;
    double result = 0;
    for (int i = 0; i < Count(); ++i) {
        if ((*FColors)[i] == clNone) continue;
        if (first || FY.Value(i) > result) result = FY.Value(i);
        first = false;
    }
    return result;
}

void TChartSeries::Added() {
    // A series still on the series colour takes a free colour from the chart when it is added.
    if (FColor == clUseSeriesColor && FParent) {
        const TColor color = FParent->GetFreeSeriesColor(true, nullptr);
        ISeriesColor = color;
        FColor = color;
    }
}

void TChartSeries::Removed() {}

TSeriesSelection& TChartSeries::EnsureSelection() {
    if (!FSelection) FSelection = std::make_unique<TSeriesSelection>();
    return *FSelection;
}

// ---- axes and pixels

TChartAxis* TChartSeries::GetHorizAxis() const {
    if (!FParent) return nullptr;
    // Only aTopAxis selects the top axis; every other setting, aBothHorizAxis among them, draws
    // against the bottom axis.
    return FHorizAxis == aTopAxis ? &FParent->TopAxis() : &FParent->BottomAxis();
}

TChartAxis* TChartSeries::GetVertAxis() const {
    if (!FParent) return nullptr;
    return FVertAxis == aRightAxis ? &FParent->RightAxis() : &FParent->LeftAxis();
}

int TChartSeries::CalcXPos(int index) const {
    const TChartAxis* axis = GetHorizAxis();
    return axis ? axis->CalcXPosValue(FX.Value(index)) : 0;
}

int TChartSeries::CalcYPos(int index) const {
    const TChartAxis* axis = GetVertAxis();
    return axis ? axis->CalcYPosValue(FY.Value(index)) : 0;
}

void TChartSeries::CalcHorizMargins(int& left, int& right) const {
    left = right = 0;
}

void TChartSeries::CalcVerticalMargins(int& top, int& bottom) const {
    top = bottom = 0;
}

bool TChartSeries::IsPointInChartRect(int index) const {
    if (!FParent) return false;
    return FParent->ChartRect().ContainsInclusive(CalcXPos(index), CalcYPos(index));
}

// ---- visible range

void TChartSeries::CalcFirstLastVisibleIndex() {
    NoteRangeWritten();
    FFirstVisibleIndex = -1;
    FLastVisibleIndex = -1;
    const int n = Count();
    if (n == 0) return;
    const TChartAxis* axis = GetHorizAxis();
    // Without a chart, or for an unordered X list, every point is drawn. (Only series with
    // X as their free value are cut to the window.)
    if (!FCalcVisiblePoints || FX.Order() == loNone || !axis || !FYMandatory) {
        FFirstVisibleIndex = 0;
        FLastVisibleIndex = n - 1;
        return;
    }
    const TChartRect& plot = FParent->ChartRect();
    // The plot's left and right pixel edges are turned into X values so that the search runs in
    // data units.
    const double xmin = axis->InternalCalcPosPoint(plot.Left);
    const double xmax = axis->InternalCalcPosPoint(plot.Right);
    // An ascending X list is searched in order; any other order is scanned one value at a time.
    const TIndexRange r =
        FX.Order() == loAscending
            ? FindWindowIndexes(FX.Data(), n, xmin, xmax, FDrawBetweenPoints)
            : FindWindowIndexesLinear(FX.Data(), n, xmin, xmax, FDrawBetweenPoints);
    FFirstVisibleIndex = r.First;
    FLastVisibleIndex = r.Last;
}

// ---- TCustomSeries

void TCustomSeries::CalcHorizMargins(int& left, int& right) const {
    left = right = 0;
    if (FPointer.Visible && FPointer.InflateMargins)
        left = right = FPointer.HorizSize + (FPointer.PenVisible ? FPointer.PenWidth / 2 + 1 : 1);
    if (FDrawLine && FInflateMargins && FLinePen.Width >= 2) {
        // A line pen of width 4 needs RoundToInt(2.0)+1 = 3 pixels, and the larger of this and the
        // pointer margin is kept.
        const int m = RoundToInt(FLinePen.Width / 2.0) + 1;
        left = std::max(left, m);
        right = std::max(right, m);
    }
}

void TCustomSeries::CalcVerticalMargins(int& top, int& bottom) const {
    top = bottom = 0;
    if (FPointer.Visible && FPointer.InflateMargins)
        top = bottom = FPointer.VertSize + (FPointer.PenVisible ? FPointer.PenWidth / 2 : 1);
    if (FDrawLine && FInflateMargins && FLinePen.Width >= 2) {
        const int m = RoundToInt(FLinePen.Width / 2.0) + 1;
        top = std::max(top, m);
        bottom = std::max(bottom, m);
    }
}

bool TCustomSeries::IsPointInChartRect(int index) const {
    if (!FParent) return false;
    const int x = CalcXPos(index);
    const int y = CalcYPos(index);
    // The point's pointer square is tested against the plot, so a point just outside the plot
    // whose square still reaches in counts as inside.
    const TChartRect square{x - FPointer.HorizSize, y - FPointer.VertSize, x + FPointer.HorizSize,
                            y + FPointer.VertSize};
    return square.Overlaps(FParent->ChartRect());
}

void TCustomSeries::CalcFirstLastVisibleIndex() {
    TChartSeries::CalcFirstLastVisibleIndex();
    const int n = Count();
    if (n == 0) return;
    int& first = FFirstVisibleIndex;
    int& last = FLastVisibleIndex;
    // Neighbours beyond either end whose square still reaches into the plot, then points
    // that share the X of an end, so that equal X values are drawn or left out together.
    while (last < n - 1 && IsPointInChartRect(last + 1))
        ++last;
    // The last >= 0 test stops this loop when the base class left the range at -1.
    while (last >= 0 && last < n - 1 && FX.Value(last + 1) == FX.Value(last))
        ++last;
    while (first > 0 && IsPointInChartRect(first - 1))
        --first;
    // first > 0 also rules out -1, so an empty range is not widened.
    while (first > 0 && FX.Value(first - 1) == FX.Value(first))
        --first;
}

TPointSeries::TPointSeries(QObject* owner) : TCustomSeries(owner) {
    // Point series draw the pointer at each point.
    FPointer.Visible = true;
}

TLineSeries::TLineSeries(QObject* owner) : TCustomSeries(owner) {
    // Line series draw the line without pointers and, with FAllowSinglePoint off, do not allow a
    // single point.
    FPointer.Visible = false;
    FDrawLine = true;
    FDrawBetweenPoints = true;
    FAllowSinglePoint = false;
}

}  // namespace chart
