// Fuzz target: the diagram routine's text work on an arbitrary number list, in the order the
// routine runs it: tabs and line breaks as spaces, merge pairs of spaces, drop one trailing
// space (NormaliseList), split at spaces, walk the entries, delete the rejected entry, merge
// pairs of spaces again. Properties:
// - the normalisation turns each tab and line break (CR LF as one) into a space and then
//   every run of r spaces into ceil(r / 2), and touches nothing else; the merge alone does
//   the latter;
// - the split is lossless: the entries joined with spaces give the text back;
// - the walk draws exactly what a plain reference walk over the same entries draws, and
//   stops for the same reason at the same entry, and records the numbers of its points, in
//   order, whose statistics are those of a plain recount;
// - the deletion keeps every space (so every entry keeps its place), empties each entry that
//   was the rejected entry, never touches an entry that holds the rejected text only inside
//   a longer run of characters, and agrees with a plain per-entry reference;
// - when the rejected entry holds no character of code 32 or below (every real case), no
//   entry of the list written back is the rejected entry any more;
// - the walk that goes on from where the list was edited (ListWalker) gives what the routine
//   gives walking the whole list from its start: the input split at BEL (U+0007) is a list
//   and a sequence of edits, each its position, its length and the text it puts in, every
//   edit followed by a walk and the list written back as Enter or another redraw writes it,
//   or not at all.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "roulette/ListWalker.h"
#include "roulette/Statistics.h"
#include "roulette/Walk.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

bool IsBlank(QChar c) {
    return c.unicode() <= 32;
}

QString ReferenceMerge(const QString& text) {
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u' ') {
            out += text[i++];
            continue;
        }
        qsizetype run = 0;
        while (i < text.size() && text[i] == u' ')
            ++run, ++i;
        out += QString((run + 1) / 2, u' ');
    }
    return out;
}

// Every tab and line break (LF, CR, CR LF, U+2028, U+2029) as one space.
QString ReferenceSeparators(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const char16_t c : {u'\t', u'\n', u'\r', char16_t(0x2028), char16_t(0x2029)})
        out.replace(QChar(c), QChar(u' '));
    return out;
}

QString ReferenceTrim(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

struct ReferenceWalk {
    std::vector<roulette::Point> points;
    roulette::Stop stop = roulette::Stop::None;
    QString rejected;
};

ReferenceWalk WalkByHand(const QString& text) {
    ReferenceWalk r;
    if (text.isEmpty()) return r;
    const QStringList entries = text.split(u' ', Qt::KeepEmptyParts);
    int balance = 0, emptyRun = 0;
    for (int position = 0; position < entries.size(); ++position) {
        const QString t = ReferenceTrim(entries[position]);
        if (t.isEmpty()) {
            if (++emptyRun > roulette::kMaxEmptyRun) {
                r.stop = roulette::Stop::EmptyRun;
                break;
            }
            continue;
        }
        emptyRun = 0;
        const std::optional<int32_t> n = fuzz::ReferenceStrToInt(t);
        if (!n || *n < 1 || *n > 36) {
            r.stop = n ? roulette::Stop::OutOfRange : roulette::Stop::NotANumber;
            r.rejected = t;
            break;
        }
        balance += (*n % 2 == 0) ? 1 : -1;
        r.points.push_back({position, balance, *n});
    }
    return r;
}

// Occurrences of `r` in the entry that stand whole (bounded by the entry's ends or by
// characters of code 32 or below), removed left to right without overlap.
QString ReferenceDelete(const QString& entry, const QString& r) {
    QString out;
    const qsizetype m = r.size();
    qsizetype p = 0;
    while (p < entry.size()) {
        const bool whole = QStringView(entry).mid(p, m) == r && p + m <= entry.size() &&
                           (p == 0 || IsBlank(entry[p - 1])) &&
                           (p + m == entry.size() || IsBlank(entry[p + m]));
        if (whole) {
            p += m;
        } else {
            out += entry[p++];
        }
    }
    return out;
}

bool HasBlank(const QString& s) {
    for (QChar c : s)
        if (IsBlank(c)) return true;
    return false;
}

// The routine as written: the whole list normalised, walked, its rejected entry deleted and
// its pairs merged again.
struct Routine {
    std::vector<roulette::Point> points;
    roulette::SpinRecord record;
    roulette::Outcome outcome;
    QString text;
};

Routine WalkFromTheStart(const QString& list) {
    Routine r;
    bool merged = false;
    QString text = roulette::NormaliseList(list, &merged);
    r.outcome =
        roulette::Walk(text, r.record, [&](const roulette::Point& p) { r.points.push_back(p); });
    if (!r.outcome.hadEntries) return r;
    const bool rejected = r.outcome.stop == roulette::Stop::NotANumber ||
                          r.outcome.stop == roulette::Stop::OutOfRange;
    if (rejected) text = roulette::DeleteWholeEntry(text, r.outcome.rejected);
    r.text = (merged || rejected) ? roulette::MergeSpacePairs(text) : text;
    return r;
}

struct PointList {
    std::vector<roulette::Point> points;
    int Count() const { return static_cast<int>(points.size()); }
    roulette::Point At(int i) const { return points[static_cast<size_t>(i)]; }
    void Keep(int count) { points.resize(static_cast<size_t>(count)); }
    void Add(const roulette::Point& p) { points.push_back(p); }
};

// The list kept as the number box keeps it, each edit lowering the count of characters
// unchanged since the last walk read it.
struct Box {
    QString text;
    qsizetype unchanged = 0;
    void Replace(qsizetype position, qsizetype removed, const QString& inserted) {
        text.replace(position, removed, inserted);
        unchanged = std::min(unchanged, position);
    }
    // The list from `from` on becomes `tail` by one edit of the part that differs.
    void SetFrom(qsizetype from, const QString& tail) {
        const QString old = text.mid(from);
        qsizetype prefix = 0;
        while (prefix < old.size() && prefix < tail.size() && old[prefix] == tail[prefix])
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < std::min(old.size(), tail.size()) - prefix &&
               old[old.size() - 1 - suffix] == tail[tail.size() - 1 - suffix])
            ++suffix;
        if (prefix == old.size() && prefix == tail.size()) return;
        Replace(from + prefix, old.size() - prefix - suffix,
                tail.mid(prefix, tail.size() - prefix - suffix));
    }
};

