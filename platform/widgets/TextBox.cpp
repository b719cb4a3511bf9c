/*
 * A plain text editor widget on a scroll area: the text lives in `text_`, which also wraps it into
 * rows and paragraphs, and `origins_` gives each character a number so that undo steps can tell
 * whether edits follow each other. Every change of the text goes through applyEdit, which keeps
 * the text, the origin numbers, the positions chosen by the mouse, the scroll bar and screen
 * readers in step and emits the change signals. userEdit wraps applyEdit for edits that can be
 * undone, merging runs of typing or deleting into one step, while replaceRange replaces text
 * directly and starts the history afresh. Caret moves go through setSelection, then
 * selectionChanged, which tells screen readers once the move is done. Rows are laid out one at a
 * time on demand, for painting, caret geometry and mouse hits, with widths measured in 1/64 pixel
 * by rewrap.
 */
#include "platform/widgets/TextBox.h"

#include "platform/core/TextWords.h"
#include "platform/widgets/TextBoxAccessible.h"
#include "platform/widgets/TextBoxLayout.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {

namespace {

// A position after an edit that replaced `removed` characters at `at` by `added`: one in the
// replaced range goes to its start, one after it moves with the text.
qsizetype Follow(qsizetype p, qsizetype at, qsizetype removed, qsizetype added) {
    // Example: `at` 5, `removed` 3, `added` 1: p 9 becomes 7, p 8 (the end of the removed text)
    // becomes 6, p 6 becomes 5, and p 4 stays. For a pure insertion (`removed` 0, `added` 2) p 5
    // stays at 5 and does not move with the new text, while p 6 becomes 8.
    if (p > at + removed || (removed > 0 && p == at + removed)) return p + added - removed;
    // A position strictly inside the replaced range goes to `at`; one at or before `at` stays.
    return p > at ? at : p;
}

// A text as the box holds it: every line break ("\r\n", "\r", the paragraph separator and the
// frame marks of Qt's documents) becomes "\n", as Qt's plain text edit takes a pasted text.
QString PlainLineBreaks(QString text) {
    // "\r\n" is replaced first, so the pair becomes one "\n" and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const char16_t c : {u'\r', char16_t(0x2029), char16_t(0xFDD0), char16_t(0xFDD1)})
        text.replace(QChar(c), QChar(u'\n'));
    return text;
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Measures the row height and sets the wrap width, so that geometry is valid before the first
    // paint or resize.
    rewrap();
    // A function-local static is initialised once per process, so the accessibility factory is
    // installed once however many boxes are made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(TextBoxAccessible::Create);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

// ---- the text and its edits ---------------------------------------------------------------

TextOrigins::Runs TextBox::applyEdit(qsizetype position, qsizetype removed, const QString& inserted,
                                     const TextOrigins::Runs* origins) {
    // Counts every applied edit: user edits, undo, redo and replaceRange alike.
    ++editCount_;
    // The removed characters' origin runs are returned, so that an undo step can give the same
    // numbers back later.
    TextOrigins::Runs gone = origins_.remove(position, removed);
    // Undo and redo pass the runs they saved, so the characters get their former numbers back; a
    // new edit numbers its text afresh.
    if (origins)
        origins_.restore(position, *origins);
    else
        origins_.insert(position, inserted.size());
    // The old text is copied only while a screen reader listens, and it must be taken before text_
    // is replaced.
    if (QAccessible::isActive()) {
        // Screen readers hear of the change with its texts (a copy of the edited part only).
        const QString old = text_.mid(position, removed);
        text_.replace(position, removed, inserted);
        // The event matches the edit: an insertion, a removal, or a replacement carrying both the
        // old and the new text.
        if (removed == 0) {
            QAccessibleTextInsertEvent ev(this, static_cast<int>(position), inserted);
            QAccessible::updateAccessibility(&ev);
        } else if (inserted.isEmpty()) {
            QAccessibleTextRemoveEvent ev(this, static_cast<int>(position), old);
            QAccessible::updateAccessibility(&ev);
        } else {
            QAccessibleTextUpdateEvent ev(this, static_cast<int>(position), old, inserted);
            QAccessible::updateAccessibility(&ev);
        }
    } else {
        text_.replace(position, removed, inserted);
    }
    // The word and the paragraph a double or triple click chose move with the text.
    for (qsizetype* p : {&wordStart_, &wordEnd_, &paragraphStart_, &paragraphEnd_})
        *p = Follow(*p, position, removed, inserted.size());
    // A negative dropCaret_ means no drag is over the box, and it stays negative.
    if (dropCaret_ >= 0) dropCaret_ = Follow(dropCaret_, position, removed, inserted.size());
    // The row count may change with the edit, so the scroll bar range is set before anything
    // repaints.
    updateScrollBar();
    viewport()->update();
    emit contentsChange(static_cast<int>(position), static_cast<int>(removed),
                        static_cast<int>(inserted.size()));
    emit textChanged();
    // The origin runs of the removed text, which userEdit keeps in the undo step.
    return gone;
}

void TextBox::replaceRange(qsizetype from, qsizetype to, const QString& text) {
    // A reversed range collapses to an empty one at `from`: `from` 8, `to` 3 becomes 8..8, an
    // insertion at 8.
    from = std::clamp<qsizetype>(from, 0, length());
    to = std::clamp<qsizetype>(to, from, length());
    const qsizetype oldCaret = caret_;
    applyEdit(from, to - from, text);
    // The undo history starts afresh, and with it the numbering of the characters.
    origins_.reset(length());
    // Unlike Follow, a position inside the replaced range goes to the end of the new text, and one
    // at `to` moves with the text. Example: from 2, to 6, text "ab": p 4 becomes 4, p 7 becomes 5,
    // p 2 stays. An insertion point with from == to moves after the inserted text.
    const auto follow = [&](qsizetype p) {
        if (p >= to) return p + text.size() - (to - from);
        return p > from ? from + text.size() : p;
    };
    caret_ = follow(caret_);
    anchor_ = follow(anchor_);
    // The undo steps hold positions and origin runs of the old text, so they cannot be replayed on
    // the new one.
    clearUndoRedo();
    forgetMouseSelections();
    pageCaret_ = -1;
    // setSelection is bypassed here, so the cursor event that setSelection would send is sent
    // directly, and only when the caret moved.
    if (caret_ != oldCaret && QAccessible::isActive()) {
        QAccessibleTextCursorEvent ev(this, static_cast<int>(caret_));
        QAccessible::updateAccessibility(&ev);
    }
    selectionChanged();
}

void TextBox::clearUndoRedo() {
    undo_.clear();
    redo_.clear();
}

void TextBox::userEdit(qsizetype from, qsizetype to, const QString& text, EditKind kind) {
    // An empty range with no text changes nothing and leaves no undo step.
    if (from == to && text.isEmpty()) return;
    // A line break taken out is a paragraph removed for Qt's documents: it joins nothing.
    if ((kind == EditKind::Backspace || kind == EditKind::Delete) && to - from == 1 &&
        text_.at(from) == u'\n')
        kind = EditKind::Other;
    // As in Qt's text documents: typing joins the step before it when that one ended by
    // putting text in just there, and a run of Backspace or Delete presses is one step;
    // either only while the characters' origins follow each other.
    bool joined = false;
    // Joining only touches the last edit of the last step, and it needs the origin numbers to be
    // contiguous, so an edit made elsewhere in between (undo, replaceRange) breaks the run.
    if (!undo_.empty()) {
        Step& last = undo_.back();
        Edit& l = last.edits.back();
        // Typing joins when nothing is selected, the last step still takes typing, its inserted
        // text ends exactly at `from`, and no character was numbered since. Example: "ab" typed at
        // 10 left a run of 2 ending at origins_.next(); "c" typed at 12 turns the edit into "abc"
        // at 10.
        if (kind == EditKind::Typing && from == to && last.takesTyping &&
            l.position + l.inserted.size() == from && !l.insertedOrigins.empty() &&
            l.insertedOrigins.back().origin + l.insertedOrigins.back().length == origins_.next()) {
            l.inserted += text;
            l.insertedOrigins.back().length += text.size();
            applyEdit(from, 0, text);
            joined = true;
        } else if (kind == EditKind::Delete && last.singleRemoval && l.position == from &&
                   origins_.originAt(from) ==
                       l.removedOrigins.back().origin + l.removedOrigins.back().length) {
            l.removed += text_.mid(from, to - from);
            l.removedOrigins.back().length += to - from;
            applyEdit(from, to - from, QString());
            joined = true;
        } else if (kind == EditKind::Backspace && last.singleRemoval && to == l.position &&
                   origins_.originAt(from) + (to - from) == l.removedOrigins.front().origin) {
            l.position = from;
            l.removed.prepend(text_.mid(from, to - from));
            l.removedOrigins.front().origin -= to - from;
            l.removedOrigins.front().length += to - from;
            applyEdit(from, to - from, QString());
            joined = true;
        }
    }
    if (!joined) {
        Step step;
        // A step ending in a line break takes no more typing, so the text typed after Enter is a
        // step of its own.
        step.takesTyping = !text.isEmpty() && !text.endsWith(u'\n');
        step.singleRemoval = kind == EditKind::Backspace || kind == EditKind::Delete;
        // The removed text is copied before applyEdit changes text_, or the edit would hold the
        // new text.
        Edit e{from, text_.mid(from, to - from), text, {}, {}};
        e.removedOrigins = applyEdit(from, to - from, text);
        // The inserted text is one run: the last text.size() numbers before origins_.next(), the
        // ones applyEdit has just handed out.
        if (!text.isEmpty()) e.insertedOrigins = {{text.size(), origins_.next() - text.size()}};
        step.edits.push_back(std::move(e));
        undo_.push_back(std::move(step));
    }
    // Any new edit, joined or not, drops the steps that could be redone.
    redo_.clear();
    // The caret goes after the inserted text with nothing selected; applyEdit has already
    // repainted the whole view, so the partial repaint is skipped.
    setSelection(from + text.size(), from + text.size(), true, true);
    desiredX_ = -1;
    ensureCursorVisible();
    selectionChanged();
}

void TextBox::insertAtCaret(const QString& text, EditKind kind) {
    // Replacing a selection is always a step of its own: Typing, Backspace and Delete turn into
    // Other, so they never join an earlier run.
    userEdit(selectionStart(), selectionEnd(), text, hasSelection() ? EditKind::Other : kind);
}

void TextBox::insertText(const QString& text) {
    insertAtCaret(text, EditKind::Other);
}

QString TextBox::textToInsert(const QMimeData* mime) {
    if (!mime) return QString();
    const QString text = mime->text();
    // A null text stays null, so insertFromMimeData inserts nothing; an empty non-null text still
    // goes on and removes any selection.
    return text.isNull() ? text : PlainLineBreaks(text);
}

void TextBox::insertFromMimeData(const QMimeData* mime) {
    const QString text = textToInsert(mime);
    if (!text.isNull()) insertAtCaret(text, EditKind::Other);
}

void TextBox::undoRedo(bool undo) {
    std::vector<Step>& from = undo ? undo_ : redo_;
    if (from.empty()) return;
    // The step is moved out before its edits are replayed; once done it is pushed onto the other
    // stack.
    Step step = std::move(from.back());
    from.pop_back();
    // The caret stands after the text the step put back, with nothing selected.
    qsizetype caret = caret_;
    // Edits are undone from last to first, each putting back the text it removed along with that
    // text's origin numbers.
    if (undo) {
        // The caret goes after the text the last edit had replaced, and moves with the text
        // that the edits undone after it bring back (a moved selection: where it had gone).
        bool first = true;
        for (auto e = step.edits.rbegin(); e != step.edits.rend(); ++e) {
            applyEdit(e->position, e->inserted.size(), e->removed, &e->removedOrigins);
            // Example of a moved text: edits [remove "xy" at 2, insert "xy" at 10]. Undoing the
            // insertion puts the caret at 10; putting "xy" back at 2 moves it to 12, where the
            // moved text ended in the restored text.
            if (first)
                caret = e->position + e->removed.size();
            else if (caret >= e->position + e->inserted.size())
                caret += e->removed.size() - e->inserted.size();
            else if (caret > e->position)
                caret = e->position;
            first = false;
        }
    } else {
        // Redo replays the edits in order, and the caret ends after the last edit's inserted text.
        for (const Edit& e : step.edits) {
            applyEdit(e.position, e.removed.size(), e.inserted, &e.insertedOrigins);
            caret = e.position + e.inserted.size();
        }
    }
    (undo ? redo_ : undo_).push_back(std::move(step));
    setSelection(caret, caret, true, true);
    desiredX_ = -1;
    ensureCursorVisible();
    selectionChanged();
}

void TextBox::undo() {
    undoRedo(true);
}

void TextBox::redo() {
    undoRedo(false);
}

void TextBox::cut() {
    if (!hasSelection()) return;
    // The text goes to the clipboard before it is removed, while it is still the selection.
    copy();
    insertAtCaret(QString(), EditKind::Other);
}

void TextBox::copy() {
    if (!hasSelection()) return;
    QGuiApplication::clipboard()->setText(selectedText());
}

void TextBox::paste() {
    insertFromMimeData(QGuiApplication::clipboard()->mimeData());
}

void TextBox::selectAll() {
    // The selected length before the change decides whether the selection event is forced: it is
    // not when the whole text was selected already.
    const qsizetype before = selectionEnd() - selectionStart();
    setSelection(0, length());
    selectionChanged(before != length());
}

QString TextBox::selectedText() const {
    return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

// ---- the caret ----------------------------------------------------------------------------

void TextBox::setSelection(qsizetype anchor, qsizetype caret, bool tellCaret, bool afterEdit) {
    const qsizetype oldCaret = caret_;
    // After an edit, applyEdit has repainted the whole view, so only the blink restarts, without
    // painting the caret.
    if (afterEdit) {
        caret_ = caret;
        anchor_ = anchor;
        restartBlink(false);
    } else {
        // The caret's old and new rectangles are painted again, or the whole view when a
        // selection shows or goes.
        const bool hadSelection = hasSelection();
        // The old caret rectangle is taken before caret_ changes; with a selection it is not
        // needed, since the whole view repaints.
        const QRect before = hadSelection ? QRect() : caretRect();
        caret_ = caret;
        anchor_ = anchor;
        if (hadSelection || hasSelection()) {
            viewport()->update();
            restartBlink(false);
        } else {
            viewport()->update(before);
            restartBlink();
        }
    }
    // Any caret move ends a run of Page Up or Page Down; pageUpDown sets pageCaret_ again after
    // its own move.
    if (caret_ != oldCaret) {
        pageCaret_ = -1;
        if (tellCaret) tellCaretMoved();
    }
}

void TextBox::tellCaretMoved() {
    if (!QAccessible::isActive()) return;
    QAccessibleTextCursorEvent ev(this, static_cast<int>(caret_));
    QAccessible::updateAccessibility(&ev);
}

void TextBox::selectionChanged(bool force) {
    // Screen readers get the anchor and caret as the selection's two ends.
    const auto tell = [this] {
        if (!QAccessible::isActive()) return;
        QAccessibleTextSelectionEvent ev(this, static_cast<int>(anchor_), static_cast<int>(caret_));
        QAccessible::updateAccessibility(&ev);
    };
    if (force) tell();
    if (caret_ == lastSelectionCaret_ && anchor_ == lastSelectionAnchor_) return;
    // True when a selection appeared or went since the last call.
    const bool stateChanged = hasSelection() != (lastSelectionCaret_ != lastSelectionAnchor_);
    // A caret move with no selection before or after sends no selection event here; tellCaretMoved
    // covers such a move.
    if (!force && (stateChanged || hasSelection())) tell();
    lastSelectionCaret_ = caret_;
    lastSelectionAnchor_ = anchor_;
}

void TextBox::setCursorPosition(qsizetype position, bool keepAnchor) {
    position = std::clamp<qsizetype>(position, 0, length());
    // A position between the two halves of a surrogate pair goes back before the pair, so the
    // caret never splits a character.
    if (position > 0 && position < length() && QChar::isLowSurrogate(text_.at(position)) &&
        QChar::isHighSurrogate(text_.at(position - 1)))
        --position;
    desiredX_ = -1;  // a vertical move sets it again after placing the caret
    setSelection(keepAnchor ? anchor_ : position, position);
    selectionChanged();
}

qsizetype TextBox::nextCharacter(qsizetype p) const {
    if (p >= length()) return length();
    // An unpaired surrogate counts as one character.
    if (QChar::isHighSurrogate(text_.at(p)) && p + 1 < length() &&
        QChar::isLowSurrogate(text_.at(p + 1)))
        return p + 2;
    return p + 1;
}

qsizetype TextBox::previousCharacter(qsizetype p) const {
    if (p <= 0) return 0;
    if (QChar::isLowSurrogate(text_.at(p - 1)) && p >= 2 && QChar::isHighSurrogate(text_.at(p - 2)))
        return p - 2;
    return p - 1;
}

qreal TextBox::xOf(qsizetype position) const {
    // Only the position's own row is laid out, with the box's font.
    const qsizetype row = text_.rowOf(position);
    const qsizetype start = text_.rowStart(row);
    RowLayout r(text_.mid(start, text_.rowEnd(row) - start), font());
    return r.line.cursorToX(static_cast<int>(position - start));
}

qsizetype TextBox::verticalMove(qsizetype position, qsizetype rows) const {
    const qsizetype row = text_.rowOf(position);
    // The target row is clamped to the text, so at the first or last row the position does not
    // change.
    const qsizetype target = std::clamp<qsizetype>(row + rows, 0, rowCount() - 1);
    if (target == row) return position;
    // desiredX_ keeps the column from the first vertical move, so passing through a short row does
    // not pull the caret left for good.
    const qreal x = desiredX_ >= 0 ? desiredX_ : xOf(position);
    const qsizetype start = text_.rowStart(target);
    const qsizetype end = caretEndOf(target);
    RowLayout r(text_.mid(start, text_.rowEnd(target) - start), font());
    // The caret stops before the space a wrapped row broke at, never after it.
    return start + std::min<qsizetype>(r.line.xToCursor(x), end - start);
}

qsizetype TextBox::topRow() const {
    // The scroll bar's value is a row number, not pixels.
    return verticalScrollBar()->value();
}

int TextBox::rowTop(qsizetype row) const {
    const qsizetype top = topRow();
    // Example: margin 4, row height 20: with the top row at 0, row 3 is at 64; with top row 5, row
    // 7 is at 40, and rows above the top one get negative values.
    return (top == 0 ? margin_ : 0) + static_cast<int>((row - top) * rowHeight_);
}

qsizetype TextBox::rowAtY(int y) const {
    // Rows lie evenly from the top row, below the top margin while the first row is in view.
    const qsizetype top = topRow();
    const int fromTop = y - (top == 0 ? margin_ : 0);
    // At least 1, so a row height of 0 does not divide by zero.
    const int h = std::max(1, rowHeight_);
    // The division rounds down for points above the top row too: with h 20, fromTop -5 gives row
    // top - 1 and fromTop 45 gives row top + 2.
    return top + (fromTop >= 0 ? fromTop / h : -((-fromTop + h - 1) / h));
}

int TextBox::visibleRows() const {
    const int h = viewport()->height();
    // Rounds up and adds one for a row cut at either edge: a 100 pixel view of 20 pixel rows
    // counts 6 rows, a 105 pixel view 7.
    return rowHeight_ > 0 ? std::max(1, (h + rowHeight_ - 1) / rowHeight_ + 1) : 1;
}

qsizetype TextBox::firstRowOfParagraph(qsizetype paragraph) const {
    // Past the last paragraph it gives the row count, so the difference of two calls counts the
    // rows of the last paragraph too.
    if (paragraph >= text_.paragraphCount()) return rowCount();
    return text_.rowOf(text_.paragraphStart(paragraph));
}

QRect TextBox::caretRectAt(qsizetype position) const {
    const qsizetype row = text_.rowOf(position);
    const qsizetype first = topRow();
    // A row out of view gets a null rectangle, so callers have nothing to repaint for it.
    if (row < first || row > first + visibleRows()) return QRect();
    const int x = margin_ + static_cast<int>(std::floor(xOf(position)));
    // Example: margin 4 and x 37.6 give a rectangle from x 40, four pixels wide, as high as the
    // row.
    return QRect(x - 1, rowTop(row), 4, rowHeight_);
}

QRect TextBox::caretRect() const {
    return caretRectAt(caret_);
}

QRect TextBox::characterRect(qsizetype position) const {
    position = std::clamp<qsizetype>(position, 0, length());
    const qsizetype row = text_.rowOf(position);
    if (row < topRow() || row > topRow() + visibleRows()) return QRect();
    const qsizetype start = text_.rowStart(row);
    RowLayout r(text_.mid(start, text_.rowEnd(row) - start), font());
    const int from = static_cast<int>(position - start);
    const qreal x0 = r.line.cursorToX(from);
    // At the end of a row the width is zero, so the rectangle is kept one pixel wide.
    const qreal x1 = position < text_.rowEnd(row) ? r.line.cursorToX(from + 1) : x0;
    return QRect(margin_ + static_cast<int>(std::floor(x0)), rowTop(row),
                 std::max(1, static_cast<int>(std::ceil(x1 - x0))), rowHeight_);
}

void TextBox::ensureCursorVisible() {
    const qsizetype row = text_.rowOf(caret_);
    QScrollBar* bar = verticalScrollBar();
    const int height = viewport()->height();
    // A caret above the view makes its row the top one; a caret below it is brought to the bottom.
    if (row < bar->value()) {
        bar->setValue(static_cast<int>(row));
    } else if (rowTop(row) + rowHeight_ >= height && rowHeight_ > 0) {
        // The caret's row goes to the bottom: the first row from which it fits, the top
        // margin counted while the first paragraph is in view, as Qt's plain text edit does.
        qsizetype top = std::max<qsizetype>(0, row + 1 - height / rowHeight_);
        // Moves the top up while one row more, with the top margin when that row is in paragraph
        // 0, still fits in the view.
        while (top > 0) {
            const int margin = text_.paragraphOf(text_.rowStart(top - 1)) == 0 ? margin_ : 0;
            if ((row + 2 - top) * rowHeight_ + margin > height) break;
            --top;
        }
        // Moves the top down until the rows from the top to the caret's row fit. Example: height
        // 100, rows of 20, caret row 10: the guess is 6, row 5 would need 120 pixels, rows 6..10
        // take 100, so the top stays 6.
        while (top < row) {
            const int margin = text_.paragraphOf(text_.rowStart(top)) == 0 ? margin_ : 0;
            if ((row + 1 - top) * rowHeight_ + margin <= height) break;
            ++top;
        }
        bar->setValue(static_cast<int>(top));
    }
}

// Where a row's text ends for the caret: a row that wrapped ends before the space it broke
// at, as the caret of Qt's plain text edit stops there.
qsizetype TextBox::caretEndOf(qsizetype row) const {
    const qsizetype end = text_.rowEnd(row);
    // Only a row that wrapped qualifies: not the last row, no line break between it and the next,
    // not empty, ending in a space. Example: "hello world" wrapped after "hello " has its caret
    // end at 5, not 6.
    if (row + 1 < rowCount() && end == text_.rowStart(row + 1) && end > text_.rowStart(row) &&
        QChar::isSpace(text_.at(end - 1)))
        return end - 1;
    return end;
}

qsizetype TextBox::rowStartOf(qsizetype position) const {
    return text_.rowStart(text_.rowOf(position));
}

qsizetype TextBox::rowEndOf(qsizetype position) const {
    return caretEndOf(text_.rowOf(position));
}

qsizetype TextBox::positionAt(const QPoint& point) const {
    const qsizetype row = rowAtY(point.y());
    // A point above the first row gives the start of the text, one below the last row its end.
    if (row < 0) return 0;
    if (row >= rowCount()) return length();
    const qsizetype start = text_.rowStart(row);
    const qsizetype end = caretEndOf(row);
    RowLayout r(text_.mid(start, text_.rowEnd(row) - start), font());
    return start + std::min<qsizetype>(r.line.xToCursor(point.x() - margin_), end - start);
}

void TextBox::restartBlink(bool repaint) {
    // The caret shows at once after every move, whatever the blink phase was.
    caretShown_ = true;
    const int period = QApplication::cursorFlashTime();
    // The timer toggles the caret every half period: a flash time of 1000 ms toggles it every 500
    // ms. A flash time of 0 or a box without focus stops it.
    if (hasFocus() && period > 0)
        blink_.start(period / 2, this);
    else
        blink_.stop();
    if (repaint) viewport()->update(caretRect());
}

void TextBox::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        // Only the caret's rectangle is painted again, never the text around it.
        viewport()->update(caretRect());
    } else if (event->timerId() == autoScroll_.timerId()) {
        autoScrollStep();
    } else if (event->timerId() == tripleClick_.timerId()) {
        // The timer is only stopped here, so each start of it runs one time.
        tripleClick_.stop();
    } else {
        // Timers other than the box's three go to the base class.
        QAbstractScrollArea::timerEvent(event);
    }
}

// ---- layout and painting ------------------------------------------------------------------

void TextBox::rewrap() {
    const QFont f = font();
    // The row height is that of a laid-out "0" in the box's font, rounded up to whole pixels.
    RowLayout probe(QStringLiteral("0"), f);
    rowHeight_ = static_cast<int>(std::ceil(probe.line.height()));
    const int available = viewport()->width() - 2 * margin_;
    // The measuring lambda captures a shared pointer, so every copy of it keeps the metrics alive
    // after this call returns.
    const auto metrics = std::make_shared<QFontMetricsF>(f);
    // Widths in 1/64 pixel, the fixed point Qt's own line breaking compares in; tab stops
    // 80 pixels apart at 96 dots per inch, as in Qt's text layouts.
    const int tabStop = static_cast<int>(std::lround(80.0 * logicalDpiY() / 96.0 * 64));
    text_.setWrap(
        viewport()->width() > 0 ? std::max(1, available) * 64 : 0,
        [metrics](char32_t c) {
            return static_cast<int>(
                std::lround(metrics->horizontalAdvance(QString::fromUcs4(&c, 1)) * 64));
        },
        tabStop);
    updateScrollBar();
    viewport()->update();
}

void TextBox::updateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    const qsizetype rows = rowCount();
    int page;
    qsizetype maximum;
    // While the box is shown, the last page must fill the view, so the maximum leaves `page` rows
    // below the top one. Example: a view 205 pixels high, margin 4, rows 20 high: room 196, 9 rows
    // fit, and 30 rows give a maximum of 21.
    if (isVisible() && rowHeight_ > 0) {
        // As many rows as fit above the bottom margin, counted from the end.
        const int room = viewport()->height() - 2 * margin_ - 1;
        const qsizetype fit = std::max<qsizetype>(0, room / rowHeight_);
        page = static_cast<int>(std::min(rows, std::max<qsizetype>(fit, 0)));
        maximum = std::max<qsizetype>(0, rows - page);
    } else {
        // Before the box is shown, any row may be the top one.
        maximum = std::max<qsizetype>(0, rows - 1);
        page = rowHeight_ > 0 ? viewport()->height() / rowHeight_ : 0;
    }
    // A value clamped by the new range emits no signal and does not reach scrollContentsBy;
    // applyEdit and rewrap repaint the view themselves.
    const QSignalBlocker block(bar);
    bar->setRange(0, static_cast<int>(maximum));
    bar->setPageStep(page);
    bar->setSingleStep(1);
}

void TextBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Rewraps only when the wrap width, in 1/64 pixel, no longer matches the view; a change of
    // height only refits the scroll bar.
    if (viewport()->width() * 64 - 2 * margin_ * 64 != text_.wrapWidth())
        rewrap();
    else
        updateScrollBar();
}

void TextBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Row height, character widths and tab stops all depend on the font.
    if (event->type() == QEvent::FontChange) rewrap();
    // A held selection stops scrolling when the window goes inactive.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) autoScroll_.stop();
}

bool TextBox::event(QEvent* event) {
    // updateScrollBar's result depends on isVisible, so it is run again once the box shows.
    if (event->type() == QEvent::Show) updateScrollBar();
    if (event->type() == QEvent::ShortcutOverride) {
        // Keys the box handles itself are not taken by the window's shortcuts.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
            key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) ||
            key->matches(QKeySequence::Redo) || key->matches(QKeySequence::SelectAll) ||
            key->matches(QKeySequence::DeleteEndOfLine)) {
            // Accepting the override makes the key come to keyPressEvent instead of firing a
            // window shortcut.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TextBox::scrollContentsBy(int, int) {
    // Rows are placed from topRow when painted, so the whole view is repainted rather than its
    // pixels scrolled.
    viewport()->update();
}

void TextBox::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    const QFont f = font();
    const QPalette& pal = palette();
    const qsizetype selStart = selectionStart(), selEnd = selectionEnd();
    // While a text is dragged over the box, the caret shows where it would go.
    const qsizetype caretAt = dropCaret_ >= 0 ? dropCaret_ : caret_;
    // The drop caret shows without focus and without blinking.
    const bool showCaret = dropCaret_ >= 0 || (caretShown_ && hasFocus());
    // Rows are drawn at the wrap width: a selected space that a row broke at ends there.
    const qreal lineWidth = text_.wrapWidth() > 0 ? text_.wrapWidth() / 64.0 : 1e9;
    // Starts at the row under the top of the repainted area, never above the first row.
    for (qsizetype row = std::max<qsizetype>(0, rowAtY(area.top())); row < rowCount(); ++row) {
        const int y = rowTop(row);
        if (y > area.bottom()) break;
        if (y + rowHeight_ < area.top()) continue;
        const qsizetype start = text_.rowStart(row);
        const qsizetype end = text_.rowEnd(row);
        QString s = text_.mid(start, end - start);
        // A position at the end of a wrapped row is also the start of the next one; rowOf decides
        // which row draws the caret.
        const bool caretHere = caretAt >= start && caretAt <= end && text_.rowOf(caretAt) == row;
        int preeditAt = -1;
        // Text being composed is inserted into the drawn string only, at the real caret and never
        // at the drop caret.
        if (caret_ >= start && caret_ <= end && text_.rowOf(caret_) == row && !preedit_.isEmpty()) {
            preeditAt = static_cast<int>(caret_ - start);
            s.insert(preeditAt, preedit_);
        }
        RowLayout r(s, f, lineWidth);
        QList<QTextLayout::FormatRange> selections;
        if (selEnd > start && selStart <= end && selStart != selEnd) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(std::max(selStart, start) - start);
            // A selected paragraph break shows after the row's text, as in Qt's own text
            // boxes (the layout draws it for a range past the row's text); the space a row
            // wrapped at does not show as selected.
            const bool breakSelected = selEnd > end && end < length() && text_.at(end) == u'\n';
            // Example: row "abc" at 10..13 followed by "\n", selection 11..20: the range covers
            // "bc" and one place past the row. Row "hello " at 0..6 that wrapped at its space,
            // selection 2..9: only "llo" is selected, because caretEndOf ends the row at 5.
            range.length =
                static_cast<int>((breakSelected ? end + 1 : std::min(selEnd, caretEndOf(row))) -
                                 start) -
                range.start;
            range.format.setBackground(pal.brush(QPalette::Highlight));
            range.format.setForeground(pal.brush(QPalette::HighlightedText));
            selections << range;
        }
        if (preeditAt >= 0) {
            QTextLayout::FormatRange range;
            range.start = preeditAt;
            range.length = static_cast<int>(preedit_.size());
            range.format.setFontUnderline(true);
            selections << range;
        }
        // An empty row has no text for the layout to highlight, so its selected break is painted
        // by hand.
        if (start == end && selStart <= end && selEnd > end) {
            // An empty row whose paragraph break is selected shows a space's width of
            // selection, as in Qt's own text boxes.
            RowLayout space(QStringLiteral(" "), f);
            painter.fillRect(QRectF(margin_, y, space.line.naturalTextWidth(), rowHeight_),
                             pal.brush(QPalette::Highlight));
        }
        painter.setPen(pal.color(QPalette::Text));
        r.layout.draw(&painter, QPointF(margin_, y), selections);
        if (caretHere && showCaret) {
            int at = static_cast<int>(caretAt - start);
            // A caret at or after the composing text's position is drawn after that text.
            if (preeditAt >= 0 && at >= preeditAt) at += static_cast<int>(preedit_.size());
            r.layout.drawCursor(&painter, QPointF(margin_, y), at, 1);
        }
    }
}

