// The text box's mouse against Qt's plain text edit: triple clicks, drags after a double or
// triple click, shift clicks, clicks on the selection, the scrolling on a timer past the
// edge, and text dropped from outside. The same events go to both viewports; the text,
// caret, anchor and view must agree after each.
#include <gtest/gtest.h>

#include <QCursor>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <functional>
#include <vector>

#include "tests/platform/widgets/TextBoxPair.h"

namespace {

using textbox_test::BoxState;
using textbox_test::Numbers;
using textbox_test::Pair;

// Short names for the three mouse event types the gestures send.
constexpr auto Press = QEvent::MouseButtonPress;
constexpr auto Move = QEvent::MouseMove;
constexpr auto Release = QEvent::MouseButtonRelease;

// A named gesture: the text it starts from and the events it sends to the pair.
struct Gesture {
    const char* name;
    QString text;
    std::function<void(Pair&)> run;
};

// Rows are 17 pixels high below a 4-pixel margin: the middle of row r is at 12 + 17 r.
int Row(int r) {
    // Row(0) is 12, Row(1) 29, Row(2) 46, Row(3) 63 and Row(4) 80.
    return 12 + 17 * r;
}

TEST(TextBoxMouse, GesturesSelectAsInThePlainTextEdit) {
    // list is one paragraph; paragraphs has five, the third empty; words mixes commas, a
    // semicolon, brackets and a dash with a line break.
    const QString list = QStringLiteral("5 12 7 31 0 22 36 4 19 8 11 3 27 14 9 33 25 6");
    const QString paragraphs = QStringLiteral("5 12 7\n31 0 22 36 4 19 8 11 3\n\n27 14\n9 33 25 6");
    const QString words = QStringLiteral("5, 12;7 (31) 0-22 36\n4 19 8");
    const Gesture gestures[] = {
        {"triple click in a one-paragraph list", list,
         [](Pair& p) {
             // A triple click is a double press, its release, and a third click at the same point.
             p.doublePress({40, Row(0)});
             p.mouse(Release, {40, Row(0)});
             p.click({40, Row(0)});
         }},
        {"triple click in the second paragraph", paragraphs,
         [](Pair& p) {
             p.doublePress({30, Row(1)});
             p.mouse(Release, {30, Row(1)});
             // The third click lands 2 pixels from the first two, against 50 in the case whose
             // third click is named a plain click.
             p.click({32, Row(1)});
         }},
        {"triple click on the last paragraph", paragraphs,
         [](Pair& p) {
             p.doublePress({20, Row(4)});
             p.mouse(Release, {20, Row(4)});
             p.click({20, Row(4)});
         }},
        {"a third click too far is a click", paragraphs,
         [](Pair& p) {
             p.doublePress({30, Row(1)});
             p.mouse(Release, {30, Row(1)});
             // 50 pixels from the double click, far enough that this case calls the third press a
             // plain click.
             p.click({80, Row(1)});
         }},
        {"triple click, then a drag down by paragraphs", paragraphs,
         [](Pair& p) {
             p.doublePress({30, Row(0)});
             p.mouse(Release, {30, Row(0)});
             // The third press gets no release yet, so the moves after it drag from the triple
             // click.
             p.mouse(Press, {30, Row(0)});
             p.mouse(Move, {40, Row(2)});
             p.mouse(Move, {10, Row(3)});
             p.mouse(Release, {10, Row(3)});
         }},
        {"triple click, then a drag up by paragraphs", paragraphs,
         [](Pair& p) {
             p.doublePress({30, Row(3)});
             p.mouse(Release, {30, Row(3)});
             p.mouse(Press, {30, Row(3)});
             p.mouse(Move, {40, Row(1)});
             p.mouse(Move, {10, Row(0)});
             p.mouse(Release, {10, Row(0)});
         }},
        {"triple click, then a shift click", paragraphs,
         [](Pair& p) {
             p.doublePress({30, Row(1)});
             p.mouse(Release, {30, Row(1)});
             p.click({30, Row(1)});
             // With shift held, this click extends from the triple-click selection.
             p.click({20, Row(4)}, Qt::ShiftModifier);
         }},
        {"double click, then a shift click to the right", list,
         [](Pair& p) {
             p.doublePress({40, Row(0)});
             p.mouse(Release, {40, Row(0)});
             p.click({75, Row(1)}, Qt::ShiftModifier);
         }},
        {"double click, then a shift click to the left", list,
         [](Pair& p) {
             p.doublePress({120, Row(1)});
             p.mouse(Release, {120, Row(1)});
             p.click({23, Row(0)}, Qt::ShiftModifier);
         }},
        {"a shift click after a click", list,
         [](Pair& p) {
             p.click({40, Row(0)});
             p.click({75, Row(1)}, Qt::ShiftModifier);
         }},
        {"ctrl+shift click is a click", list,
         [](Pair& p) {
             p.click({40, Row(0)});
             // Control is added to shift; by this case's name the result must be that of a plain
             // click.
             p.click({75, Row(1)}, Qt::ShiftModifier | Qt::ControlModifier);
         }},
        {"a click on the selection puts the caret", list,
         [](Pair& p) {
             p.doublePress({40, Row(0)});
             p.mouse(Release, {40, Row(0)});
             // A click at x 80 clears the double-click selection, a drag then makes a new one, and
             // the last click lands inside it.
             p.click({80, Row(0)});
             p.mouse(Press, {20, Row(0)});
             p.mouse(Move, {70, Row(1)});
             p.mouse(Release, {70, Row(1)});
             p.click({40, Row(0)});
         }},
        {"a drag from the selection (no drop)", list,
         [](Pair& p) {
             p.mouse(Press, {20, Row(0)});
             p.mouse(Move, {90, Row(0)});
             p.mouse(Release, {90, Row(0)});
             // The press at x 50 falls inside the selection just dragged from 20 to 90; no drop
             // event follows the release.
             p.mouse(Press, {50, Row(0)});
             p.mouse(Move, {50, Row(2)});
             p.mouse(Release, {50, Row(2)});
         }},
        {"double click on a space", list,
         [](Pair& p) {
             p.doublePress({17, Row(0)});
             p.mouse(Release, {17, Row(0)});
         }},
        {"double click on punctuation", words,
         [](Pair& p) {
             p.doublePress({11, Row(0)});
             p.mouse(Release, {11, Row(0)});
         }},
        {"double click in brackets", words,
         [](Pair& p) {
             p.doublePress({72, Row(0)});
             p.mouse(Release, {72, Row(0)});
         }},
        {"double click on an empty row", paragraphs,
         [](Pair& p) {
             p.doublePress({30, Row(2)});
             p.mouse(Release, {30, Row(2)});
         }},
        {"double click past the text's end", QStringLiteral("5 12 7 "),
         [](Pair& p) {
             p.doublePress({150, Row(0)});
             p.mouse(Release, {150, Row(0)});
         }},
        {"double click past a row's end", list,
         [](Pair& p) {
             p.doublePress({205, Row(0)});
             p.mouse(Release, {205, Row(0)});
         }},
        {"a click in the top margin", list,
         [](Pair& p) {
             // y 2 lies in the 4-pixel margin above the first row.
             p.click({60, 2});
         }},
        {"a click below the text", paragraphs,
         [](Pair& p) {
             p.click({60, 80});
         }},
        {"a drag out of the view above", list,
         [](Pair& p) {
             p.mouse(Press, {60, Row(1)});
             // y -30 is above the viewport, so the drag ends outside it.
             p.mouse(Move, {60, -30});
             p.mouse(Release, {60, -30});
         }},
    };
    for (const Gesture& g : gestures) {
        // A new pair for each gesture, caret at 0, so no selection or state carries from one
        // gesture to the next.
        Pair p;
        p.setText(g.text, 0);
        g.run(p);
        EXPECT_EQ(p.boxState(), p.referenceState()) << g.name;
    }
}

// After a double click, a drag selects whole words in both directions: the pointer is moved
// pixel by pixel over three rows, to the right and back to the left, and the selection must
// agree after every move.
TEST(TextBoxMouse, ADragAfterADoubleClickSnapsToWords) {
    // The second text adds punctuation runs, a line break and a 25-digit number.
    const QString texts[] = {
        QStringLiteral("5 12 7 31 0 22 36 4 19 8 11 3 27 14 9 33 25 6 17 2 30 1 35 16 28"),
        QStringLiteral("5, 12;7 (31) 0-22 36\n4 19 8 --- 11...3 27 1234567890123456789012345"),
    };
    for (const QString& text : texts) {
        // Three starts: x 40 in the first row, x 110 in the second, and x 5 at the first row's
        // left edge.
        for (const QPoint start : {QPoint(40, Row(0)), QPoint(110, Row(1)), QPoint(5, Row(0))}) {
            Pair p;
            p.setText(text, 0);
            // No release follows the double press, so the moves below drag from the double click
            // with the button held.
            p.doublePress(start);
            EXPECT_EQ(p.boxState(), p.referenceState()) << "double click at " << start.x();
            std::vector<QPoint> path;
            // x runs from 0 to 214 by 2, 108 points a row and 324 over three rows; with the
            // reversed copy appended, the pointer visits 648 points.
            for (int row = 0; row < 3; ++row)
                for (int x = 0; x < 215; x += 2)
                    path.push_back({x, Row(row)});
            const std::vector<QPoint> back(path.rbegin(), path.rend());
            path.insert(path.end(), back.begin(), back.end());
            for (const QPoint at : path) {
                p.mouse(Move, at);
                // ASSERT ends the test at the first move that disagrees, so one divergence gives
                // one report instead of hundreds.
                ASSERT_EQ(p.boxState(), p.referenceState())
                    << "double click at " << start.x() << "," << start.y() << ", pointer at "
                    << at.x() << "," << at.y();
            }
            // path.back() is the first point again: x 0 on the first row.
            p.mouse(Release, path.back());
            EXPECT_EQ(p.boxState(), p.referenceState());
        }
    }
}

// A held drag past the edge scrolls on a timer without the mouse moving: the pointer leaves
// the box below or above (near it, and far from it: the farther, the faster) and rests
// there; step by step the view and the selection go on as in the plain text edit, and the
// release ends it with the same selection. Each box is driven alone, its timer running
// while the pointer rests at its own place.
TEST(TextBoxMouse, AHeldDragScrollsOnATimer) {
    // Positive values put the pointer that many pixels below the viewport and negative ones above
    // it: 5 and 40 below, 3 and 50 above.
    for (const int below : {5, 40, -3, -50}) {
        Pair p;
        // Downward drags start with the caret at 0, upward ones with the caret at 900.
        p.setText(Numbers(400), below > 0 ? 0 : 900);
        struct Seen {
            int scroll;
            qsizetype caret;
        };
        // Index 0 is the reference and 1 the box, in the order areas() yields them and state()
        // reads them.
        std::vector<Seen> seen[2];
        BoxState after[2];
        int i = 0;
        for (QAbstractScrollArea* w : p.areas()) {
            QWidget* v = w->viewport();
            // Sends a mouse event straight to this viewport, its position mapped into the window
            // and onto the screen; button is the one that changes and held is the set down after
            // the event.
            const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button,
                                  Qt::MouseButtons held) {
                QMouseEvent e(type, at, v->mapTo(&p.window, at), v->mapToGlobal(at), button, held,
                              Qt::NoModifier);
                QApplication::sendEvent(v, &e);
            };
            const auto state = [&] { return i == 0 ? p.referenceState() : p.boxState(); };
            // For a viewport 100 pixels high, below 40 gives y 140 and below -50 gives y -50.
            const QPoint outside(60, below > 0 ? v->height() + below : below);
            // The release comes right at the twelfth step, so both stop after as many.
            bool released = false;
            // Each change of the scroll value is recorded with the caret; the twelfth sends the
            // release from inside the slot, and released keeps later changes, including any the
            // release causes, out of the record.
            const QMetaObject::Connection watch = QObject::connect(
                w->verticalScrollBar(), &QScrollBar::valueChanged, w, [&](int value) {
                    if (released) return;
                    seen[i].push_back({value, state().caret});
                    if (seen[i].size() < 12) return;
                    released = true;
                    send(QEvent::MouseButtonRelease, outside, Qt::LeftButton, Qt::NoButton);
                });
            send(QEvent::MouseButtonPress, {60, Row(1)}, Qt::LeftButton, Qt::LeftButton);
            // The screen pointer is moved to the same place as the move event, so a timer that
            // reads the pointer's position also finds it outside.
            QCursor::setPos(v->mapToGlobal(outside));
            send(QEvent::MouseMove, outside, Qt::NoButton, Qt::LeftButton);
            QElapsedTimer t;
            t.start();
            // Waits up to 5 seconds, handling events in slices of at most 5 ms so the scroll
            // timers fire; the loop ends as soon as the release is sent.
            while (t.elapsed() < 5000 && !released)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            // Disconnected so this widget's slot records nothing once the next widget is driven.
            QObject::disconnect(watch);
            // If twelve steps never came, the release is sent anyway so this widget stops
            // scrolling; the size checks below then report the shortfall.
            if (!released) send(QEvent::MouseButtonRelease, outside, Qt::LeftButton, Qt::NoButton);
            // One more pass of events lets the release take effect before the state is read.
            QApplication::processEvents();
            after[i] = state();
            ++i;
        }
        // Each side must have scrolled exactly twelve times: fewer means its timer stopped or
        // never ran.
        ASSERT_EQ(seen[0].size(), 12u) << "the reference scrolled on its own, " << below;
        ASSERT_EQ(seen[1].size(), 12u) << "the box scrolled on its own, " << below;
        for (size_t s = 0; s < seen[0].size(); ++s) {
            EXPECT_EQ(seen[1][s].scroll, seen[0][s].scroll) << "step " << s << ", " << below;
            EXPECT_EQ(seen[1][s].caret, seen[0][s].caret) << "step " << s << ", " << below;
        }
        EXPECT_EQ(after[1], after[0]) << below;
    }
}

