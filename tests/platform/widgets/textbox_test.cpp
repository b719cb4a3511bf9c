// The text box that stays fast at any length, against Qt's plain text edit as the reference:
// the same keys, clicks and pastes give the same text, caret and selection, the same wrap
// points at several widths and the same scroll range.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <vector>

#include "platform/widgets/TextBox.h"
#include "tests/platform/widgets/TextBoxPair.h"

namespace {

using platform::TextBox;
using textbox_test::BoxState;
using textbox_test::Numbers;
using textbox_test::Pair;

// Either a key with modifiers or, when typed is set, a string typed character by character; cases
// that type pass Qt::Key_unknown as the unused key.
struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* typed = nullptr;  // typed instead of the key when set
};

// A named case: the starting text and caret, and the steps sent to both widgets.
struct EditCase {
    const char* name;
    QString text;
    int caret;
    std::vector<Step> steps;
};

// Each step goes to both widgets through both(), so the two see the same keys in the same order.
void RunStep(Pair& p, const Step& s) {
    p.both([&](QWidget* w) {
        if (s.typed)
            QTest::keyClicks(w, QString::fromUtf8(s.typed));
        else
            QTest::keyClick(w, s.key, s.modifiers);
    });
}

// Short names for the modifiers and for the single-key steps used most.
constexpr auto None = Qt::NoModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;
const Step kBackspace{Qt::Key_Backspace, None};
const Step kDelete{Qt::Key_Delete, None};
const Step kPageDown{Qt::Key_PageDown, None};
const Step kPageUp{Qt::Key_PageUp, None};
const Step kUndo{Qt::Key_Z, Ctrl};