// ---- keys ---------------------------------------------------------------------------------

// The caret keys, as Qt's plain text edit moves with them. True when the key was one.
bool TextBox::moveByKey(QKeyEvent* e) {
    enum Kind { CharLeft, CharRight, WordLeft, WordRight, RowStart, RowEnd, Up, Down, Start, End };
    struct Move {
        QKeySequence::StandardKey key;
        bool select;
        Kind kind;
    };
    // The table is searched in order and the first key that matches wins.
    static const Move moves[] = {
        {QKeySequence::MoveToPreviousChar, false, CharLeft},
        {QKeySequence::MoveToNextChar, false, CharRight},
        {QKeySequence::MoveToPreviousWord, false, WordLeft},
        {QKeySequence::MoveToNextWord, false, WordRight},
        {QKeySequence::MoveToStartOfLine, false, RowStart},
        {QKeySequence::MoveToEndOfLine, false, RowEnd},
        {QKeySequence::MoveToPreviousLine, false, Up},
        {QKeySequence::MoveToNextLine, false, Down},
        {QKeySequence::MoveToStartOfDocument, false, Start},
        {QKeySequence::MoveToEndOfDocument, false, End},
        {QKeySequence::SelectPreviousChar, true, CharLeft},
        {QKeySequence::SelectNextChar, true, CharRight},
        {QKeySequence::SelectPreviousWord, true, WordLeft},
        {QKeySequence::SelectNextWord, true, WordRight},
        {QKeySequence::SelectStartOfLine, true, RowStart},
        {QKeySequence::SelectEndOfLine, true, RowEnd},
        {QKeySequence::SelectPreviousLine, true, Up},
        {QKeySequence::SelectNextLine, true, Down},
        {QKeySequence::SelectStartOfDocument, true, Start},
        {QKeySequence::SelectEndOfDocument, true, End},
    };
    for (const Move& m : moves) {
        if (!e->matches(m.key)) continue;
        const qsizetype row = text_.rowOf(caret_);
        // The word stops are built only once a key has matched.
        const TextWords words(text_);
        qsizetype to = caret_;
        switch (m.kind) {
            case CharLeft:
                // With a selection and no Shift, Left goes to the selection's start and Right to
                // its end, and nothing else moves.
                to = !m.select && hasSelection() ? selectionStart() : previousCharacter(caret_);
                break;
            case CharRight:
                to = !m.select && hasSelection() ? selectionEnd() : nextCharacter(caret_);
                break;
            case WordLeft:
                to = words.previousStop(caret_);
                break;
            case WordRight:
                to = words.nextStop(caret_);
                break;
            case RowStart:
                to = text_.rowStart(row);
                break;
            case RowEnd:
                to = caretEndOf(row);
                break;
            case Up:
                // Selecting up from the first row goes to the start of the text.
                to = m.select && row == 0 ? 0 : verticalMove(caret_, -1);
                break;
            case Down:
                to = m.select && row + 1 == rowCount() ? length() : verticalMove(caret_, 1);
                break;
            case Start:
                to = 0;
                break;
            case End:
                to = length();
                break;
        }
        const bool vertical = m.kind == Up || m.kind == Down;
        // A vertical move keeps the column it started with; any other move resets it to -1.
        // Example: Down from x 120 onto a row ending at x 40, then Down onto a long row, puts the
        // caret back at x 120.
        const qreal keepX = vertical ? (desiredX_ >= 0 ? desiredX_ : xOf(caret_)) : -1;
        setSelection(m.select ? anchor_ : to, to);
        desiredX_ = keepX;
        ensureCursorVisible();
        // A move that selects always sends the selection event to screen readers.
        selectionChanged(m.select);
        return true;
    }
    return false;
}

