// The number list as text: the normalisation (separators and spacing), the split into
// entries, the trimming and reading of one entry, the deletion of a rejected entry, and the
// entry as a message shows it. The walk (Walk.h) is the one reader of a list; everything else
// reads the record it leaves.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

#include "platform/core/IntConvert.h"

namespace roulette {

// Replaces each pair of adjacent spaces by one space, in one pass from left to right
// without overlap: two spaces become one, three two, four two, five three. `merged`, when
// given, tells whether the text held any pair at all.
QString MergeSpacePairs(const QString& text, bool* merged = nullptr);

// True for the characters other than the space that separate entries as a space does: the
// tab and the line breaks (line feed, carriage return, and the line and paragraph separators
// U+2028 and U+2029). A carriage return followed by a line feed is one separator.
constexpr bool IsOtherSeparator(char16_t c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
}

// The list as the walk reads it: every other separator (IsOtherSeparator; CR LF once)
// turned into one space, then pairs of spaces merged as MergeSpacePairs does, then one
// trailing space dropped. A list with one number a line is so read as those numbers, and
// written back with spaces. `merged`, when given, tells whether a pair was merged; `same`,
// how many characters at the start the result keeps as the list has them: those before the
// first other separator or pair (the whole list when it has neither, though a trailing space
// is still dropped). Both steps are one pass,
// which starts copying only at the first character it changes: a list without other
// separators and pairs is not copied for them.
QString NormaliseList(const QString& list, bool* merged = nullptr, qsizetype* same = nullptr);

// True for every character that separates entries: the space and the other separators.
constexpr bool IsSeparator(char16_t c) {
    return c == u' ' || IsOtherSeparator(c);
}

// `s` without its last character when that character is `c`.
QString StripTrailingChar(const QString& s, QChar c);

// The entry without leading and trailing characters of code 32 or below.
inline QStringView TrimEntry(QStringView entry) {
    qsizetype b = 0;
    qsizetype e = entry.size();
    while (b < e && entry[b].unicode() <= 32)
        ++b;
    while (e > b && entry[e - 1].unicode() <= 32)
        --e;
    return entry.mid(b, e - b);
}

// Calls `visit(entry)` for every entry of `text`, the part of a list that follows a
// separator, split at spaces: empty entries included, so an empty text is one empty entry.
// Stops early when `visit` returns false.
template <typename Visit>
void ForEachEntryAfterSeparator(QStringView text, Visit&& visit) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i == n || text[i] == u' ') {
            if (!visit(text.mid(start, i - start))) return;
            start = i + 1;
        }
    }
}

// Calls `visit(entry)` for every entry of `text` split at spaces, empty entries included;
// an empty text has no entries. Stops early when `visit` returns false.
template <typename Visit>
void ForEachEntry(QStringView text, Visit&& visit) {
    if (!text.isEmpty()) ForEachEntryAfterSeparator(text, visit);
}

// Reads the trimmed entry as an integer into `value`; false when it is not one. One or two
// plain digits, by far the most common entry, are read right here. (A plain bool and an out
// parameter: an optional returned through memory stalls the walk's loop.)
inline bool ReadNumber(QStringView trimmed, int32_t& value) {
    const qsizetype n = trimmed.size();
    if (n == 1 || n == 2) {
        const uint32_t a = static_cast<uint32_t>(trimmed[0].unicode()) - u'0';
        if (a <= 9) {
            if (n == 1) {
                value = static_cast<int32_t>(a);
                return true;
            }
            const uint32_t b = static_cast<uint32_t>(trimmed[1].unicode()) - u'0';
            if (b <= 9) {
                value = static_cast<int32_t>(a * 10 + b);
                return true;
            }
        }
    }
    const std::optional<int32_t> read = platform::TryStrToInt(trimmed);
    if (read) value = *read;
    return read.has_value();
}

// Deletes every occurrence of `entry` in `text` that stands as a whole entry: preceded by the
// start or a character of code 32 or below, followed by the end or such a character. The
// spaces around it stay. Longer entries that contain it are not touched.
QString DeleteWholeEntry(const QString& text, QStringView entry);

// A rejected entry as the message about it shows it: entries longer than
// kMessageEntryLength characters are cut there and end with "…" (a surrogate pair is not
// split), so that a huge entry (a list of megabytes without a separator) makes a short box.
constexpr qsizetype kMessageEntryLength = 40;
QString EntryForMessage(const QString& entry);

}  // namespace roulette