// Text dropped from outside the program: at the drop point, one undo step, the selection
// left as it was; what is not text is refused.
TEST(TextBoxMouse, TextDroppedFromOutsideGoesInAsInThePlainTextEdit) {
    // setText below takes selectTo before selectFrom; 2 and 9 ask for characters 2 to 9 to be
    // selected.
    struct Drop {
        const char* name;
        QString text;  // empty: a drop without text
        QPoint at;
        int selectFrom, selectTo;
    };
    const Drop drops[] = {
        {"into the first row", QStringLiteral("17 "), {40, Row(0)}, 0, 0},
        {"at a row's end", QStringLiteral(" 17"), {210, Row(0)}, 0, 0},
        {"below the text", QStringLiteral(" 17 18"), {60, 80}, 0, 0},
        {"with line breaks", QStringLiteral("1\r\n2\r3\n"), {60, Row(1)}, 0, 0},
        {"onto the selection", QStringLiteral("9"), {20, Row(0)}, 2, 9},
        {"beside the selection", QStringLiteral("9"), {120, Row(1)}, 2, 9},
        {"nothing but an image", QString(), {40, Row(0)}, 0, 0},
    };
    for (const Drop& d : drops) {
        Pair p;
        p.setText(QStringLiteral("5 12 7 31 0 22 36 4 19 8 11 3 27"), d.selectTo, d.selectFrom);
        bool accepted[2] = {};
        int i = 0;
        for (QAbstractScrollArea* w : p.areas()) {
            // A new mime object for each widget; without text it carries only PNG bytes, so no
            // text format is offered.
            QMimeData mime;
            if (d.text.isEmpty())
                mime.setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
            else
                mime.setText(d.text);
            QWidget* v = w->viewport();
            // Enter, move and drop arrive in that order, each offering copy or move, as in a real
            // drag.
            QDragEnterEvent enter(d.at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(v, &enter);
            QDragMoveEvent move(d.at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                                Qt::NoModifier);
            QApplication::sendEvent(v, &move);
            QDropEvent drop(d.at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(v, &drop);
            // A drop counts as taken only if both the enter and the drop were accepted.
            accepted[i++] = drop.isAccepted() && enter.isAccepted();
        }
        EXPECT_EQ(accepted[1], accepted[0]) << d.name;
        // Taken exactly when the drop has text; the image-only drop must be refused.
        EXPECT_EQ(accepted[1], !d.text.isEmpty()) << d.name;
        EXPECT_EQ(p.boxState(), p.referenceState()) << d.name;
        // One Ctrl+Z in both widgets, after which the states must agree again.
        p.both([](QWidget* w) { QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); });
        EXPECT_EQ(p.boxState(), p.referenceState()) << d.name << ", undone";
    }
}

}  // namespace