// Page Up and Page Down as in Qt's plain text edit: the view scrolls by what it shows (the
// row cut at the far edge comes into view whole) and the caret keeps its height in the view
// while the keys repeat, and its column.
void TextBox::pageUpDown(bool down, bool keepAnchor) {
    // At least 1 pixel, so the row arithmetic below never works with a zero height.
    const int lh = std::max(1, rowHeight_);
    const qsizetype paragraphs = text_.paragraphCount();
    const auto rowsOf = [&](qsizetype p) {
        return firstRowOfParagraph(p + 1) - firstRowOfParagraph(p);
    };
    // Heights as the plain text edit's layout has them: a paragraph's rows, and the bottom
    // margin under the last one. Offsets count from the top of the top row's paragraph.
    const auto heightOf = [&](qsizetype p) {
        return rowsOf(p) * lh + (p + 1 == paragraphs ? margin_ : 0);
    };
    const auto offsetOf = [&](qsizetype top) {
        const qsizetype p = text_.paragraphOf(text_.rowStart(top));
        // The offset of the top row within its paragraph; at row 0 it is minus the margin, since
        // the margin sits above the first row.
        return (top - firstRowOfParagraph(p)) * lh - (top == 0 ? margin_ : 0);
    };
    const auto rowY = [&](qsizetype row) {  // from the top of the top row's paragraph
        const qsizetype p = text_.paragraphOf(text_.rowStart(topRow()));
        return (row - firstRowOfParagraph(p)) * lh;
    };

    // The caret is scrolled into view first, so its height in the view is measured on screen.
    ensureCursorVisible();
    // The caret's height in the view is taken anew unless the last page key left the caret where
    // it is, so repeated presses keep the first height.
    if (pageCaret_ != caret_) pageCaretY_ = rowTop(text_.rowOf(caret_));
    long long lastY = pageCaretY_;
    const qsizetype top = topRow();
    const qsizetype topParagraph = text_.paragraphOf(text_.rowStart(top));
    const long long offset = offsetOf(top);
    const int height = viewport()->height();
    qsizetype newTop = top;
    if (down) {
        const long long bottom = offset + height;
        qsizetype p = topParagraph;
        long long h = 0;
        bool atEnd = false;
        // Skips every paragraph that lies wholly above the bottom edge of the view. When the last
        // one fits too, the view stays and the caret is aimed at the bottom edge.
        while (h + heightOf(p) <= bottom) {
            if (p + 1 == paragraphs) {
                atEnd = true;
                lastY = bottom;
                break;
            }
            h += heightOf(p);
            ++p;
        }
        if (!atEnd) {
            // The first row of that paragraph not wholly in view becomes the top one.
            qsizetype line = 0;
            // Example: rows of 20 in a 100 pixel view, top at the start of a two-row paragraph
            // followed by a long one: 40 pixels are passed, rows 0..2 of the long paragraph fit in
            // the remaining 60, so its row 3 becomes the top.
            while (line < rowsOf(p) - 1 && (line + 1) * lh <= bottom - h)
                ++line;
            newTop = firstRowOfParagraph(p) + line;
        }
    } else {
        const long long visibleTop = offset - height;
        qsizetype p = topParagraph;
        long long h = 0;
        // Walks back over paragraphs until the distance reaches a view's height above the current
        // top, stopping at the first paragraph.
        while (h >= visibleTop) {
            if (p == 0) {
                if (top == 0) lastY = 0;
                break;
            }
            --p;
            h -= heightOf(p);
        }
        qsizetype line = 0;
        while (line < rowsOf(p) && line * lh < visibleTop - h)
            ++line;
        // When every row of the paragraph lies above the target, the next paragraph's first row is
        // taken, unless that is the top paragraph; then the last row of this one is.
        if (line == rowsOf(p)) {
            if (p + 1 < paragraphs && p + 1 != topParagraph) {
                ++p;
                line = 0;
            } else {
                --line;
            }
        }
        newTop = firstRowOfParagraph(p) + line;
    }
    // The new top is clamped to the scroll bar's maximum, so near the end the view stops at the
    // last full page.
    verticalScrollBar()->setValue(
        static_cast<int>(std::min<qsizetype>(newTop, verticalScrollBar()->maximum())));

    // The caret goes row by row until it reaches the height it had in the view.
    lastY += offsetOf(topRow());
    const qsizetype from = text_.rowOf(caret_);
    qsizetype row = from;
    if (down) {
        // Down stops at the first row at or below that height, Up at the first one at or above it,
        // and neither goes past the text.
        while (row + 1 < rowCount()) {
            ++row;
            if (rowY(row) >= lastY) break;
        }
    } else {
        while (row > 0) {
            --row;
            if (rowY(row) <= lastY) break;
        }
    }
    const qreal keepX = desiredX_ >= 0 ? desiredX_ : xOf(caret_);
    const qsizetype to = verticalMove(caret_, row - from);
    setSelection(keepAnchor ? anchor_ : to, to);
    desiredX_ = keepX;
    ensureCursorVisible();
    selectionChanged();
    if (keepAnchor) offerPrimarySelection();
    // Set after setSelection has cleared it, so the next page key knows the caret was not moved
    // otherwise.
    pageCaret_ = caret_;
}

