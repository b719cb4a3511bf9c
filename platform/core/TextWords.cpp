/*
 * Finds word stops by scanning a WrappedText one character at a time, bounded by the paragraph
 * that holds the position. stopBefore and stopAfter are the shared scanners: a run of separators
 * and a run of word characters each count as one word, and spaces are skipped before going back or
 * after going forward. The public methods add the paragraph-edge cases on top of these scanners.
 */
#include "platform/core/TextWords.h"

#include <QChar>

namespace platform {

bool TextWords::IsSpace(char16_t c) {
    return QChar::isSpace(c);
}

bool TextWords::IsSeparator(char16_t c) {
    // These are the ASCII punctuation blocks after space up to 0, between 9 and A, between Z and a
    // except "_", and after z. Any other non-space character counts toward a word.
    return (c >= u'!' && c <= u'/') || (c >= u':' && c <= u'@') ||
           (c >= u'[' && c <= u'`' && c != u'_') || (c >= u'{' && c <= u'~');
}

qsizetype TextWords::paragraphStartOf(qsizetype position) const {
    return text_.paragraphStart(text_.paragraphOf(position));
}

qsizetype TextWords::paragraphEndOf(qsizetype position) const {
    return text_.paragraphEnd(text_.paragraphOf(position));
}

qsizetype TextWords::stopBefore(qsizetype p, qsizetype start) const {
    // Trace on "ab, cd": from 6 the scan passes "cd" to 4; from 4 it passes the space, then the
    // comma, to 2; from 2 it passes "ab" to 0.
    while (p > start && IsSpace(text_.at(p - 1)))
        --p;
    if (p > start && IsSeparator(text_.at(p - 1))) {
        while (p > start && IsSeparator(text_.at(p - 1)))
            --p;
    } else {
        while (p > start && !IsSpace(text_.at(p - 1)) && !IsSeparator(text_.at(p - 1)))
            --p;
    }
    return p;
}

qsizetype TextWords::stopAfter(qsizetype p, qsizetype end) const {
    if (p < end && IsSeparator(text_.at(p))) {
        while (p < end && IsSeparator(text_.at(p)))
            ++p;
    } else {
        while (p < end && !IsSpace(text_.at(p)) && !IsSeparator(text_.at(p)))
            ++p;
    }
    while (p < end && IsSpace(text_.at(p)))
        ++p;
    return p;
}

qsizetype TextWords::previousStop(qsizetype position) const {
    if (position <= 0) return 0;
    const qsizetype start = paragraphStartOf(position);
    // At a paragraph's start, the stop is one position back, at the paragraph before.
    if (position == start) return start - 1;
    return stopBefore(position, start);
}

qsizetype TextWords::nextStop(qsizetype position) const {
    if (position >= text_.size()) return text_.size();
    const qsizetype end = paragraphEndOf(position);
    if (position == end) return end + 1;
    return stopAfter(position, end);
}

std::pair<qsizetype, bool> TextWords::startOfWord(qsizetype position) const {
    const qsizetype start = paragraphStartOf(position);
    const qsizetype end = paragraphEndOf(position);
    if (position == start) return {position, false};
    // Already past a word at the paragraph's end: nothing to go back to.
    if (position == end && (IsSpace(text_.at(position - 1)) || IsSeparator(text_.at(position - 1))))
        return {position, false};
    // Looking from one past the position lets a position on the space after a word find that word:
    // in "ab cd", position 2 gives from = 3 and a start of 0. The flag compares the result with
    // from.
    const qsizetype from = position < end ? position + 1 : position;
    const qsizetype to = stopBefore(from, start);
    return {to, to != from};
}

std::pair<qsizetype, bool> TextWords::endOfWord(qsizetype position) const {
    const qsizetype end = paragraphEndOf(position);
    if (position >= end) return {position, false};
    qsizetype p = position;
    if (IsSeparator(text_.at(p))) {
        while (p < end && IsSeparator(text_.at(p)))
            ++p;
    } else {
        while (p < end && !IsSpace(text_.at(p)) && !IsSeparator(text_.at(p)))
            ++p;
    }
    return {p, p != position};
}

std::pair<qsizetype, qsizetype> TextWords::wordAt(qsizetype position) const {
    const qsizetype start = startOfWord(position).first;
    return {start, endOfWord(start).first};
}

}  // namespace platform
