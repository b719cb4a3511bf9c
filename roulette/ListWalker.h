// The walk of a number list that is edited between walks, as the diagram routine runs it:
// what the last walk reached at each point it drew is kept, so the next walk starts after
// the last point that lies wholly before the list's first edit and reads, normalises, walks
// and hands back only the rest. Its points, record, outcome and list to write back are those
// the routine gives walking the whole list from its start.
//
// Why starting after such a point gives the same result: the points kept lie where the list
// held no tab, line break or pair of spaces, so there the normalised list is the list itself;
// their last entry ends in a character that is no separator, so the normalisation, the split
// and the merge of pairs of what follows do not depend on what came before it; and the walk's
// state after a number is its position, its balance and no empty entries. A rejected entry
// is never found before it either: a kept entry is a number with no blank inside it.
#pragma once

#include <QString>
#include <QStringView>
#include <algorithm>
#include <functional>
#include <vector>

#include "roulette/NumberList.h"
#include "roulette/Walk.h"

namespace roulette {

class ListWalker {
public:
    // The list from `from` to its end, as the box holds it now.
    using ReadFrom = std::function<QString(qsizetype from)>;

    struct Result {
        Outcome outcome;
        // The list as it goes back (only meaningful when the outcome had entries): the list
        // from `from` on is replaced by `text`; what stands before `from` stays as it is.
        qsizetype from = 0;
        QString text;
    };

    // Walks the list that `read` gives, of which the first `unchanged` characters are the
    // same as when the last walk read it. `points` holds the points of that walk (the caller
    // keeps them; none at the first walk) and gets this walk's:
    //   int Count() const;          the points it holds
    //   Point At(int i) const;      point i's x and y
    //   void Keep(int count);       drops the points from `count` on (0: all)
    //   void Add(const Point& p);   appends a point
    // `record` is likewise the last walk's record and becomes this walk's. A list of which
    // nothing is known, or whose points or record were changed by others, is walked from
    // its start.
    template <typename Points>
    Result Walk(qsizetype unchanged, const ReadFrom& read, Points& points, SpinRecord& record);

    // The next walk starts from the list's start.
    void Forget() { left_ = -1; }
    // How many points of the walk before the last walk kept (0: it walked from the start).
    int Kept() const { return kept_; }

private:
    // How many of the last walk's points stay for a list unchanged up to `unchanged`, when
    // `points` and `record` are as it left them; 0 otherwise.
    int Keepable(qsizetype unchanged, int points, const SpinRecord& record) const;
    // The list to write back from `from` on, after the walk of `text` ended in `outcome`.
    static QString ListToWrite(QString text, bool merged, const Outcome& outcome);

    // For every point of the last walk up to the first tab, line break or pair of spaces of
    // its list: the index in that list just past the point's entry, where a separator stands.
    std::vector<qsizetype> ends_;
    int left_ = -1;  // points the last walk left, -1 when nothing is known
    const SpinRecord* record_ = nullptr;
    int kept_ = 0;
};

template <typename Points>
ListWalker::Result ListWalker::Walk(qsizetype unchanged, const ReadFrom& read, Points& points,
                                    SpinRecord& record) {
    int keep = Keepable(unchanged, points.Count(), record);
    left_ = -1;  // until this walk is done
    qsizetype from = keep > 0 ? ends_[static_cast<size_t>(keep - 1)] : 0;
    QString list = read(from);
    // The separator after the last kept entry is among the unchanged characters, so it is
    // there; were it not (an edit nobody told of), the walk starts over from the start.
    if (keep > 0 && (list.isEmpty() || !IsSeparator(list.front().unicode()))) {
        keep = 0;
        from = 0;
        list = read(0);
    }
    WalkState state;
    if (keep > 0) {
        const Point last = points.At(keep - 1);
        state.position = last.x + 1;
        state.balance = last.y;
    }
    points.Keep(keep);
    record.resize(static_cast<size_t>(keep));
    ends_.resize(static_cast<size_t>(keep));
    kept_ = keep;

    bool merged = false;
    qsizetype same = 0;
    const QString text = NormaliseList(list, &merged, &same);
    Result r;
    r.from = from;
    // After a kept point the text starts with the separator that ended its entry.
    const qsizetype skip = keep > 0 ? 1 : 0;
    if (!text.isEmpty()) {
        bool recording = true;
        r.outcome =
            WalkOn(QStringView(text).mid(skip), state, record, [&](const Point& p, qsizetype end) {
                points.Add(p);
                // Up to `same` the list is its normalised text: an entry that
                // ends there ends at the same index of the list.
                if (!recording) return;
                const qsizetype at = skip + end;
                if (at <= same)
                    ends_.push_back(from + at);
                else
                    recording = false;
            });
    }
    if (keep > 0) r.outcome.hadEntries = true;
    if (r.outcome.hadEntries) r.text = ListToWrite(text, merged, r.outcome);
    left_ = points.Count();
    record_ = &record;
    return r;
}

}  // namespace roulette