void TextBox::keyPressEvent(QKeyEvent* e) {
    // Page keys are handled before the other keys; the Select variants keep the anchor.
    if (e->matches(QKeySequence::MoveToPreviousPage) || e->matches(QKeySequence::MoveToNextPage) ||
        e->matches(QKeySequence::SelectPreviousPage) || e->matches(QKeySequence::SelectNextPage)) {
        const bool down =
            e->matches(QKeySequence::MoveToNextPage) || e->matches(QKeySequence::SelectNextPage);
        pageUpDown(down, e->matches(QKeySequence::SelectPreviousPage) ||
                             e->matches(QKeySequence::SelectNextPage));
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
        offerPrimarySelection();
        return;
    }
    if (e->matches(QKeySequence::Copy)) return copy();
    if (moveByKey(e)) {
        offerPrimarySelection();
        e->accept();
        return;
    }
    // Without a selection the anchor is moved to `otherEnd`, so the removal covers the text
    // between it and the caret. Example: caret at 12 and the word stop at 7 remove 7..12; when the
    // stop is the caret itself nothing is removed.
    const auto removeSelectionOr = [this](qsizetype otherEnd) {
        if (!hasSelection()) anchor_ = otherEnd;
        insertAtCaret(QString(), EditKind::Other);
    };
    // Only Shift may be held with Backspace; with any other modifier the key goes on to the later
    // tests.
    if (e->key() == Qt::Key_Backspace && !(e->modifiers() & ~Qt::ShiftModifier)) {
        if (hasSelection())
            insertAtCaret(QString(), EditKind::Other);
        else if (caret_ > 0)
            userEdit(previousCharacter(caret_), caret_, QString(), EditKind::Backspace);
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter is never joined with typing, and its step, which ends in a line break, takes no
        // later typing.
        insertAtCaret(QStringLiteral("\n"), EditKind::Other);
    } else if (e->matches(QKeySequence::Undo)) {
        undo();
    } else if (e->matches(QKeySequence::Redo)) {
        redo();
    } else if (e->matches(QKeySequence::Cut)) {
        cut();
    } else if (e->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert pastes the primary selection where there is one.
        QClipboard* clipboard = QGuiApplication::clipboard();
        const bool primary = clipboard->supportsSelection() && e->key() == Qt::Key_Insert &&
                             e->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        insertFromMimeData(
            clipboard->mimeData(primary ? QClipboard::Selection : QClipboard::Clipboard));
    } else if (e->matches(QKeySequence::Delete)) {
        if (hasSelection())
            insertAtCaret(QString(), EditKind::Other);
        else if (caret_ < length())
            userEdit(caret_, nextCharacter(caret_), QString(), EditKind::Delete);
    } else if (e->matches(QKeySequence::DeleteEndOfWord)) {
        removeSelectionOr(TextWords(text_).nextStop(caret_));
    } else if (e->matches(QKeySequence::DeleteStartOfWord)) {
        removeSelectionOr(TextWords(text_).previousStop(caret_));
    } else if (e->matches(QKeySequence::DeleteEndOfLine)) {
        // Ctrl+K: from the anchor to the end of the caret's paragraph.
        const qsizetype end = text_.paragraphEnd(text_.paragraphOf(caret_));
        const qsizetype from = std::min(anchor_, end), to = std::max(anchor_, end);
        if (from < to) userEdit(from, to, QString(), EditKind::Other);
    } else {
        const QString typed = e->text();
        // Keys held with Control or Alt, and texts that start with neither a printable character
        // nor a tab, are ignored so that the parent widget gets them.
        if (typed.isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
            !(typed.front().isPrint() || typed.front() == u'\t')) {
            e->ignore();
            return;
        }
        insertAtCaret(typed, EditKind::Typing);
    }
    // Every key handled from here on, edit or not, offers the selection as the primary selection.
    offerPrimarySelection();
    e->accept();
}

