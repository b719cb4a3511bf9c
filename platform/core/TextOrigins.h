// Where each character of a text first came in, numbered as Qt's text documents number the
// characters they keep: every new text takes the next numbers in order, and a character
// keeps its number while it stays and when an undo brings it back. Qt joins two edits into
// one undo step only when the numbers of their characters follow each other (a run of
// Backspace presses over text typed earlier in another place is two steps); a text box that
// groups its undo steps as Qt's does asks these numbers.
// Kept as runs of consecutive numbers, so a text typed or pasted in a few places is a few
// runs whatever its length.
#pragma once

#include <QtGlobal>
#include <vector>

namespace platform {

class TextOrigins {
public:
    // A run of characters whose numbers follow each other from `origin`.
    struct Run {
        qsizetype length;
        qsizetype origin;
    };
    using Runs = std::vector<Run>;

    // The whole text, `length` characters, numbered afresh.
    void reset(qsizetype length);
    // `length` new characters at `position`; returns the number of the first.
    qsizetype insert(qsizetype position, qsizetype length);
    // Characters brought back at `position` with the numbers they had.
    void restore(qsizetype position, const Runs& runs);
    // Takes out `length` characters at `position`; returns their numbers.
    Runs remove(qsizetype position, qsizetype length);
    // The number of the character at `position`, and the number the next new one gets.
    qsizetype originAt(qsizetype position) const;
    qsizetype next() const { return next_; }
    qsizetype runCount() const { return static_cast<qsizetype>(runs_.size()); }

private:
    // Splits the run holding `position` so that one begins there; returns its index.
    size_t splitAt(qsizetype position);
    void insertRuns(qsizetype position, const Runs& runs);

    Runs runs_;
    qsizetype next_ = 0;
};

}  // namespace platform