// Each case's steps on both boxes give the same text, caret, selection and view; then undo
// after undo gives the same texts again, step for step, until neither can undo any more: runs
// of typing and of Backspace or Delete are grouped into steps as the plain text edit groups
// them.
TEST(TextBox, KeysEditAsThePlainTextEditDoes) {
    // list is 40 characters: offset 40 is its end, 9 lies just after 31, 10 just before 0, and 12
    // just before 22.
    const QString list = QStringLiteral("5 12 7 31 0 22 36 4 19 8 11 3 27 14 9 33");
    // Many rows, and paragraphs of several sizes, for paging.
    const QString longList = Numbers(150);
    // Paragraphs of several lengths, one empty, and a last paragraph of one character.
    const QString paragraphs = QStringLiteral(
        "5 12 7 31 0 22 36 4 19 8\n\n11 3 27 14 9 33 25 6 17 2 30 1 35\n16 28\n13 10 34 21 29 "
        "5 12 7 31 0 22 36 4 19 8 11 3 27 14 9 33 25 6 17 2 30 1 35 16 28 13 10\n4");
    // Words, punctuation and paragraphs for the word keys.
    const QString words = QStringLiteral("5 12\n7, 31;22 (4) 9_8 --x\n\n36 ");
    // The clipboard holds 25 for the paste cases.
    QGuiApplication::clipboard()->setText(QStringLiteral("25"));
    // Worked on list: backspace in the middle from 9 removes 1 and then 3, deleting 31; delete in
    // the middle from 10 removes the 0; type in the middle inserts 25 before 31.
    const EditCase cases[] = {
        {"type at the end", list, 40, {{Qt::Key_unknown, None, " 17"}}},
        {"type at the start", list, 0, {{Qt::Key_unknown, None, "3 "}}},
        {"type in the middle", list, 7, {{Qt::Key_unknown, None, "25 "}}},
        {"backspace at the end", list, 40, {{Qt::Key_Backspace, None}, {Qt::Key_Backspace, None}}},
        {"backspace at the start", list, 0, {{Qt::Key_Backspace, None}}},
        {"backspace in the middle",
         list,
         9,
         {{Qt::Key_Backspace, None}, {Qt::Key_Backspace, None}}},
        {"delete at the start", list, 0, {{Qt::Key_Delete, None}, {Qt::Key_Delete, None}}},
        {"delete in the middle", list, 10, {{Qt::Key_Delete, None}}},
        {"delete at the end", list, 40, {{Qt::Key_Delete, None}}},
        {"shift+left selects, typing replaces",
         list,
         20,
         {{Qt::Key_Left, Shift},
          {Qt::Key_Left, Shift},
          {Qt::Key_Left, Shift},
          {Qt::Key_unknown, None, "9"}}},
        {"ctrl+shift+left selects a word",
         list,
         20,
         {{Qt::Key_Left, Ctrl | Shift}, {Qt::Key_Delete, None}}},
        {"ctrl+right and ctrl+left move by words",
         list,
         3,
         {{Qt::Key_Right, Ctrl},
          {Qt::Key_Right, Ctrl},
          {Qt::Key_Left, Ctrl},
          {Qt::Key_unknown, None, "x"}}},
        {"shift+home and shift+end", list, 12, {{Qt::Key_End, Shift}, {Qt::Key_Home, Shift}}},
        {"ctrl+a and type", list, 5, {{Qt::Key_A, Ctrl}, {Qt::Key_unknown, None, "1"}}},
        {"down and up keep the column",
         list,
         10,
         {{Qt::Key_Down, None}, {Qt::Key_Up, None}, {Qt::Key_Up, None}}},
        {"undo typing", list, 40, {{Qt::Key_unknown, None, " 17"}, {Qt::Key_Z, Ctrl}}},
        {"undo and redo",
         list,
         40,
         {{Qt::Key_unknown, None, " 17"}, {Qt::Key_Z, Ctrl}, {Qt::Key_Z, Ctrl | Shift}}},
        {"undo a backspace", list, 9, {{Qt::Key_Backspace, None}, {Qt::Key_Z, Ctrl}}},
        {"undo a replaced selection",
         list,
         9,
         {{Qt::Key_End, Shift}, {Qt::Key_unknown, None, "8"}, {Qt::Key_Z, Ctrl}}},
        {"ctrl+backspace", list, 12, {{Qt::Key_Backspace, Ctrl}, {Qt::Key_Backspace, Ctrl}}},
        {"ctrl+delete", list, 5, {{Qt::Key_Delete, Ctrl}, {Qt::Key_Delete, Ctrl}}},
        {"page down and page up", list, 4, {{Qt::Key_PageDown, None}, {Qt::Key_PageUp, None}}},
        {"down on the last row", list, 35, {{Qt::Key_Down, None}}},
        {"shift+down selects to the next row", list, 6, {{Qt::Key_Down, Shift}}},
        {"right collapses a selection",
         list,
         6,
         {{Qt::Key_Right, Shift}, {Qt::Key_Right, Shift}, {Qt::Key_Right, None}}},
        {"left collapses a selection",
         list,
         6,
         {{Qt::Key_Right, Shift}, {Qt::Key_Right, Shift}, {Qt::Key_Left, None}}},
        {"home and end at a wrap", list, 30, {{Qt::Key_End, None}, {Qt::Key_Home, Shift}}},
        {"ctrl+home and ctrl+shift+end",
         list,
         20,
         {{Qt::Key_Home, Ctrl}, {Qt::Key_End, Ctrl | Shift}}},
        {"typing after undo drops the redo",
         list,
         40,
         {{Qt::Key_unknown, None, " 1"},
          {Qt::Key_Z, Ctrl},
          {Qt::Key_unknown, None, "2"},
          {Qt::Key_Z, Ctrl | Shift}}},
        {"shift+up on the first row selects to the start", list, 5, {{Qt::Key_Up, Shift}}},
        {"shift+down on the last row selects to the end", list, 33, {{Qt::Key_Down, Shift}}},

        // Paging: a view's worth of rows, the caret keeping its height in the view.
        {"page down from the top", longList, 3, {kPageDown}},
        {"page down twice", longList, 3, {kPageDown, kPageDown}},
        {"page down three times, then up", longList, 3, {kPageDown, kPageDown, kPageDown, kPageUp}},
        {"page up from the middle", longList, 240, {kPageUp}},
        {"page up twice to the top", longList, 100, {kPageUp, kPageUp, kPageUp}},
        {"page up on the first row", longList, 5, {kPageUp}},
        {"page down on the last rows", longList, 400, {kPageDown, kPageDown}},
        {"shift+page down selects", longList, 10, {{Qt::Key_PageDown, Shift}}},
        {"shift+page up selects",
         longList,
         300,
         {{Qt::Key_PageUp, Shift}, {Qt::Key_PageUp, Shift}}},
        {"a move between pages", longList, 3, {kPageDown, {Qt::Key_Right, None}, kPageDown}},
        {"page down over paragraphs",
         paragraphs,
         2,
         {kPageDown, kPageDown, kPageDown, kPageDown, kPageDown}},
        {"page up over paragraphs", paragraphs, 150, {kPageUp, kPageUp, kPageUp, kPageUp}},
        {"page down and up keep the column", longList, 20, {kPageDown, kPageDown, kPageUp}},

        // Undo steps.
        {"a run of backspaces is one step", list, 40, {kBackspace, kBackspace, kBackspace}},
        {"a run of deletes is one step", list, 10, {kDelete, kDelete, kDelete}},
        {"delete then backspace join", list, 10, {kDelete, kBackspace, kBackspace}},
        {"typing then backspaces",
         list,
         40,
         {{Qt::Key_unknown, None, " 17"}, kBackspace, kBackspace}},
        {"backspaces then typing",
         list,
         40,
         {kBackspace, kBackspace, {Qt::Key_unknown, None, "5"}}},
        {"backspaces, a move, backspaces",
         list,
         30,
         {kBackspace, {Qt::Key_Left, None}, kBackspace, {Qt::Key_End, None}, kBackspace}},
        {"typing after moving away and back",
         list,
         40,
         {{Qt::Key_unknown, None, " 1"},
          {Qt::Key_Left, None},
          {Qt::Key_Right, None},
          {Qt::Key_unknown, None, "7"}}},
        {"typing after a replaced selection joins it",
         list,
         9,
         {{Qt::Key_End, Shift}, {Qt::Key_unknown, None, "8"}, {Qt::Key_unknown, None, "9"}}},
        {"backspace over a selection, then backspaces",
         list,
         20,
         {{Qt::Key_Left, Shift}, {Qt::Key_Left, Shift}, kBackspace, kBackspace, kBackspace}},
        {"ctrl+backspace, then backspace", list, 12, {{Qt::Key_Backspace, Ctrl}, kBackspace}},
        {"paste, then typing", list, 40, {{Qt::Key_V, Ctrl}, {Qt::Key_unknown, None, "7"}}},
        {"typing, then paste", list, 40, {{Qt::Key_unknown, None, " 1"}, {Qt::Key_V, Ctrl}}},
        {"typing after undo and redo",
         list,
         40,
         {{Qt::Key_unknown, None, " 1"},
          kUndo,
          {Qt::Key_Z, Ctrl | Shift},
          {Qt::Key_unknown, None, "2"}}},
        {"undo a run of backspaces in two parts",
         list,
         20,
         {kBackspace, kBackspace, {Qt::Key_unknown, None, "x"}, kBackspace, kBackspace}},

        // Word keys over punctuation and paragraphs.
        {"ctrl+right through words and paragraphs",
         words,
         0,
         {{Qt::Key_Right, Ctrl},
          {Qt::Key_Right, Ctrl},
          {Qt::Key_Right, Ctrl},
          {Qt::Key_Right, Ctrl},
          {Qt::Key_Right, Ctrl},
          {Qt::Key_Right, Ctrl},
          {Qt::Key_Right, Ctrl},
          {Qt::Key_unknown, None, "x"}}},
        {"ctrl+right to the end",
         words,
         12,
         {{Qt::Key_Right, Ctrl},
          {Qt::Key_Right, Ctrl},
          {Qt::Key_Right, Ctrl},
          {Qt::Key_Right, Ctrl},
          {Qt::Key_Right, Ctrl},
          {Qt::Key_Right, Ctrl},
          {Qt::Key_Right, Ctrl},
          {Qt::Key_Right, Ctrl},
          {Qt::Key_unknown, None, "x"}}},
        {"ctrl+left through words and paragraphs",
         words,
         30,
         {{Qt::Key_Left, Ctrl},
          {Qt::Key_Left, Ctrl},
          {Qt::Key_Left, Ctrl},
          {Qt::Key_Left, Ctrl},
          {Qt::Key_Left, Ctrl},
          {Qt::Key_Left, Ctrl},
          {Qt::Key_Left, Ctrl},
          {Qt::Key_Left, Ctrl},
          {Qt::Key_Left, Ctrl},
          {Qt::Key_Left, Ctrl},
          {Qt::Key_unknown, None, "x"}}},
        {"ctrl+shift+right selects words",
         words,
         2,
         {{Qt::Key_Right, Ctrl | Shift},
          {Qt::Key_Right, Ctrl | Shift},
          {Qt::Key_Right, Ctrl | Shift},
          kDelete}},
        {"ctrl+backspace over punctuation",
         words,
         18,
         {{Qt::Key_Backspace, Ctrl}, {Qt::Key_Backspace, Ctrl}, {Qt::Key_Backspace, Ctrl}}},
        {"ctrl+delete over punctuation",
         words,
         5,
         {{Qt::Key_Delete, Ctrl}, {Qt::Key_Delete, Ctrl}, {Qt::Key_Delete, Ctrl}}},
    };
    // One pair serves every case; each begins by setting its own text and caret.
    Pair p;
    for (const EditCase& c : cases) {
        // Stops at once if a case's caret lies beyond its text.
        ASSERT_LE(c.caret, c.text.size()) << c.name;
        p.setText(c.text, c.caret);
        for (const Step& s : c.steps)
            RunStep(p, s);
        // After the steps, text, caret, selection and view must agree.
        EXPECT_EQ(p.boxState(), p.referenceState()) << c.name;
        // Up to 19 undos, each checked; the loop stops when either side has nothing left to undo,
        // and the availability check before each undo catches a side that runs out first, so any
        // difference in how steps are grouped fails.
        for (int undo = 1; undo < 20; ++undo) {
            // The reference keeps its undo state in its document.
            const bool more = p.reference->document()->isUndoAvailable();
            EXPECT_EQ(p.box->isUndoAvailable(), more) << c.name << ", undo " << undo;
            if (!more || !p.box->isUndoAvailable()) break;
            RunStep(p, kUndo);
            EXPECT_EQ(p.boxState(), p.referenceState()) << c.name << ", undo " << undo;
        }
    }
}

