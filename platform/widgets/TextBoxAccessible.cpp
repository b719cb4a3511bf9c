/*
 * Exposes a TextBox to Qt's accessibility layer as one editable multi-line text with a single
 * selection, mapped onto the box's caret and anchor. Reading by piece goes through boundaries(),
 * which textAtOffset, textBeforeOffset and textAfterOffset call after validOffset has put the
 * caret in place of an out-of-range offset. Edits from a screen reader select their range and then
 * go through the box's insertText, so each is one undo step, as a paste is. Character rectangles
 * and hit tests convert between viewport and screen coordinates.
 */
#include "platform/widgets/TextBoxAccessible.h"

#include <QScrollBar>
#include <QTextBoundaryFinder>

#include "platform/core/TextWords.h"
#include "platform/widgets/TextBox.h"

namespace platform {

TextBoxAccessible::TextBoxAccessible(TextBox* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

QAccessibleInterface* TextBoxAccessible::Create(const QString&, QObject* object) {
    // A null answer tells Qt this factory has no interface for the object.
    if (auto* box = qobject_cast<TextBox*>(object)) return new TextBoxAccessible(box);
    return nullptr;
}

TextBox* TextBoxAccessible::box() const {
    return static_cast<TextBox*>(widget());
}

void* TextBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The static_cast adjusts `this` to the right base of the multiple inheritance; returning
    // `this` uncast would hand Qt the address of the wrong subobject.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextBoxAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

QString TextBoxAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return box()->toPlainText();
    return QAccessibleWidget::text(t);
}

void TextBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // Only selection 0 exists; without a selection both offsets stay 0.
    if (selectionIndex != 0 || !box()->hasSelection()) return;
    *startOffset = static_cast<int>(box()->selectionStart());
    *endOffset = static_cast<int>(box()->selectionEnd());
}

int TextBoxAccessible::selectionCount() const {
    return box()->hasSelection() ? 1 : 0;
}

void TextBoxAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TextBoxAccessible::removeSelection(int selectionIndex) {
    // Moving the caret onto itself without keeping the anchor drops the anchor there, which
    // collapses the selection at the caret.
    if (selectionIndex == 0) box()->setCursorPosition(box()->cursorPosition());
}

void TextBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    // The first call moves caret and anchor to the start, and the second keeps the anchor, so the
    // caret ends at endOffset. For example, (10, 4) selects 4 to 10 with the caret at 4.
    box()->setCursorPosition(startOffset);
    box()->setCursorPosition(endOffset, true);
}

int TextBoxAccessible::cursorPosition() const {
    return static_cast<int>(box()->cursorPosition());
}

void TextBoxAccessible::setCursorPosition(int position) {
    box()->setCursorPosition(position);
}

QString TextBoxAccessible::text(int startOffset, int endOffset) const {
    // A reversed range gives an empty string.
    if (endOffset < startOffset) return QString();
    return box()->model().mid(startOffset, endOffset - startOffset);
}

int TextBoxAccessible::characterCount() const {
    return static_cast<int>(box()->length());
}

QRect TextBoxAccessible::characterRect(int offset) const {
    const QRect r = box()->characterRect(offset);
    // A row out of view gives a null rectangle, which is passed on unmapped.
    if (r.isNull()) return r;
    return QRect(box()->viewport()->mapToGlobal(r.topLeft()), r.size());
}

int TextBoxAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = box()->viewport()->mapFromGlobal(point);
    // A point outside the viewport has no character, so -1 is returned.
    if (!box()->viewport()->rect().contains(local)) return -1;
    return static_cast<int>(box()->positionAt(local));
}

void TextBoxAccessible::scrollToSubstring(int startIndex, int) {
    // Recovers the anchor from the selection's ends. With anchor 3 and caret 8, the start 3 is not
    // the caret, so the anchor is 3. Without a selection, both are the caret. The caret moves to
    // startIndex only so that the view scrolls there, and then the old selection is restored;
    // endIndex is not used.
    const qsizetype caret = box()->cursorPosition(), anchor = box()->selectionStart() == caret
                                                                  ? box()->selectionEnd()
                                                                  : box()->selectionStart();
    box()->setCursorPosition(startIndex);
    box()->ensureCursorVisible();
    box()->setCursorPosition(anchor);
    box()->setCursorPosition(caret, true);
}

QString TextBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One run of plain text: no attribute changes anywhere.
    *startOffset = 0;
    *endOffset = characterCount();
    Q_UNUSED(offset);
    return QString();
}

