// What a screen reader gets from the text box, against what it gets from Qt's plain text edit:
// the text at, before and after offsets by character, word, sentence, visual row and
// paragraph, and the events that typing, selecting, clicking and editing send.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>
#include <map>
#include <vector>

// Screen readers switch accessibility on through the platform; so does this test.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "tests/platform/widgets/TextBoxPair.h"

namespace {

using textbox_test::Numbers;
using textbox_test::Pair;

// Null when the widget has no accessible interface or that interface has no text part; the row
// test asserts both are non-null before reading from them.
QAccessibleTextInterface* TextOf(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->textInterface() : nullptr;
}

// One answer of a text interface, written out for comparison.
QString Answer(QAccessibleTextInterface* t, int kind, int offset,
               QAccessible::TextBoundaryType type) {
    // Both bounds start at -2, so the written answer shows whether a call set them, and the two
    // interfaces must agree on that too.
    int start = -2, end = -2;
    QString text;
    // Kind 0 asks for the text before the offset, 1 for the text at it and 2 for the text after
    // it; any other kind leaves the text empty and both bounds at -2.
    if (kind == 0) text = t->textBeforeOffset(offset, type, &start, &end);
    if (kind == 1) text = t->textAtOffset(offset, type, &start, &end);
    if (kind == 2) text = t->textAfterOffset(offset, type, &start, &end);
    // An answer from 2 to 4 with the text 12 is written 2..4 "12", so bounds and text are compared
    // as one string and both show in a failure.
    return QStringLiteral("%1..%2 \"%3\"").arg(start).arg(end).arg(text);
}

// The plain text edit warns of every offset out of the text it is asked about; the box
// answers those quietly. The warnings are left out of the test's output.
QtMessageHandler gMessages = nullptr;

// Only warnings whose text begins with QTextCursor::setPosition are dropped; every other message
// goes on to the handler saved in gMessages, and is lost when none was saved.
void QuietAboutOffsets(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QStringLiteral("QTextCursor::setPosition"))) return;
    if (gMessages) gMessages(type, context, text);
}

TEST(TextBoxAccessible, ReadsByRowAndWordAsThePlainTextEdit) {
    // The previous handler is kept so the restore after the loop can put it back; the quiet
    // handler covers only the comparisons.
    gMessages = qInstallMessageHandler(QuietAboutOffsets);
    // The second text has a comma, brackets, a dash, an empty paragraph, sentence ends with a
    // double space after one, and a trailing space, to test word and sentence bounds at their
    // edges.
    const QString texts[] = {
        Numbers(120),  // one paragraph of many rows
        QStringLiteral("5 12, 7 (31) 0-22 36\n\n4 19. Next 8 11!  3 27 14 9 33 25 6 17 2 30 1 35 "
                       "16 28 13 10 34\n21 29 "),
    };
    // NoBoundary is included, so the answers covering the whole text must agree as well.
    const QAccessible::TextBoundaryType types[] = {
        QAccessible::CharBoundary, QAccessible::WordBoundary,      QAccessible::SentenceBoundary,
        QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary,
    };
    Pair p;
    for (const QString& text : texts) {
        p.setText(text, 7);
        QAccessibleTextInterface* ref = TextOf(p.reference);
        QAccessibleTextInterface* box = TextOf(p.box);
        ASSERT_TRUE(ref && box);
        // The counts must match before any offset is tried, because the offsets below are taken
        // from the text's length.
        ASSERT_EQ(box->characterCount(), ref->characterCount());
        // -1 and length + 5 lie outside the text, and 0, 1 and the length are its edges; every
        // third offset from 2 is added, so a 10-character text is also asked at 2, 5 and 8.
        std::vector<int> offsets{-1, 0, 1, static_cast<int>(text.size()),
                                 static_cast<int>(text.size()) + 5};
        for (int o = 2; o < text.size(); o += 3)
            offsets.push_back(o);
        // Each type, offset and kind is asked of both interfaces: for the 10-character example, 6
        // types, 8 offsets and 3 kinds make 144 comparisons.
        for (const QAccessible::TextBoundaryType type : types)
            for (const int offset : offsets)
                for (int kind = 0; kind < 3; ++kind)
                    EXPECT_EQ(Answer(box, kind, offset, type), Answer(ref, kind, offset, type))
                        << "boundary " << type << ", offset " << offset << ", kind " << kind;
    }
    // Restored here, so warnings from the row check below reach the saved handler again.
    qInstallMessageHandler(gMessages);
    // A row is what one line shows, not the whole list.
    p.setText(Numbers(1000), 0);
    int start = 0, end = 0;
    TextOf(p.box)->textAtOffset(2000, QAccessible::LineBoundary, &start, &end);
    // Both bounds are strict: a row of exactly 20 or 60 characters fails.
    EXPECT_LT(end - start, 60);
    EXPECT_GT(end - start, 20);
}

