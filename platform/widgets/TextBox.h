// A plain-text box whose cost per edit and at rest does not grow with its text: the text,
// its paragraphs and its wrapped rows live in a WrappedText, only the rows in view are
// shaped (one QTextLayout each) and painted, and the caret's blink repaints the caret alone.
// It wraps at spaces and tab stops at the viewport's width with the margins of Qt's plain
// text edit, scrolls by rows and pages, and offers caret and selection by keyboard and mouse
// (double click for a word, triple click for a paragraph, drags that snap to them and scroll
// on a timer past the edge), the clipboard and on X11 the primary selection with its
// middle-click paste, drag and drop, undo and redo (runs of typing and of Backspace or
// Delete are one step each), the standard context menu and input methods.
// Keys, clicks, drags and the texts they make behave as in Qt's plain text edit. The mouse,
// the primary selection and drag and drop live in TextBoxMouse.cpp.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QMenu>
#include <QString>
#include <vector>

#include "platform/core/TextOrigins.h"
#include "platform/core/WrappedText.h"

class QMimeData;

namespace platform {

class TextBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    QString toPlainText() const { return text_.text(); }
    qsizetype length() const { return text_.size(); }
    const WrappedText& model() const { return text_; }
    // Replaces the characters from `from` to `to`; the undo history starts afresh, the
    // caret goes to the replacement's end when it stood in or after the replaced range.
    void replaceRange(qsizetype from, qsizetype to, const QString& text);

    // Puts `text` in place of the selection (at the caret), as pasting would: one step of
    // the undo history.
    void insertText(const QString& text);

    qsizetype cursorPosition() const { return caret_; }
    qsizetype anchorPosition() const { return anchor_; }
    qsizetype selectionStart() const { return std::min(anchor_, caret_); }
    qsizetype selectionEnd() const { return std::max(anchor_, caret_); }
    bool hasSelection() const { return anchor_ != caret_; }
    QString selectedText() const;
    // Puts the caret at `position`; with `keepAnchor` the selection runs from the anchor.
    void setCursorPosition(qsizetype position, bool keepAnchor = false);
    void ensureCursorVisible();

    bool isUndoAvailable() const { return !undo_.empty(); }
    bool isRedoAvailable() const { return !redo_.empty(); }
    void clearUndoRedo();

    // Rows of the wrapped text, and the first row in view.
    qsizetype rowCount() const { return text_.rowCount(); }
    int rowHeight() const { return rowHeight_; }

    // The position under a point of the viewport, and the viewport rectangle of the
    // character at a position (empty when its row is out of view).
    qsizetype positionAt(const QPoint& point) const;
    QRect characterRect(qsizetype position) const;

    // Where the caret's row starts and where its text ends for the caret, as Home and End go
    // (a row that wrapped ends before the space it broke at).
    qsizetype rowStartOf(qsizetype position) const;
    qsizetype rowEndOf(qsizetype position) const;
    qsizetype nextCharacter(qsizetype position) const;
    qsizetype previousCharacter(qsizetype position) const;

    // The menu a right click shows, in Qt's own words (translated as Qt's text edits are).
    QMenu* createStandardContextMenu();

public slots:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();

signals:
    void textChanged();
    // Each edit of the text: where, how many characters went and how many came (emitted
    // before textChanged).
    void contentsChange(int position, int removed, int added);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Edit {
        qsizetype position;
        QString removed, inserted;
        // Where the removed and the inserted characters first came in (see TextOrigins).
        TextOrigins::Runs removedOrigins, insertedOrigins;
    };
    // One step of the undo history: its edits, applied in order.
    struct Step {
        std::vector<Edit> edits;
        bool takesTyping = false;    // it ends by putting text in: typing right after it joins
        bool singleRemoval = false;  // one character gone by Backspace or Delete: a run joins
    };
    // How an edit came, which decides whether it joins the step before it.
    enum class EditKind { Other, Typing, Backspace, Delete };

