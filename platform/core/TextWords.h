// Words of a multi-line text as Qt's text edits find them: a word is a run of characters that
// are neither white space nor ASCII punctuation ("_" is a word character), a run of
// punctuation is a word of its own, and no word crosses a paragraph break. These are the
// stops of Ctrl+Left and Ctrl+Right, the word a double click selects and a drag after it
// snaps to, and the word a screen reader reads at an offset.
#pragma once

#include <QtGlobal>
#include <utility>

#include "platform/core/WrappedText.h"

namespace platform {

class TextWords {
public:
    explicit TextWords(const WrappedText& text) : text_(text) {}

    static bool IsSpace(char16_t c);
    static bool IsSeparator(char16_t c);

    // Ctrl+Left: back over spaces, then over one word (or one run of punctuation); from a
    // paragraph's start to the end of the paragraph before.
    qsizetype previousStop(qsizetype position) const;
    // Ctrl+Right: over one word (or one run of punctuation), then over the spaces after it;
    // from a paragraph's end to the start of the next paragraph.
    qsizetype nextStop(qsizetype position) const;

    // The start and the end of the word at a position, each with whether it moved from
    // where it began. The start looks at the character after the position (so from a space
    // after a word it finds that word); neither leaves the paragraph.
    std::pair<qsizetype, bool> startOfWord(qsizetype position) const;
    std::pair<qsizetype, bool> endOfWord(qsizetype position) const;

    // The word a double click at the position selects: from startOfWord to the endOfWord
    // of that start (empty when there is none).
    std::pair<qsizetype, qsizetype> wordAt(qsizetype position) const;

private:
    qsizetype paragraphStartOf(qsizetype position) const;
    qsizetype paragraphEndOf(qsizetype position) const;
    // Within one paragraph [start, end): the stop before, and the stop after, a position.
    qsizetype stopBefore(qsizetype position, qsizetype start) const;
    qsizetype stopAfter(qsizetype position, qsizetype end) const;

    const WrappedText& text_;
};

}  // namespace platform
