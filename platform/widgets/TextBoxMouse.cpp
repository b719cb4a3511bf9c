// The TextBox's mouse: clicks, double and triple clicks and the drags that extend them, the
// scrolling on a timer while a drag is held past the edge, the X11 primary selection and its
// middle-click paste, and drag and drop of text. Each follows Qt's plain text edit.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include "platform/core/TextWords.h"
#include "platform/widgets/TextBox.h"

namespace platform {

namespace {

bool CanInsert(const QMimeData* mime) {
    return mime && mime->hasText() && !mime->text().isEmpty();
}

}  // namespace

// ---- the primary selection ----------------------------------------------------------------

void TextBox::offerPrimarySelection() {
    if (!hasSelection()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) return;
    // The same selection of the same text, still ours: nothing to offer again.
    if (primaryStart_ == selectionStart() && primaryEnd_ == selectionEnd() &&
        primaryEdit_ == editCount_ && clipboard->ownsSelection())
        return;
    primaryStart_ = selectionStart();
    primaryEnd_ = selectionEnd();
    primaryEdit_ = editCount_;
    clipboard->setText(selectedText(), QClipboard::Selection);
}

void TextBox::forgetMouseSelections() {
    wordStart_ = wordEnd_ = 0;
    paragraphStart_ = paragraphEnd_ = 0;
}

// ---- clicks and drags ---------------------------------------------------------------------

void TextBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    const QPoint pos = e->position().toPoint();
    mousePressPos_ = pos;
    mightStartDrag_ = false;
    commitPreedit();
    mousePressed_ = true;
    if (tripleClick_.isActive() &&
        (pos - tripleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
        // A third click: the caret's paragraph with its line break.
        const qsizetype paragraph = text_.paragraphOf(caret_);
        const qsizetype start = text_.paragraphStart(paragraph);
        qsizetype end = text_.paragraphEnd(paragraph);
        if (end < length()) ++end;
        setSelection(start, end);
        paragraphStart_ = start;
        paragraphEnd_ = end;
        tripleClick_.stop();
    } else {
        const qsizetype hit = positionAt(pos);
        if (e->modifiers() == Qt::ShiftModifier) {
            if (paragraphStart_ != paragraphEnd_)
                extendParagraphwise(hit);
            else if (wordStart_ != wordEnd_)
                extendWordwise(hit, pos.x());
            else
                setSelection(anchor_, hit);
        } else {
            // A press on the selection may start dragging it; the release puts the caret.
            if (hasSelection() && hit >= selectionStart() && hit <= selectionEnd()) {
                mightStartDrag_ = true;
                return;
            }
            setSelection(hit, hit);
            forgetMouseSelections();
        }
    }
    desiredX_ = -1;
    ensureCursorVisible();
    selectionChanged();
}

void TextBox::mouseMoveEvent(QMouseEvent* e) {
    inDrag_ = false;
    const QPoint pos = e->position().toPoint();
    if (!(e->buttons() & Qt::LeftButton)) return;
    if (mightStartDrag_) {
        if ((pos - mousePressPos_).manhattanLength() > QApplication::startDragDistance())
            startDrag();
    } else {
        // The view does not follow the caret here: past the edge, the timer scrolls.
        const qsizetype hit = positionAt(pos);
        if (paragraphStart_ != paragraphEnd_)
            extendParagraphwise(hit);
        else if (wordStart_ != wordEnd_)
            extendWordwise(hit, pos.x());
        else if (mousePressed_)
            setSelection(anchor_, hit);
        desiredX_ = -1;
        selectionChanged();
        selectionChanged(true);
    }
    if (e->source() == Qt::MouseEventNotSynthesized) {
        if (viewport()->rect().contains(pos))
            autoScroll_.stop();
        else if (!autoScroll_.isActive())
            autoScroll_.start(100, this);
    }
}

void TextBox::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (mightStartDrag_ && e->button() == Qt::LeftButton) {
        // A click on the selection that did not drag it: the caret goes there.
        mousePressed_ = false;
        const qsizetype hit = positionAt(pos);
        const qsizetype before = caret_;
        setSelection(hit, hit, false);
        selectionChanged();
        if (caret_ != before) tellCaretMoved();
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (mousePressed_) {
        mousePressed_ = false;
        offerPrimarySelection();
        selectionChanged(true);
    } else if (e->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        // The middle button pastes the primary selection at the click.
        const qsizetype hit = positionAt(pos);
        setSelection(hit, hit);
        desiredX_ = -1;
        insertFromMimeData(clipboard->mimeData(QClipboard::Selection));
        ensureCursorVisible();
    }
    if (autoScroll_.isActive()) {
        autoScroll_.stop();
        ensureCursorVisible();
    }
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    mightStartDrag_ = false;
    commitPreedit();
    const QPoint pos = e->position().toPoint();
    const qsizetype hit = positionAt(pos);
    setSelection(hit, hit);
    desiredX_ = -1;
    const qsizetype row = text_.rowOf(caret_);
    const bool selects = text_.rowEnd(row) > text_.rowStart(row);
    if (selects) {
        const auto [start, end] = TextWords(text_).wordAt(caret_);
        setSelection(start, end, false);
    }
    // The word (or the caret, on an empty row) that a drag now extends by whole words.
    wordStart_ = selectionStart();
    wordEnd_ = selectionEnd();
    tripleClickPoint_ = pos;
    tripleClick_.start(QApplication::doubleClickInterval(), this);
    if (selects) {
        selectionChanged();
        offerPrimarySelection();
        tellCaretMoved();
    }
}

// After a double click, a drag (or a shift click) selects whole words: over a word the
// selection ends at the word's nearer edge, the double-clicked word stays selected, and over
// the spaces between words nothing changes.
void TextBox::extendWordwise(qsizetype position, qreal x) {
    if (position >= wordStart_ && position <= wordEnd_) {
        setSelection(wordStart_, wordEnd_);
        return;
    }
    const TextWords words(text_);
    const auto [start, startMoved] = words.startOfWord(position);
    if (!startMoved) return;
    const qsizetype row = text_.rowOf(start);
    const qreal startX = margin_ + xOf(start);
    const auto [end, endMoved] = words.endOfWord(start);
    if (!endMoved || text_.rowOf(end) != row || end == start) return;
    const qreal endX = margin_ + xOf(end);
    if (x < startX || x > endX) return;
    const qsizetype anchor = position < wordEnd_ ? wordEnd_ : wordStart_;
    setSelection(anchor, x - startX < endX - x ? start : end);
    offerPrimarySelection();
    selectionChanged(true);
}

// After a triple click, a drag (or a shift click) selects whole paragraphs.
void TextBox::extendParagraphwise(qsizetype position) {
    if (position >= paragraphStart_ && position <= paragraphEnd_) {
        setSelection(paragraphStart_, paragraphEnd_);
        return;
    }
    const qsizetype paragraph = text_.paragraphOf(position);
    if (position < paragraphEnd_) {
        setSelection(paragraphEnd_, text_.paragraphStart(paragraph));
    } else {
        qsizetype end = text_.paragraphEnd(paragraph);
        if (end < length()) ++end;
        setSelection(paragraphStart_, end);
    }
    offerPrimarySelection();
    selectionChanged(true);
}

// Scrolling while a selection (or a text dragged over the box) is held past the edge: one
// row a tick, the ticks the faster the farther the pointer is, as in Qt's plain text edit.
void TextBox::autoScrollStep() {
    QRect visible = viewport()->rect();
    QPoint pos;
    if (inDrag_) {
        // A drop scrolls from within 20 pixels of the edge.
        pos = autoScrollDragPos_;
        const int dx = std::min(visible.width() / 3, 20), dy = std::min(visible.height() / 3, 20);
        visible.adjust(dx, dy, -dx, -dy);
    } else {
        // The selection follows the pointer where it is now, then the view scrolls.
        const QPoint global = QCursor::pos();
        pos = viewport()->mapFromGlobal(global);
        QMouseEvent move(QEvent::MouseMove, pos, viewport()->mapTo(viewport()->window(), pos),
                         global, Qt::LeftButton, Qt::LeftButton,
                         QGuiApplication::keyboardModifiers());
        mouseMoveEvent(&move);
    }
    const int deltaY =
        std::max(pos.y() - visible.top(), visible.bottom() - pos.y()) - visible.height();
    const int deltaX =
        std::max(pos.x() - visible.left(), visible.right() - pos.x()) - visible.width();
    int delta = std::max(deltaX, deltaY);
    if (delta < 0) return;
    delta = std::max(delta, 7);
    autoScroll_.start(4900 / (delta * delta), this);
    if (deltaY > 0)
        verticalScrollBar()->triggerAction(pos.y() < visible.center().y()
                                               ? QAbstractSlider::SliderSingleStepSub
                                               : QAbstractSlider::SliderSingleStepAdd);
    if (deltaX > 0)
        horizontalScrollBar()->triggerAction(pos.x() < visible.center().x()
                                                 ? QAbstractSlider::SliderSingleStepSub
                                                 : QAbstractSlider::SliderSingleStepAdd);
}

// ---- drag and drop ------------------------------------------------------------------------

void TextBox::startDrag() {
    mousePressed_ = false;
    auto* mime = new QMimeData;  // owned by the drag
    mime->setText(selectedText());
    const QPointer<TextBox> self(this);
    auto* drag = new QDrag(viewport());  // Qt deletes it once the drag is over
    drag->setMimeData(mime);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (!self) return;
    // Moved into another program: the text leaves this box.
    if (action == Qt::MoveAction && drag->target() != viewport() && hasSelection())
        userEdit(selectionStart(), selectionEnd(), QString());
}

void TextBox::dragEnterEvent(QDragEnterEvent* e) {
    inDrag_ = true;
    if (!CanInsert(e->mimeData())) {
        e->ignore();
        return;
    }
    dropCaret_ = -1;
    e->acceptProposedAction();
}

void TextBox::dragMoveEvent(QDragMoveEvent* e) {
    autoScrollDragPos_ = e->position().toPoint();
    if (!autoScroll_.isActive()) autoScroll_.start(100, this);
    if (!CanInsert(e->mimeData())) {
        e->ignore();
        return;
    }
    // The caret shows where the text would go.
    if (dropCaret_ >= 0) viewport()->update(caretRectAt(dropCaret_));
    dropCaret_ = positionAt(autoScrollDragPos_);
    viewport()->update(caretRectAt(dropCaret_));
    e->acceptProposedAction();
}

void TextBox::dragLeaveEvent(QDragLeaveEvent*) {
    inDrag_ = false;
    autoScroll_.stop();
    if (dropCaret_ >= 0) viewport()->update(caretRectAt(dropCaret_));
    dropCaret_ = -1;
}

void TextBox::dropEvent(QDropEvent* e) {
    inDrag_ = false;
    autoScroll_.stop();
    if (dropCaret_ >= 0) viewport()->update(caretRectAt(dropCaret_));
    dropCaret_ = -1;
    const QMimeData* mime = e->mimeData();
    if (!CanInsert(mime)) return;
    const qsizetype at = positionAt(e->position().toPoint());
    if (e->dropAction() == Qt::MoveAction && e->source() == viewport() && hasSelection()) {
        // The box's own selection moved within it: taken out and put in, one undo step.
        const qsizetype from = selectionStart(), to = selectionEnd();
        const QString text = textToInsert(mime);
        Step step;
        Edit removal{from, text_.mid(from, to - from), QString(), {}, {}};
        removal.removedOrigins = applyEdit(from, to - from, QString());
        step.edits.push_back(std::move(removal));
        const qsizetype target = at >= to ? at - (to - from) : std::min(at, from);
        applyEdit(target, 0, text);
        step.edits.push_back(
            Edit{target, QString(), text, {}, {{text.size(), origins_.next() - text.size()}}});
        step.takesTyping = !text.isEmpty() && !text.endsWith(u'\n');
        undo_.push_back(std::move(step));
        redo_.clear();
        setSelection(target + text.size(), target + text.size(), true, true);
        desiredX_ = -1;
        selectionChanged();
    } else {
        setSelection(at, at);
        insertFromMimeData(mime);
    }
    ensureCursorVisible();
    e->acceptProposedAction();
}

}  // namespace platform