TEST(TextBox, MouseSelectsAsThePlainTextEditDoes) {
    Pair p;
    const QString list = QStringLiteral("5 12 7 31 0 22 36 4 19 8 11 3 27 14 9 33 25 6");
    struct Click {
        const char* name;
        QPoint press, release;  // in the viewport
        bool doubleClick;
    };
    const Click clicks[] = {
        {"a click in the first row", {30, 10}, {30, 10}, false},
        {"a click in the second row", {50, 25}, {50, 25}, false},
        {"a click past a row's end", {200, 10}, {200, 10}, false},
        {"a drag over two rows", {20, 10}, {60, 25}, false},
        {"a drag backwards", {60, 25}, {10, 10}, false},
        {"a double click on a number", {26, 10}, {26, 10}, true},
    };
    // Each click starts from the same list with the caret at 0.
    for (const Click& c : clicks) {
        p.setText(list, 0);
        // The reference first, then the box, each getting the same events.
        for (QAbstractScrollArea* w : {static_cast<QAbstractScrollArea*>(p.reference),
                                       static_cast<QAbstractScrollArea*>(p.box)}) {
            QWidget* v = w->viewport();
            if (c.doubleClick) {
                QTest::mouseDClick(v, Qt::LeftButton, Qt::NoModifier, c.press);
            } else {
                QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, c.press);
                // QTest's move is followed by a move event carrying the held left button, so each
                // widget sees a drag toward the release point.
                QTest::mouseMove(v, c.release);
                QMouseEvent move(QEvent::MouseMove, c.release, v->mapToGlobal(c.release),
                                 Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(v, &move);
                QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, c.release);
            }
        }
        // The caret and both selection ends must match the reference's cursor.
        const QTextCursor ref = p.reference->textCursor();
        EXPECT_EQ(p.box->cursorPosition(), ref.position()) << c.name;
        EXPECT_EQ(p.box->selectionStart(), ref.selectionStart()) << c.name;
        EXPECT_EQ(p.box->selectionEnd(), ref.selectionEnd()) << c.name;
    }
}

