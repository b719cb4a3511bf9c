#include "roulette/ListWalker.h"

namespace roulette {

int ListWalker::Keepable(qsizetype unchanged, int points, const SpinRecord& record) const {
    if (left_ < 0 || points != left_ || &record != record_ ||
        record.size() != static_cast<size_t>(left_))
        return 0;
    // The points whose entry and the separator after it lie before the first edit.
    return static_cast<int>(std::lower_bound(ends_.begin(), ends_.end(), unchanged) -
                            ends_.begin());
}

QString ListWalker::ListToWrite(QString text, bool merged, const Outcome& outcome) {
    const bool rejected = outcome.stop == Stop::NotANumber || outcome.stop == Stop::OutOfRange;
    if (rejected) text = DeleteWholeEntry(text, outcome.rejected);
    // Merge the pairs once more: what a run of three or more spaces left behind, and the
    // double space a deleted entry leaves. A text that had no pair and lost no entry has
    // none to merge.
    return (merged || rejected) ? MergeSpacePairs(text) : text;
}

}  // namespace roulette
