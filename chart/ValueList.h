// One list of values of a series (its X or its Y values): the storage that grows in fixed
// steps, the order that adding keeps, and the cached smallest and largest value, which stay
// exact when the list is cut back without a pass over it.
#pragma once

#include <QString>
#include <vector>

#include "chart/ValueStorage.h"

namespace chart {

class TChartSeries;

enum TChartListOrder { loNone, loAscending, loDescending };

class TChartValueList {
public:
    // The storage grows by this many values whenever an add finds it full; an engine-wide
    // setting that starts at 1000.
    static int& GrowthStep();

    TChartValueList(TChartSeries* owner, QString name, TChartListOrder order);
    TChartValueList(const TChartValueList&) = delete;
    TChartValueList& operator=(const TChartValueList&) = delete;

    int Count() const { return FCount; }
    // The value at i; the caller keeps 0 <= i < Count().
    double Value(int i) const { return FValue.Data()[i]; }
    const double* Data() const { return FValue.Data(); }
    // Length of the storage, a multiple of the growth step (0 after ClearValues).
    int Capacity() const { return FValue.Length(); }

    // The first and the last value; both throw ChartException on an empty list.
    double First() const;
    double Last() const;

    // Stores `value` as TempValue and adds it where the list's order puts it (after any
    // equal values); returns the index used.
    int AddOrdered(double value) {
        TempValue = value;
        // The common case, a value that comes in order at the end, is appended directly.
        if (FOrder == loNone || FCount == 0 ||
            (FOrder == loAscending ? !(FValue.Data()[FCount - 1] > value)
                                   : !(FValue.Data()[FCount - 1] < value))) {
            InsertValue(FCount, value);
            return FCount - 1;
        }
        return AddOrderedSlow(value);
    }
    // Inserts `value` at `index`, whatever the order.
    void InsertValue(int index, double value) {
        if (index == FCount && FCount < FValue.Length()) {
            FValue.Data()[FCount++] = value;
            FModified = true;
            NoteAppended(value);
            return;
        }
        InsertValueSlow(index, value);
    }
    void Delete(int index);
    // Keeps the first `count` values (the storage stays); their extremes are found from the
    // extremes kept per block of kExtremesBlock values and the kept values of the last block.
    void Truncate(int count);
    // Count 0 and the storage released.
    void ClearValues();
    // Count 0, the storage kept for the values that come next (a series refilled at once:
    // no pages to give back and fault in again).
    void ClearKeepingStorage();

    // Smallest and largest value, 0 for an empty list; kept up to date as values are added.
    double MinValue() const;
    double MaxValue() const;

    TChartSeries* Owner() const { return FOwner; }
    const QString& Name() const { return FName; }
    TChartListOrder Order() const { return FOrder; }
    void SetOrder(TChartListOrder order) { FOrder = order; }
    bool DateTime() const { return FDateTime; }
    bool Modified() const { return FModified; }
    void SetModified(bool modified) { FModified = modified; }

    double TempValue = 0;

    // The block length of the kept extremes: cutting the list back reads at most this many
    // values.
    static constexpr int kExtremesBlock = 1024;

private:
    int AddOrderedSlow(double value);
    void InsertValueSlow(int index, double value);
    void MakeRoom();
    // A value added at the end, where the list's extremes and the block extremes follow it.
    void NoteAppended(double value) {
        if (!FStatsValid) return;
        if (FCount == 1) {
            FMin = FMax = value;
            return;
        }
        // A block begins: keep the extremes of the values before it.
        if (FBlocksValid && (FCount - 1) % kExtremesBlock == 0)
            FBlockExtremes.push_back({FMin, FMax});
        if (value < FMin) FMin = value;
        if (value > FMax) FMax = value;
    }
    // A value inserted before the end: the list's extremes follow it, the blocks' no longer hold.
    void NoteInserted(double value) {
        FBlocksValid = false;
        FBlockExtremes.clear();
        if (!FStatsValid) return;
        if (FCount == 1) {
            FMin = FMax = value;
        } else {
            if (value < FMin) FMin = value;
            if (value > FMax) FMax = value;
        }
    }
    void RecalcStats() const;

    int FCount = 0;
    bool FDateTime = false;
    QString FName;
    TChartListOrder FOrder;
    TChartSeries* FOwner;
    bool FModified = false;
    TValueStorage FValue;

    mutable bool FStatsValid = true;
    mutable double FMin = 0;
    mutable double FMax = 0;
    // The smallest and largest of the first (b + 1) * kExtremesBlock values, for every block b
    // that another value follows, in the order of the values (the first value counts first,
    // as in FMin and FMax). Valid only with FStatsValid; an insert before the end or a
    // deletion drops them until the next pass over the values.
    struct Extremes {
        double min;
        double max;
    };
    mutable std::vector<Extremes> FBlockExtremes;
    mutable bool FBlocksValid = true;
};

}  // namespace chart