TEST(TextBox, PasteOfALongListAsThePlainTextEditDoes) {
    Pair p;
    QString pasted;
    // 3000 numbers, each (i * 7) mod 37, followed by a space, except every 50th, which ends in CR
    // LF: i 0 gives "0 ", i 6 gives "5 ", i 49 gives 10 and a line break, 60 breaks in all.
    for (int i = 0; i < 3000; ++i)
        pasted += QString::number((i * 7) % 37) +
                  (i % 50 == 49 ? QStringLiteral("\r\n") : QStringLiteral(" "));
    QGuiApplication::clipboard()->setText(pasted);
    // The paste lands at offset 2, between "5 " and 12.
    p.setText(QStringLiteral("5 12 7"), 2);
    p.both([](QWidget* w) { QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); });
    EXPECT_EQ(p.box->toPlainText(), p.reference->toPlainText());
    EXPECT_EQ(p.box->cursorPosition(), p.reference->textCursor().position());
    // The rows after the paste must match as well.
    EXPECT_EQ(p.box->model().rowStarts(), p.referenceRows());
    // One undo must take back the whole paste in both widgets.
    p.both([](QWidget* w) { QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); });
    EXPECT_EQ(p.box->toPlainText(), QStringLiteral("5 12 7"));
    EXPECT_EQ(p.reference->toPlainText(), QStringLiteral("5 12 7"));
}

