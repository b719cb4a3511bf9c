/*
 * Keeps the character numbers as a vector of runs in text order, each covering length characters
 * numbered from origin upward. splitAt cuts a run so that an edit boundary falls between runs.
 * insertRuns and remove then splice runs in or out and join neighbours whose numbers continue each
 * other, which keeps the list short. next_ only grows, so a number is never handed out twice, even
 * across reset.
 */
#include "platform/core/TextOrigins.h"

#include <algorithm>

namespace platform {

void TextOrigins::reset(qsizetype length) {
    runs_.clear();
    if (length > 0) runs_.push_back({length, next_});
    next_ += length;
}

size_t TextOrigins::splitAt(qsizetype position) {
    qsizetype start = 0;
    for (size_t i = 0; i < runs_.size(); ++i) {
        if (position == start) return i;
        if (position < start + runs_[i].length) {
            const qsizetype head = position - start;
            const Run tail{runs_[i].length - head, runs_[i].origin + head};
            runs_[i].length = head;
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
            return i + 1;
        }
        start += runs_[i].length;
    }
    return runs_.size();
}

void TextOrigins::insertRuns(qsizetype position, const Runs& runs) {
    size_t i = splitAt(position);
    for (const Run& r : runs) {
        if (r.length <= 0) continue;
        // A run that continues the one before it joins it.
        if (i > 0 && runs_[i - 1].origin + runs_[i - 1].length == r.origin) {
            runs_[i - 1].length += r.length;
        } else {
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i), r);
            ++i;
        }
    }
    // This final join is needed because the last run placed may continue the run after it. Trace:
    // {5@0} after remove(1, 2) is {1@0, 2@3}; restore(1, {2@1}) joins 2@1 onto 1@0, then this step
    // joins 3@0 with 2@3, giving {5@0} again.
    if (i > 0 && i < runs_.size() && runs_[i - 1].origin + runs_[i - 1].length == runs_[i].origin) {
        runs_[i - 1].length += runs_[i].length;
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

qsizetype TextOrigins::insert(qsizetype position, qsizetype length) {
    const qsizetype first = next_;
    next_ += length;
    insertRuns(position, {{length, first}});
    return first;
}

void TextOrigins::restore(qsizetype position, const Runs& runs) {
    insertRuns(position, runs);
}

TextOrigins::Runs TextOrigins::remove(qsizetype position, qsizetype length) {
    Runs out;
    if (length <= 0) return out;
    const size_t first = splitAt(position);
    // The start is split first. The second split only inserts a run after index first, never
    // before it, so first stays valid.
    const size_t last = splitAt(position + length);
    out.assign(runs_.begin() + static_cast<std::ptrdiff_t>(first),
               runs_.begin() + static_cast<std::ptrdiff_t>(last));
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first),
                runs_.begin() + static_cast<std::ptrdiff_t>(last));
    if (first > 0 && first < runs_.size() &&
        runs_[first - 1].origin + runs_[first - 1].length == runs_[first].origin) {
        runs_[first - 1].length += runs_[first].length;
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first));
    }
    return out;
}

qsizetype TextOrigins::originAt(qsizetype position) const {
    qsizetype start = 0;
    for (const Run& r : runs_) {
        if (position < start + r.length) return r.origin + (position - start);
        start += r.length;
    }
    // At or past the end of the text, including on an empty text, no run holds the position and
    // the result is -1.
    return -1;
}

}  // namespace platform
