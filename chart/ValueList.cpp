/*
 * Implements the value list's slow paths and its cached extremes. The header's inline fast paths
 * call AddOrderedSlow and InsertValueSlow only when a value comes out of order or the storage is
 * full. Every change sets FModified. Delete drops both caches, so the next MinValue or MaxValue
 * passes over all values once. Truncate instead rebuilds FMin and FMax from the kept block
 * extremes and reads at most one block.
 */
#include "chart/ValueList.h"

#include <cstring>
#include <new>

#include "chart/Exceptions.h"

namespace chart {

// A function-local static, so every list shares one step, and a change takes effect at the next
// growth of any list.
int& TChartValueList::GrowthStep() {
    static int step = 1000;
    return step;
}

TChartValueList::TChartValueList(TChartSeries* owner, QString name, TChartListOrder order)
    : FName(std::move(name)), FOrder(order), FOwner(owner) {}

double TChartValueList::First() const {
    if (FCount == 0) throw ChartException(QStringLiteral("List index out of bounds (0)"));
    return Value(0);
}

double TChartValueList::Last() const {
    if (FCount == 0) throw ChartException(QStringLiteral("List index out of bounds (-1)"));
    return Value(FCount - 1);
}

void TChartValueList::MakeRoom() {
    // Grows only when full: with length 1000 and step 1000, a count of 1000 resizes to 2000, while
    // a count of 999 keeps the storage as it is.
    if (FValue.Length() > FCount) return;
    FValue.Resize(FValue.Length() + GrowthStep());
}

int TChartValueList::AddOrderedSlow(double value) {
    const int c = FCount;
    int index = c;
    double* v = FValue.Data();
    if (FOrder == loAscending) {
        // A NaN on either side counts as in order: the value is appended.
        if (c > 0 && v[c - 1] > TempValue) {
            // Walks back past every value larger than the new one, so the new value lands after
            // any equal values: adding 3 to 1,3,3,5 gives index 3.
            int i = c - 1;
            while (i >= 0 && TempValue < v[i])
                --i;
            index = i + 1;
        }
    } else if (FOrder == loDescending) {
        if (c > 0 && v[c - 1] < TempValue) {
            int i = c - 1;
            while (i >= 0 && TempValue > v[i])
                --i;
            index = i + 1;
        }
    }
    InsertValue(index, TempValue);
    return index;
}

void TChartValueList::InsertValueSlow(int index, double value) {
    // Room is made first, so the memmove below has space for the shifted tail's extra value.
    MakeRoom();
    double* v = FValue.Data();
    const bool atEnd = index >= FCount;
    if (!atEnd)
        std::memmove(v + index + 1, v + index,
                     sizeof(double) * static_cast<size_t>(FCount - index));
    v[index] = value;
    ++FCount;
    FModified = true;
    if (atEnd)
        NoteAppended(value);
    else
        NoteInserted(value);
}

void TChartValueList::Delete(int index) {
    double* v = FValue.Data();
    // Removing a value may remove the current minimum or maximum, so both caches below are dropped
    // rather than adjusted.
    std::memmove(v + index, v + index + 1,
                 sizeof(double) * static_cast<size_t>(FCount - index - 1));
    --FCount;
    FModified = true;
    FStatsValid = false;
    FBlocksValid = false;
    FBlockExtremes.clear();
}

void TChartValueList::Truncate(int count) {
    if (count >= FCount) return;
    if (count <= 0) {
        ClearKeepingStorage();
        return;
    }
    FCount = count;
    FModified = true;
    if (!FStatsValid || !FBlocksValid) {
        FStatsValid = false;  // the next question passes over the kept values once
        return;
    }
    // The extremes of the whole blocks before the last value's block, then that block's
    // values in their order: the same fold as adding them one by one.
    const int blocks = (count - 1) / kExtremesBlock;
    FBlockExtremes.resize(static_cast<size_t>(blocks));
    const double* v = FValue.Data();
    int i = blocks * kExtremesBlock;
    if (blocks == 0) {
        FMin = FMax = v[0];
        i = 1;
    } else {
        FMin = FBlockExtremes.back().min;
        FMax = FBlockExtremes.back().max;
    }
    for (; i < count; ++i) {
        if (v[i] < FMin) FMin = v[i];
        if (v[i] > FMax) FMax = v[i];
    }
}

void TChartValueList::ClearValues() {
    FValue.Release();
    ClearKeepingStorage();
}

// An empty list's extremes are exact by definition, so both caches are marked valid. The next
// append seeds FMin and FMax through NoteAppended's first-value case.
void TChartValueList::ClearKeepingStorage() {
    FCount = 0;
    FModified = true;
    FStatsValid = true;
    FMin = FMax = 0;
    FBlockExtremes.clear();
    FBlocksValid = true;
}

void TChartValueList::RecalcStats() const {
    FMin = FMax = 0;
    FBlockExtremes.clear();
    const double* v = FValue.Data();
    for (int i = 0; i < FCount; ++i) {
        // Pushes the running extremes each time a block begins, matching the entries NoteAppended
        // makes, so a later Truncate can rely on them.
        if (i > 0 && i % kExtremesBlock == 0) FBlockExtremes.push_back({FMin, FMax});
        if (i == 0 || v[i] < FMin) FMin = v[i];
        if (i == 0 || v[i] > FMax) FMax = v[i];
    }
    FStatsValid = true;
    FBlocksValid = true;
}

double TChartValueList::MinValue() const {
    if (!FStatsValid) RecalcStats();
    // Reports 0 for an empty list whatever FMin holds.
    return FCount ? FMin : 0;
}

double TChartValueList::MaxValue() const {
    if (!FStatsValid) RecalcStats();
    return FCount ? FMax : 0;
}

}  // namespace chart