// Wrap points of number lists (and of a word wider than the box) at several widths.
TEST(TextBox, WrapsWhereThePlainTextEditWraps) {
    // Each number is (i * 13) mod 37, with two spaces after every ninth counted from i 0: i 0
    // gives "0  ", i 1 gives "13 ", i 9 gives "6  ".
    QString numbers;
    for (int i = 0; i < 200; ++i)
        numbers += QString::number((i * 13) % 37) +
                   (i % 9 == 0 ? QStringLiteral("  ") : QStringLiteral(" "));
    QString tabbed;  // a list copied from a spreadsheet's row: numbers between tabs
    // Tabs between the numbers and a line feed after every twentieth: three lines, the last ending
    // in a line break.
    for (int i = 0; i < 60; ++i)
        tabbed += QString::number((i * 13) % 37) + (i % 20 == 19 ? u'\n' : u'\t');
    // Besides the lists: a 40-digit word, an empty paragraph with a trailing line break, mixed
    // tabs and spaces, and leading and trailing tab runs.
    const QString texts[] = {
        numbers,
        QStringLiteral("1234567890123456789012345678901234567890 5 6"),
        QStringLiteral("5 12\n\n7 31 0 22\n"),
        tabbed,
        QStringLiteral("12 \t34\t\t5  \t6 7\t \t8 9 10 11\t12345678901234 \t1"),
        QStringLiteral("\t\t\t1\t2\t\t"),
    };
    for (int width : {60, 97, 150, 220, 331}) {
        // Sized width by 120, the same argument order as Pair(220, height) in the scroll test.
        Pair p(width, 120);
        for (const QString& text : texts) {
            p.setText(text, 0);
            // The box model's row starts must equal the reference's rows for every text at every
            // width.
            EXPECT_EQ(p.box->model().rowStarts(), p.referenceRows()) << "width " << width;
        }
    }
}

// The scroll range, and the rows in view after the caret goes to the end (as the Enter cycle
// scrolls the box to its end).
TEST(TextBox, ScrollsAsThePlainTextEditScrolls) {
    // 400 numbers, each (i * 11) mod 37, each followed by a space.
    QString numbers;
    for (int i = 0; i < 400; ++i)
        numbers += QString::number((i * 11) % 37) + u' ';
    for (int height : {60, 82, 150}) {
        Pair p(220, height);
        p.setText(numbers, 0);
        // Ctrl+End takes both carets to the end before the range and position are read.
        p.both([](QWidget* w) { QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier); });
        QScrollBar* ref = p.reference->verticalScrollBar();
        QScrollBar* box = p.box->verticalScrollBar();
        EXPECT_EQ(box->maximum(), ref->maximum()) << height;
        EXPECT_EQ(box->pageStep(), ref->pageStep()) << height;
        EXPECT_EQ(box->value(), ref->value()) << height;
        // Typing at the end afterwards must leave range and position equal too.
        p.both([](QWidget* w) { QTest::keyClicks(w, QStringLiteral(" 17")); });
        EXPECT_EQ(box->maximum(), ref->maximum()) << height;
        EXPECT_EQ(box->value(), ref->value()) << height;
    }
}

}  // namespace