QMenu* TextBox::createStandardContextMenu() {
    // Qt's own source texts and translation context, so that Qt's translation reads them.
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("QWidgetTextControl", text);
    };
    const auto withKey = [](QString text, QKeySequence::StandardKey key) {
        const QKeySequence seq(key);
        // Text after a tab shows in the menu's shortcut column, in the platform's own notation.
        if (!seq.isEmpty()) text += u'\t' + seq.toString(QKeySequence::NativeText);
        return text;
    };
    // The box is the menu's parent; contextMenuEvent deletes it once it closes.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    QAction* a = menu->addAction(withKey(tr("&Undo"), QKeySequence::Undo), this, &TextBox::undo);
    a->setEnabled(isUndoAvailable());
    a = menu->addAction(withKey(tr("&Redo"), QKeySequence::Redo), this, &TextBox::redo);
    a->setEnabled(isRedoAvailable());
    menu->addSeparator();
    a = menu->addAction(withKey(tr("Cu&t"), QKeySequence::Cut), this, &TextBox::cut);
    a->setEnabled(hasSelection());
    a = menu->addAction(withKey(tr("&Copy"), QKeySequence::Copy), this, &TextBox::copy);
    a->setEnabled(hasSelection());
    a = menu->addAction(withKey(tr("&Paste"), QKeySequence::Paste), this, &TextBox::paste);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // Paste is enabled only while the clipboard holds text.
    a->setEnabled(mime && mime->hasText());
    a = menu->addAction(tr("Delete"), this, [this] { insertAtCaret(QString(), EditKind::Other); });
    a->setEnabled(hasSelection());
    menu->addSeparator();
    a = menu->addAction(withKey(tr("Select All"), QKeySequence::SelectAll), this,
                        &TextBox::selectAll);
    // Select All has nothing to select in an empty text.
    a->setEnabled(length() > 0);
    return menu;
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
    // exec blocks until the menu closes, then the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->exec(event->globalPos());
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Now that the box has focus, the blink timer can start.
    restartBlink();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // The caret hides at once and only its rectangle is repainted.
    blink_.stop();
    caretShown_ = false;
    viewport()->update(caretRect());
}