qsizetype TextBoxAccessible::validOffset(qsizetype offset) const {
    // The text's end is a valid offset. With length 10, an offset of 10 stays, while 11 or -1
    // become the caret.
    return offset < 0 || offset > box()->length() ? box()->cursorPosition() : offset;
}

std::pair<qsizetype, qsizetype> TextBoxAccessible::boundaries(
    qsizetype offset, QAccessible::TextBoundaryType type) const {
    const TextBox* b = box();
    const WrappedText& text = b->model();
    const qsizetype paragraph = text.paragraphOf(offset);
    const qsizetype start = text.paragraphStart(paragraph), end = text.paragraphEnd(paragraph);
    switch (type) {
        // In "ab\ncd", offset 2 ends paragraph 0, so the piece is {2, 3}, the line break. At the
        // text's end, the min clamps the piece to empty.
        case QAccessible::CharBoundary:
            // A paragraph's end reaches over its line break.
            return {offset,
                    offset == end ? std::min(end + 1, b->length()) : b->nextCharacter(offset)};
        case QAccessible::WordBoundary: {
            const TextWords words(text);
            // The end is looked for from the word's start, so both ends belong to the same word.
            const qsizetype from = words.startOfWord(offset).first;
            return {from, words.endOfWord(from).first};
        }
        case QAccessible::SentenceBoundary: {
            // Sentences of the paragraph; in a long one, of the 64K characters around the
            // offset (a list of numbers has no sentence ends: it is one sentence).
            constexpr qsizetype kWindow = 1 << 16;
            // For a paragraph 0 to 100000 and offset 50000, the window runs from 17232 to 82768.
            const qsizetype from =
                end - start > kWindow ? std::max(start, offset - kWindow / 2) : start;
            const qsizetype to = end - start > kWindow ? std::min(end, offset + kWindow / 2) : end;
            const QString piece = text.mid(from, to - from);
            QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, piece);
            finder.setPosition(static_cast<int>(offset - from));
            qsizetype previous = offset - from;
            // Unless the offset already starts a sentence, the finder steps back to the sentence's
            // start, so the next boundary is that sentence's end. Where the finder finds no
            // boundary (-1), the paragraph's own start or end stands in.
            if (!(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
                previous = finder.toPreviousBoundary();
            const qsizetype next = finder.toNextBoundary();
            return {previous != -1 ? from + previous : start, next != -1 ? from + next : end};
        }
        case QAccessible::LineBoundary: {
            const qsizetype rowStart = b->rowStartOf(offset);
            // The end is taken from the row's start, so a wrapped row ends before the space it
            // broke at.
            return {rowStart, b->rowEndOf(rowStart)};
        }
        case QAccessible::ParagraphBoundary:
            return {start, end};
        case QAccessible::NoBoundary:
            return {0, b->length()};
    }
    // A boundary type not handled above gives an empty piece at the offset.
    return {offset, offset};
}

QString TextBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    const auto [from, to] = boundaries(validOffset(offset), boundaryType);
    *startOffset = static_cast<int>(from);
    *endOffset = static_cast<int>(to);
    return text(*startOffset, *endOffset);
}

QString TextBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    // The piece that ends where the one at the offset starts; at the text's start, that one.
    const qsizetype at = validOffset(offset);
    const qsizetype from = boundaries(at, boundaryType).first;
    // For paragraphs of "ab\ncd" at offset 4, the piece starts at 3, so the piece around 2 is
    // returned: {0, 2}.
    const auto [before, end] = boundaries(from > 0 ? from - 1 : at, boundaryType);
    *startOffset = static_cast<int>(before);
    *endOffset = static_cast<int>(end);
    return text(*startOffset, *endOffset);
}

QString TextBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    const qsizetype to = boundaries(validOffset(offset), boundaryType).second;
    // For characters of "ab\ncd" at offset 1, the piece ends at 2, so the next piece is {2, 3},
    // the line break.
    const auto [after, end] = boundaries(to, boundaryType);
    *startOffset = static_cast<int>(after);
    *endOffset = static_cast<int>(end);
    return text(*startOffset, *endOffset);
}

void TextBoxAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void TextBoxAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void TextBoxAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    // deleteText comes here with empty text and insertText with an empty range. Either way, the
    // caret ends after the new text.
    box()->setCursorPosition(startOffset);
    box()->setCursorPosition(endOffset, true);
    box()->insertText(text);
}

}  // namespace platform