void CheckEditedWalks(const QString& input) {
    const QStringList parts = input.split(QChar(7));
    Box box;
    box.Replace(0, 0, parts[0]);
    roulette::ListWalker walker;
    PointList points;
    roulette::SpinRecord record;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        int how = 0;  // 0: as Enter writes it back, 1: as the other redraws, 2: not at all
        if (k > 0) {
            // An edit: its first character picks the position, its second the length and
            // the way the list is written back, the rest is put in.
            const QString& edit = parts[k];
            const qsizetype n = box.text.size();
            const qsizetype at = edit.isEmpty() ? n : edit[0].unicode() % (n + 1);
            const int second = edit.size() > 1 ? edit[1].unicode() : 0;
            const qsizetype removed = std::min<qsizetype>(second % 8, n - at);
            how = (second / 8) % 3;
            box.Replace(at, removed, edit.mid(2));
        }
        const Routine want = WalkFromTheStart(box.text);
        const QString before = box.text;
        const qsizetype unchanged = box.unchanged;
        box.unchanged = box.text.size();
        const roulette::ListWalker::Result got = walker.Walk(
            unchanged, [&box](qsizetype from) { return box.text.mid(from); }, points, record);
        FUZZ_CHECK(points.points.size() == want.points.size(),
                   "the walk from the edit drew another number of points");
        for (size_t i = 0; i < want.points.size(); ++i)
            FUZZ_CHECK(points.points[i].x == want.points[i].x &&
                           points.points[i].y == want.points[i].y &&
                           points.points[i].number == want.points[i].number,
                       "a point of the walk from the edit differs");
        FUZZ_CHECK(record == want.record, "the record of the walk from the edit differs");
        FUZZ_CHECK(got.outcome.stop == want.outcome.stop &&
                       got.outcome.rejected == want.outcome.rejected &&
                       got.outcome.hadEntries == want.outcome.hadEntries,
                   "the walk from the edit ended otherwise");
        if (!got.outcome.hadEntries) {
            if (how == 0) box.Replace(box.text.size(), 0, QStringLiteral(" "));
            continue;
        }
        FUZZ_CHECK(got.from >= 0 && got.from <= before.size(), "the kept part is not the list's");
        FUZZ_CHECK(before.left(got.from) + got.text == want.text, "the list written back differs");
        if (how == 0) {
            box.SetFrom(got.from, got.text + u' ');
        } else if (how == 1) {
            const bool ends = got.text.isEmpty() ? got.from == 0 : got.text.back() == u' ';
            box.SetFrom(got.from, ends ? got.text : got.text + u' ');
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString list = fuzz::TextFromBytes(data, size);

    FUZZ_CHECK(roulette::MergeSpacePairs(list) == ReferenceMerge(list),
               "pairs of spaces merged wrongly");
    const QString merged = ReferenceMerge(ReferenceSeparators(list));
    bool hadPairs = false;
    QString text = roulette::NormaliseList(list, &hadPairs);
    FUZZ_CHECK(text == (merged.endsWith(u' ') ? merged.chopped(1) : merged),
               "the list normalised wrongly");
    FUZZ_CHECK(hadPairs == (merged.size() < ReferenceSeparators(list).size()),
               "merged pairs not told, or told without any");

    QStringList entries;
    roulette::ForEachEntry(text, [&](QStringView e) {
        FUZZ_CHECK(!e.contains(u' '), "an entry holds a space");
        entries << e.toString();
        return true;
    });
    FUZZ_CHECK(entries.join(u' ') == text, "the split lost text");
    FUZZ_CHECK(text.isEmpty() == entries.isEmpty(), "an empty text has no entries, others some");

    CheckEditedWalks(list);

    std::vector<roulette::Point> points;
    roulette::SpinRecord record(3, 0);  // refilled by the walk, whatever it held
    const roulette::Outcome outcome =
        roulette::Walk(text, record, [&](const roulette::Point& p) { points.push_back(p); });
    const ReferenceWalk want = WalkByHand(text);
    FUZZ_CHECK(outcome.hadEntries == !entries.isEmpty(), "hadEntries");
    FUZZ_CHECK(outcome.stop == want.stop, "the walk stopped for another reason");
    FUZZ_CHECK(outcome.rejected == want.rejected, "another entry was rejected");
    FUZZ_CHECK(points.size() == want.points.size(), "another number of points");
    for (size_t i = 0; i < points.size(); ++i) {
        FUZZ_CHECK(points[i].x == want.points[i].x && points[i].y == want.points[i].y &&
                       points[i].number == want.points[i].number,
                   "a point differs from the reference walk");
        FUZZ_CHECK(i == 0 || points[i].x > points[i - 1].x, "X not strictly ascending");
    }

    // The record holds the number of every point, in order, and the statistics over it are
    // those of a plain recount of the reference walk's numbers.
    FUZZ_CHECK(record.size() == want.points.size(), "the record's length is not the points'");
    std::vector<int> numbers;
    for (size_t i = 0; i < record.size(); ++i) {
        FUZZ_CHECK(record[i] == want.points[i].number, "the record differs from the points");
        numbers.push_back(want.points[i].number);
    }
    const roulette::Statistics fromRecord = roulette::FromRecord(record);
    const roulette::Statistics recount = roulette::FromNumbers(numbers);
    FUZZ_CHECK(fromRecord.spins == recount.spins, "the record's statistics count other spins");
    for (int n = 1; n <= roulette::kNumbers; ++n)
        FUZZ_CHECK(fromRecord.numbers[n].count == recount.numbers[n].count &&
                       fromRecord.numbers[n].sinceLast == recount.numbers[n].sinceLast,
                   "the record's statistics differ from a recount");

    if (outcome.stop != roulette::Stop::NotANumber && outcome.stop != roulette::Stop::OutOfRange)
        return 0;
    const QString& r = outcome.rejected;
    FUZZ_CHECK(!r.isEmpty() && !IsBlank(r.front()) && !IsBlank(r.back()) && !r.contains(u' '),
               "the rejected entry is a trimmed, non-empty entry");
    const QString after = roulette::DeleteWholeEntry(text, r);
    const QStringList before = text.split(u' ', Qt::KeepEmptyParts);
    const QStringList kept = after.split(u' ', Qt::KeepEmptyParts);
    FUZZ_CHECK(kept.size() == before.size(), "the deletion removed a space");
    for (qsizetype i = 0; i < before.size(); ++i) {
        FUZZ_CHECK(kept[i] == ReferenceDelete(before[i], r),
                   "the deletion differs from the per-entry reference");
        if (ReferenceTrim(before[i]) == r)
            FUZZ_CHECK(ReferenceTrim(kept[i]).isEmpty(), "the rejected entry survived");
        if (!before[i].contains(r))
            FUZZ_CHECK(kept[i] == before[i], "an entry without the rejected text changed");
    }
    const QString back = roulette::MergeSpacePairs(after);
    if (!HasBlank(r)) {
        roulette::ForEachEntry(back, [&](QStringView e) {
            FUZZ_CHECK(roulette::TrimEntry(e) != r,
                       "the list written back holds the rejected entry");
            return true;
        });
    }
    return 0;
}