// The events a screen reader hears, in order, from one box (repeats of the same event in a
// row are one: the plain text edit sends some of them twice).
class Events {
public:
    // self_ is set before the handler goes in, so Record finds the object from the first event;
    // switching platform accessibility on, as a screen reader does, comes last.
    Events() {
        self_ = this;
        previous_ = QAccessible::installUpdateHandler(&Events::Record);
        Platform()->setActive(true);
    }
    // Teardown runs in reverse: accessibility off, the saved handler back, then self_ cleared so a
    // later call to Record stores nothing. self_ is one static pointer, so only one Events may
    // exist at a time.
    ~Events() {
        Platform()->setActive(false);
        QAccessible::installUpdateHandler(previous_);
        self_ = nullptr;
    }
    // Returns the lines recorded for one widget and empties them, so each action's comparison sees
    // only its own events; a widget with none gets an empty list, and an entry is made for it.
    QStringList take(QWidget* w) {
        QStringList out = seen_[w];
        seen_[w].clear();
        return out;
    }

private:
    static QPlatformAccessibility* Platform() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
    // Builds one line per caret, selection, insert, remove or update event and returns early for
    // every other type; events are not passed on to the handler saved in previous_.
    static void Record(QAccessibleEvent* e) {
        if (!self_) return;
        QString line;
        switch (e->type()) {
            case QAccessible::TextCaretMoved:
                // A caret event at offset 12 becomes caret 12.
                line = QStringLiteral("caret %1")
                           .arg(static_cast<QAccessibleTextCursorEvent*>(e)->cursorPosition());
                break;
            case QAccessible::TextSelectionChanged: {
                auto* s = static_cast<QAccessibleTextSelectionEvent*>(e);
                line = QStringLiteral("selection %1..%2")
                           .arg(s->selectionStart())
                           .arg(s->selectionEnd());
                break;
            }
            case QAccessible::TextInserted: {
                auto* t = static_cast<QAccessibleTextInsertEvent*>(e);
                line = QStringLiteral("inserted at %1 \"%2\"")
                           .arg(t->changePosition())
                           .arg(t->textInserted().replace(QChar::ParagraphSeparator, u'\n'));
                break;
            }
            case QAccessible::TextRemoved: {
                // The plain text edit sends spaces for the removed text: its length counts.
                auto* t = static_cast<QAccessibleTextRemoveEvent*>(e);
                // Removing one character at offset 10 is written removed at 10, 1 characters.
                line = QStringLiteral("removed at %1, %2 characters")
                           .arg(t->changePosition())
                           .arg(t->textRemoved().size());
                break;
            }
            case QAccessible::TextUpdated: {
                auto* t = static_cast<QAccessibleTextUpdateEvent*>(e);
                // An update at 0 that removes 40 characters and inserts 9 is written replaced at
                // 0, 40 characters by "9".
                line = QStringLiteral("replaced at %1, %2 characters by \"%3\"")
                           .arg(t->changePosition())
                           .arg(t->textRemoved().size())
                           .arg(t->textInserted().replace(QChar::ParagraphSeparator, u'\n'));
                break;
            }
            default:
                return;
        }
        // Lines are kept per widget, keyed by the event's object cast to QWidget; events from
        // objects that are not widgets all land under a null key.
        QStringList& list = self_->seen_[qobject_cast<QWidget*>(e->object())];
        // Only a repeat of the line just before is dropped: caret 5, caret 5, caret 6 is kept as
        // caret 5, caret 6, while caret 5, caret 6, caret 5 stays three lines.
        if (list.isEmpty() || list.back() != line) list << line;
    }