    // An edit by the user: recorded for undo, the caret after the new text.
    void userEdit(qsizetype from, qsizetype to, const QString& text,
                  EditKind kind = EditKind::Other);
    void insertAtCaret(const QString& text, EditKind kind);
    void insertFromMimeData(const QMimeData* mime);
    // A dropped or pasted text as the box holds it (its line breaks made "\n"), or a null
    // string when there is none.
    static QString textToInsert(const QMimeData* mime);
    // Replaces `removed` characters at `position` by `inserted`, whose characters come back
    // with the origins given, or are new; returns the origins of the removed ones.
    TextOrigins::Runs applyEdit(qsizetype position, qsizetype removed, const QString& inserted,
                                const TextOrigins::Runs* origins = nullptr);
    void undoRedo(bool undo);

    // The caret and the anchor set together, with what follows from it: the repaint, the
    // blink, and for screen readers the caret-moved event (unless the caller tells it later).
    // After an edit, which repaints the whole view already, no rectangle is worked out.
    void setSelection(qsizetype anchor, qsizetype caret, bool tellCaret = true,
                      bool afterEdit = false);
    void tellCaretMoved();
    // Tells screen readers of the selection when it changed since the last time (or always,
    // when forced), as Qt's text edits do.
    void selectionChanged(bool force = false);
    // On X11, the selection becomes the primary selection (offered once for each change).
    void offerPrimarySelection();
    void forgetMouseSelections();

    bool moveByKey(QKeyEvent* event);
    void pageUpDown(bool down, bool keepAnchor);
    void rewrap();
    void updateScrollBar();
    void restartBlink(bool repaint = true);
    QRect caretRect() const;
    QRect caretRectAt(qsizetype position) const;
    // The viewport's y of a row's top, and the row under a viewport y.
    int rowTop(qsizetype row) const;
    qsizetype rowAtY(int y) const;
    qsizetype verticalMove(qsizetype position, qsizetype rows) const;
    qreal xOf(qsizetype position) const;
    qsizetype caretEndOf(qsizetype row) const;
    qsizetype topRow() const;
    int visibleRows() const;
    qsizetype firstRowOfParagraph(qsizetype paragraph) const;

    // Mouse (TextBoxMouse.cpp).
    void extendWordwise(qsizetype position, qreal x);
    void extendParagraphwise(qsizetype position);
    void startDrag();
    void autoScrollStep();
    void commitPreedit();

    WrappedText text_;
    TextOrigins origins_;
    qsizetype caret_ = 0;
    qsizetype anchor_ = 0;
    qreal desiredX_ = -1;  // the x that up and down keep, or -1
    std::vector<Step> undo_, redo_;
    int rowHeight_ = 0;
    int margin_ = 4;
    QBasicTimer blink_;
    bool caretShown_ = false;
    QString preedit_;
    long editCount_ = 0;  // edits so far: tells whether an offered selection is still current

    // What screen readers last heard of the selection.
    qsizetype lastSelectionCaret_ = 0, lastSelectionAnchor_ = 0;
    // The primary selection last offered: its range at which edit.
    qsizetype primaryStart_ = -1, primaryEnd_ = -1;
    long primaryEdit_ = -1;

    // Page Up and Page Down keep the caret's height in the view while they repeat.
    int pageCaretY_ = 0;
    qsizetype pageCaret_ = -1;  // the caret the last page move left, or -1

    // The mouse.
    bool mousePressed_ = false;    // a left press that selects, until its release
    bool mightStartDrag_ = false;  // the press fell on the selection: a move drags it
    QPoint mousePressPos_;
    // The word of the last double click and the paragraph of the last triple click, which a
    // drag or a shift click extends by whole words or paragraphs.
    qsizetype wordStart_ = 0, wordEnd_ = 0;
    qsizetype paragraphStart_ = 0, paragraphEnd_ = 0;
    QBasicTimer tripleClick_;
    QPoint tripleClickPoint_;
    // Scrolling on a timer while a selection or a drop is held past the edge.
    QBasicTimer autoScroll_;
    bool inDrag_ = false;
    QPoint autoScrollDragPos_;
    qsizetype dropCaret_ = -1;  // where a text dragged over the box would go, or -1
};

}  // namespace platform