// ---- input methods ------------------------------------------------------------------------

void TextBox::inputMethodEvent(QInputMethodEvent* e) {
    // Only an event that commits text or replaces some makes an undoable edit; one that only
    // updates the composing text changes nothing.
    if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
        qsizetype from = selectionStart(), to = selectionEnd();
        // The replacement is relative to the caret and clamped to the text. Example: caret 10,
        // start -2, length 2 and commit "é" replace 8..10; otherwise the selection is replaced.
        if (e->replacementLength() > 0 || e->replacementStart() != 0) {
            from = std::clamp<qsizetype>(caret_ + e->replacementStart(), 0, length());
            to = std::clamp<qsizetype>(from + e->replacementLength(), from, length());
        }
        userEdit(from, to, e->commitString(), EditKind::Other);
    }
    // The composing text is kept apart from the text and drawn by paintEvent at the caret.
    preedit_ = e->preeditString();
    viewport()->update();
    e->accept();
}

void TextBox::commitPreedit() {
    if (preedit_.isEmpty()) return;
    // The input method may answer with an event that commits the text and clears preedit_ before
    // this call returns.
    QGuiApplication::inputMethod()->commit();
    // What the input method did not commit is dropped.
    if (!preedit_.isEmpty()) {
        preedit_.clear();
        viewport()->update();
    }
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The surrounding text is the caret's row and its neighbours, never the whole list.
    const qsizetype row = text_.rowOf(caret_);
    // The window runs from the start of the row above the caret to the end of the row below it: a
    // caret in row 5 gives rows 4 to 6.
    const qsizetype from = text_.rowStart(std::max<qsizetype>(row - 1, 0));
    const qsizetype to = row + 2 < rowCount() ? text_.rowStart(row + 2) : length();
    switch (query) {
        case Qt::ImEnabled:
            return true;
        case Qt::ImCursorRectangle: {
            // The caret's own line, one pixel wide, as Qt's text boxes report it.
            const QRect r = caretRect();
            // A caret out of view reports a null rectangle.
            if (r.isNull()) return r;
            return QRect(margin_ + qRound(xOf(caret_)), r.top(), 1, r.height());
        }
        case Qt::ImFont:
            return font();
        case Qt::ImCursorPosition:
            // The caret's and anchor's positions are counted from the start of the window; the
            // anchor is clamped into it.
            return static_cast<int>(caret_ - from);
        case Qt::ImAnchorPosition:
            return static_cast<int>(std::clamp(anchor_, from, to) - from);
        case Qt::ImSurroundingText:
            return text_.mid(from, to - from);
        case Qt::ImCurrentSelection:
            return text_.mid(selectionStart(),
                             std::min<qsizetype>(selectionEnd() - selectionStart(), 4096));
        case Qt::ImMaximumTextLength:
            // An empty value: the text has no length limit.
            return QVariant();
        case Qt::ImHints:
            return static_cast<int>(inputMethodHints());
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

}  // namespace platform