    static inline Events* self_ = nullptr;
    // The handler installed before this one; the destructor puts it back.
    QAccessible::UpdateHandler previous_ = nullptr;
    std::map<QWidget*, QStringList> seen_;
};

TEST(TextBoxAccessible, TellsOfTypingAndSelectingAsThePlainTextEdit) {
    Pair p;
    // The clipboard holds 25 for the paste action.
    QGuiApplication::clipboard()->setText(QStringLiteral("25"));
    struct Action {
        const char* name;
        std::function<void(Pair&)> run;
    };
    // Builds an action that clicks the listed keys, in order, on each widget of the pair.
    const auto keys = [](std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> list) {
        return [list](Pair& p) {
            p.both([&](QWidget* w) {
                for (const auto& [key, modifiers] : list)
                    QTest::keyClick(w, key, modifiers);
            });
        };
    };
    // The actions run in order on one pair, each starting where the previous one left the text,
    // caret and selection: undo takes back select-all-then-type, and the last typing replaces what
    // the double click chose.
    const Action actions[] = {
        {"typing", [](Pair& p) { p.both([](QWidget* w) { QTest::keyClicks(w, " 17"); }); }},
        {"backspace", keys({{Qt::Key_Backspace, Qt::NoModifier}})},
        {"delete at the start",
         keys({{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Delete, Qt::NoModifier}})},
        {"moving", keys({{Qt::Key_Right, Qt::NoModifier},
                         {Qt::Key_Down, Qt::NoModifier},
                         {Qt::Key_End, Qt::NoModifier}})},
        {"selecting", keys({{Qt::Key_Left, Qt::ShiftModifier},
                            {Qt::Key_Left, Qt::ShiftModifier},
                            {Qt::Key_Right, Qt::ShiftModifier}})},
        {"collapsing", keys({{Qt::Key_Right, Qt::NoModifier}})},
        {"select all, then type",
         [](Pair& p) {
             p.both([](QWidget* w) {
                 QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClicks(w, "9");
             });
         }},
        {"undo", keys({{Qt::Key_Z, Qt::ControlModifier}})},
        {"paste", keys({{Qt::Key_V, Qt::ControlModifier}})},
        {"a click",
         [](Pair& p) {
             // y 12 and 29 are the middles of the first two rows, given the 17-pixel rows below a
             // 4-pixel margin that the mouse test uses.
             p.click({40, 12});
         }},
        {"a drag",
         [](Pair& p) {
             p.mouse(QEvent::MouseButtonPress, {20, 12});
             p.mouse(QEvent::MouseMove, {60, 12});
             p.mouse(QEvent::MouseMove, {90, 29});
             p.mouse(QEvent::MouseButtonRelease, {90, 29});
         }},
        {"a double click",
         [](Pair& p) {
             p.doublePress({40, 12});
             p.mouse(QEvent::MouseButtonRelease, {40, 12});
         }},
        {"typing over the selection",
         [](Pair& p) { p.both([](QWidget* w) { QTest::keyClicks(w, "4"); }); }},
    };
    // The list is 40 characters long, so the caret starts at its end.
    p.setText(QStringLiteral("5 12 7 31 0 22 36 4 19 8 11 3 27 14 9 33"), 40);
    // Made after the text is set, so setting it records nothing.
    Events events;
    for (const Action& a : actions) {
        a.run(p);
        // The reference's lines are taken first and the box's must equal them; requiring a
        // non-empty reference list means each action must be heard, so two silent widgets cannot
        // pass.
        const QStringList want = events.take(p.reference);
        EXPECT_EQ(events.take(p.box), want) << a.name;
        EXPECT_FALSE(want.isEmpty()) << a.name;
    }
}

}  // namespace