namespace {

// Short lists look as in Qt's plain text edit, pixel for pixel: frame, margins, glyphs,
// wrap and scroll bar, also with a selection (the caret is left out: it blinks).
TEST(TextBox, LooksLikeThePlainTextEdit) {
    struct Case {
        const char* name;
        const char* text;
        int selectFrom, selectTo;
    };
    const Case cases[] = {
        {"empty", "", 0, 0},
        {"a short list", "5 12 7 31 0", 0, 0},
        {"a list that wraps and scrolls",
         "5 12 7 31 0 22 36 4 19 8 11 3 27 14 9 33 25 6 17 2 30 1 35 16 28 13 10 34 21 29", 0, 0},
        {"a selection over a wrap", "5 12 7 31 0 22 36 4 19 8 11 3 27 14 9 33", 8, 40},
        {"paragraphs", "5 12\n\n7 31", 2, 6},
        {"numbers between tabs", "5\t12\t7\t31\t0\t22\t36\t4\t19\t8\t11", 3, 12},
    };
    Pair p;
    for (const Case& c : cases) {
        // The case's selectFrom is set as the caret, then both widgets extend the selection to
        // selectTo, keeping the anchor.
        p.setText(QString::fromLatin1(c.text), c.selectFrom);
        QTextCursor cursor = p.reference->textCursor();
        cursor.setPosition(c.selectTo, QTextCursor::KeepAnchor);
        p.reference->setTextCursor(cursor);
        p.box->setCursorPosition(c.selectTo, true);
        p.window.setFocus();  // no caret in either
        // Lets the repaints happen before the grabs.
        QApplication::processEvents();
        const QImage want = p.reference->grab().toImage();
        const QImage got = p.box->grab().toImage();
        // Sizes are checked first, since the pixel loop reads both images at the same coordinates.
        ASSERT_EQ(got.size(), want.size()) << c.name;
        int differing = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                differing += got.pixel(x, y) != want.pixel(x, y);
        EXPECT_EQ(differing, 0) << c.name;
    }
}

}  // namespace

namespace {

// Screen readers read the text, the caret and the selection through the accessible text
// interface, piece by piece, and may edit through it.
TEST(TextBox, ReachesScreenReadersAsATextBox) {
    Pair p;
    // The caret at 3 lies inside 12, which spans offsets 2 and 3.
    p.setText(QStringLiteral("5 12 7 31 0 22 36 4 19 8 11 3 27 14 9 33"), 3);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(p.box);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_TRUE(a->state().editable);
    EXPECT_TRUE(a->state().multiLine);
    QAccessibleTextInterface* t = a->textInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->characterCount(), p.box->length());
    EXPECT_EQ(t->text(2, 4), QStringLiteral("12"));
    EXPECT_EQ(t->cursorPosition(), 3);
    EXPECT_EQ(t->selectionCount(), 0);

    // Selection 0 from 5 to 9 covers "7 31".
    t->setSelection(0, 5, 9);
    int from = -1, to = -1;
    t->selection(0, &from, &to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(5, 9));
    EXPECT_EQ(p.box->selectionStart(), 5);
    EXPECT_EQ(p.box->selectionEnd(), 9);

    // Every character's rectangle leads back to it, in the first and the wrapped row.
    for (int offset : {0, 3, 20, 35}) {
        const QRect r = t->characterRect(offset);
        ASSERT_FALSE(r.isNull()) << offset;
        // A point a quarter width left of the centre lies in the character's left half, so it must
        // map back to that character and not to the next one.
        EXPECT_EQ(t->offsetAtPoint(r.center() - QPoint(r.width() / 4, 0)), offset) << offset;
    }

    // Replaces offsets 0 to 1, the 5, with 17.
    a->editableTextInterface()->replaceText(0, 1, QStringLiteral("17"));
    EXPECT_TRUE(p.box->toPlainText().startsWith(QStringLiteral("17 12")));
    // An edit made through the interface must leave an undo step.
    EXPECT_TRUE(p.box->isUndoAvailable());
}

}  // namespace

namespace {

// The caret, just after the box takes the focus (its blink starts shown), stands where the
// plain text edit's does and looks the same: at a row's start, in a row, at a wrap and at
// the end.
TEST(TextBox, TheCaretLooksLikeThePlainTextEdits) {
    Pair p;
    const QString list = QStringLiteral("5 12 7 31 0 22 36 4 19 8 11 3 27 14 9 33");
    // Carets 0, 3, 29, 30 and 40, the list's end.
    for (int caret : {0, 3, 29, 30, static_cast<int>(list.size())}) {
        p.setText(list, caret);
        // The window takes focus; the reference's image without focus is kept to check below that
        // focus adds a caret.
        p.window.setFocus();
        QApplication::processEvents();
        const QImage unfocused = p.reference->grab().toImage();
        QImage images[2];
        int i = 0;
        for (QWidget* w : {static_cast<QWidget*>(p.reference), static_cast<QWidget*>(p.box)}) {
            // For each widget: window active, widget focused, events run, and the grab taken at
            // once while the blink starts shown; focus then returns to the window before the next
            // widget.
            p.window.activateWindow();
            w->setFocus();
            QApplication::processEvents();
            ASSERT_TRUE(w->hasFocus());
            images[i++] = w->grab().toImage();
            p.window.setFocus();
        }
        ASSERT_EQ(images[1].size(), images[0].size());
        int differing = 0;
        for (int y = 0; y < images[0].height(); ++y)
            for (int x = 0; x < images[0].width(); ++x)
                differing += images[1].pixel(x, y) != images[0].pixel(x, y);
        EXPECT_EQ(differing, 0) << "caret at " << caret;
        // Without this check, two images with no caret would match and prove nothing.
        EXPECT_NE(images[0], unfocused) << "the reference shows a caret at " << caret;
    }
}

}  // namespace

