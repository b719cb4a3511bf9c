#include "roulette/NumberList.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace roulette {

namespace {

#if defined(__SSE2__)
// Mask bits (two per character, as _mm_movemask_epi8 gives them) of the space characters and
// of the other separators among the eight characters at `d`.
inline void SeparatorMasks(const char16_t* d, unsigned& spaces, unsigned& others) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    spaces = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(chars, _mm_set1_epi16(u' '))));
    // The tab, line feed and carriage return; U+2028 and U+2029 differ in the last bit only.
    const __m128i controls =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(chars, _mm_set1_epi16(u'\t')),
                                  _mm_cmpeq_epi16(chars, _mm_set1_epi16(u'\n'))),
                     _mm_cmpeq_epi16(chars, _mm_set1_epi16(u'\r')));
    const __m128i breaks = _mm_cmpeq_epi16(_mm_and_si128(chars, _mm_set1_epi16(short(0xFFFE))),
                                           _mm_set1_epi16(short(0x2028)));
    others = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(controls, breaks)));
}
#endif

// Index of the first space that is followed by another space, or, with `others`, of the
// first space pair or other separator, whichever comes first; -1 when there is none.
// Compares eight characters at a time where SSE2 is there (every x86-64 processor has it).
qsizetype FirstToChange(const char16_t* d, qsizetype n, bool others) {
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8) {
        unsigned spaces = 0;
        unsigned other = 0;
        SeparatorMasks(d + i, spaces, other);
        // A pair sets the bits of neighbouring characters.
        const unsigned found = (spaces & (spaces >> 2)) | (others ? other : 0u);
        if (found) return i + __builtin_ctz(found) / 2;
        if ((spaces & 0x4000u) && i + 8 < n && d[i + 8] == u' ') return i + 7;
    }
#endif
    for (; i < n; ++i) {
        if (d[i] == u' ' && i + 1 < n && d[i + 1] == u' ') return i;
        if (others && IsOtherSeparator(d[i])) return i;
    }
    return -1;
}

// From `first` on: every other separator as a space (when `others`), CR LF as one, and each
// pair of spaces of what that gives merged into one, left to right without overlap.
QString Normalise(const QString& text, qsizetype first, bool others, bool* merged) {
    const qsizetype n = text.size();
    const char16_t* d = reinterpret_cast<const char16_t*>(text.utf16());
    QString out(n, Qt::Uninitialized);  // never longer than the text
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    std::memcpy(o, d, sizeof(char16_t) * static_cast<size_t>(first));
    qsizetype w = first;
    bool any = false;
    // A space was written last and the next one pairs with it. Before `first` no pair
    // stands, so a space there was written and is open.
    bool open = first > 0 && d[first - 1] == u' ';
    for (qsizetype i = first; i < n; ++i) {
        char16_t c = d[i];
        if (others && IsOtherSeparator(c)) {
            if (c == u'\r' && i + 1 < n && d[i + 1] == u'\n') ++i;
            c = u' ';
        }
        if (c == u' ') {
            if (open) {
                open = false;
                any = true;
                continue;
            }
            open = true;
        } else {
            open = false;
        }
        o[w++] = c;
    }
    if (merged) *merged = any;
    out.truncate(w);
    return out;
}

}  // namespace

QString MergeSpacePairs(const QString& text, bool* merged) {
    const qsizetype first =
        FirstToChange(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), false);
    if (merged) *merged = first >= 0;
    // Most lists hold no double space at all: hand the text back without copying.
    if (first < 0) return text;
    return Normalise(text, first, false, nullptr);
}

QString NormaliseList(const QString& list, bool* merged, qsizetype* same) {
    const qsizetype first =
        FirstToChange(reinterpret_cast<const char16_t*>(list.utf16()), list.size(), true);
    if (merged) *merged = false;
    if (same) *same = first < 0 ? list.size() : first;
    if (first < 0) return StripTrailingChar(list, u' ');
    return StripTrailingChar(Normalise(list, first, true, merged), u' ');
}

QString StripTrailingChar(const QString& s, QChar c) {
    if (!s.isEmpty() && s.back() == c) return s.left(s.size() - 1);
    return s;
}

QString DeleteWholeEntry(const QString& text, QStringView entry) {
    if (entry.isEmpty()) return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    const qsizetype m = entry.size();
    qsizetype copied = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = QStringView(text).indexOf(entry, from);
        if (at < 0) break;
        const bool startOk = at == 0 || text[at - 1].unicode() <= 32;
        const bool endOk = at + m == n || text[at + m].unicode() <= 32;
        if (startOk && endOk) {
            out.append(QStringView(text).mid(copied, at - copied));
            copied = at + m;
            from = at + m;
        } else {
            from = at + 1;
        }
    }
    if (copied == 0) return text;
    out.append(QStringView(text).mid(copied));
    return out;
}

QString EntryForMessage(const QString& entry) {
    if (entry.size() <= kMessageEntryLength) return entry;
    qsizetype cut = kMessageEntryLength;
    if (entry[cut - 1].isHighSurrogate() && entry[cut].isLowSurrogate()) --cut;
    return entry.left(cut) + QChar(0x2026);
}

}  // namespace roulette