namespace {

// The right-click menu holds the plain text edit's entries, in its words (in the language
// of Qt's translation that the test program installs, as the program does) and with the
// same ones enabled, before and after an edit with a selection.
TEST(TextBox, TheContextMenuIsThePlainTextEdits) {
    Pair p;
    // Builds the menu through whichever type the widget is, lists separators as -- and disabled
    // entries with (off) after their text, and deletes the menu on return.
    const auto entries = [](QAbstractScrollArea* w) {
        std::unique_ptr<QMenu> menu(
            qobject_cast<QPlainTextEdit*>(w)
                ? qobject_cast<QPlainTextEdit*>(w)->createStandardContextMenu()
                : static_cast<TextBox*>(w)->createStandardContextMenu());
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("--")
                                     : a->text() + (a->isEnabled() ? "" : " (off)"));
        return out;
    };
    // Clipboard text, so paste is enabled.
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    p.setText(QStringLiteral("5 12 7"), 0);
    EXPECT_EQ(entries(p.box), entries(p.reference));
    // Types "3 " at the start, then selects one character with shift+right.
    p.both([](QWidget* w) {
        QTest::keyClicks(w, QStringLiteral("3 "));
        QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier);
    });
    const QStringList afterEdit = entries(p.box);
    EXPECT_EQ(afterEdit, entries(p.reference));
    // Everything but redo is on: the edit can be undone, the selection cut, copied and
    // deleted, the clipboard pasted.
    EXPECT_EQ(afterEdit.filter(QStringLiteral("(off)")).size(), 1)
        << afterEdit.join(u'|').toStdString();
}

}  // namespace

namespace {

// Input methods: composing (nothing enters the text until committed), committing, and a
// commit that replaces characters before the caret, as the plain text edit takes them; the
// caret's rectangle the input method asks for is the same.
TEST(TextBox, InputMethodsEditAsInThePlainTextEdit) {
    Pair p;
    // Sends one input method event with the given preedit and commit to both widgets, with from
    // and length counted from the caret, then checks their texts and carets.
    const auto send = [&](const QString& preedit, const QString& commit, int from = 0,
                          int length = 0) {
        p.both([&](QWidget* w) {
            QInputMethodEvent e(preedit, {});
            e.setCommitString(commit, from, length);
            QApplication::sendEvent(w, &e);
        });
        EXPECT_EQ(p.box->toPlainText(), p.reference->toPlainText());
        EXPECT_EQ(p.box->cursorPosition(), p.reference->textCursor().position());
    };
    p.setText(QStringLiteral("5 12 7"), 6);
    // A preedit alone leaves the text as it was.
    send(QStringLiteral(" 1"), QString());
    EXPECT_EQ(p.box->toPlainText(), QStringLiteral("5 12 7"));
    // Commits " 17" at offset 6, the end; the empty preedit ends the composing.
    send(QString(), QStringLiteral(" 17"));
    EXPECT_EQ(p.box->toPlainText(), QStringLiteral("5 12 7 17"));
    // from -2 and length 2 replace the two characters before the caret, 17, with 9.
    send(QString(), QStringLiteral("9"), -2, 2);
    EXPECT_EQ(p.box->toPlainText(), QStringLiteral("5 12 7 9"));
    // The cursor rectangle an input method asks for must match too.
    EXPECT_EQ(static_cast<QWidget*>(p.box)->inputMethodQuery(Qt::ImCursorRectangle).toRect(),
              static_cast<QWidget*>(p.reference)->inputMethodQuery(Qt::ImCursorRectangle).toRect());
}

}  // namespace
