// The text box against Qt's plain text edit where X11 decides, on a private X server
// (tests/support/with_xvfb.py) with real X input: mouse selections become the primary
// selection (read back by xclip, another program), the middle button pastes another
// program's primary selection at the click, text dragged from another program (an XDND
// source of its own, tests/e2e/harness/xdnd.py) is dropped, a selection dragged with the
// mouse moves within the box, and Ctrl+K (an X11 key binding) deletes to the paragraph's end.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QStyleHints>
#include <functional>

#include "tests/platform/widgets/TextBoxPair.h"

namespace {

using textbox_test::BoxState;
using textbox_test::Pair;

// Runs the event loop until `done` or the time is up: the program must go on answering X
// (another program asking for its selection, a drag in progress) while it waits.
bool Until(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Another program, run to its end while this one answers X; returns what it printed.
QString RunProgram(const QString& program, const QStringList& args, int* code = nullptr) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForStarted()) << program.toStdString();
    EXPECT_TRUE(Until([&] { return p.state() == QProcess::NotRunning; }, 20000))
        << program.toStdString() << " " << args.join(u' ').toStdString();
    if (code) *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

void XDo(const QStringList& args) {
    int code = -1;
    RunProgram(QStringLiteral("xdotool"), args, &code);
    EXPECT_EQ(code, 0) << args.join(u' ').toStdString();
}

// The primary selection as another program reads it.
QString Primary() {
    return RunProgram(QStringLiteral("xclip"), {"-o", "-selection", "primary"});
}

// Another program that owns the primary selection with `text` while it lives.
class PrimaryOwner {
public:
    explicit PrimaryOwner(const QString& text) {
        xclip_.start(QStringLiteral("xclip"), {"-i", "-selection", "primary", "-quiet"});
        xclip_.waitForStarted();
        xclip_.write(text.toUtf8());
        xclip_.closeWriteChannel();
        EXPECT_TRUE(Until([&] { return Primary() == text; })) << "xclip owns the selection";
    }
    ~PrimaryOwner() {
        if (xclip_.state() != QProcess::NotRunning) {
            xclip_.kill();
            xclip_.waitForFinished();
        }
    }

private:
    QProcess xclip_;
};

// A point of a box's viewport on the screen, as xdotool's arguments.
QStringList At(QAbstractScrollArea* w, QPoint p) {
    const QPoint g = w->viewport()->mapToGlobal(p);
    return {QString::number(g.x()), QString::number(g.y())};
}

int Row(int r) {
    return 12 + 17 * r;
}

void Settle() {
    Until([] { return false; }, 150);
}

const QString kList = QStringLiteral("5 12 7 31 0 22 36 4 19 8 11 3 27 14 9 33 25 6 17 2 30");

// What a mouse or key selection offers another program as the primary selection.
TEST(TextBoxX11, SelectionsBecomeThePrimarySelection) {
    struct Gesture {
        const char* name;
        std::function<void(Pair&, QAbstractScrollArea*)> run;
    };
    const Gesture gestures[] = {
        {"a drag over two rows",
         [](Pair&, QAbstractScrollArea* w) {
             XDo(QStringList{"mousemove"} + At(w, {20, Row(0)}) + QStringList{"mousedown", "1"});
             XDo(QStringList{"mousemove"} + At(w, {60, Row(0)}));
             XDo(QStringList{"mousemove"} + At(w, {90, Row(1)}) + QStringList{"mouseup", "1"});
         }},
        {"a double click",
         [](Pair&, QAbstractScrollArea* w) {
             XDo(QStringList{"mousemove"} + At(w, {40, Row(1)}) +
                 QStringList{"click", "--repeat", "2", "--delay", "60", "1"});
         }},
        {"a triple click",
         [](Pair&, QAbstractScrollArea* w) {
             XDo(QStringList{"mousemove"} + At(w, {40, Row(0)}) +
                 QStringList{"click", "--repeat", "3", "--delay", "60", "1"});
         }},
        {"shift and arrows",
         [](Pair&, QAbstractScrollArea* w) {
             QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier);
             QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
             QTest::keyClick(w, Qt::Key_Down, Qt::ShiftModifier);
         }},
        {"select all",
         [](Pair&, QAbstractScrollArea* w) { QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier); }},
    };
    for (const Gesture& g : gestures) {
        Pair p;
        QString offered[2];
        int i = 0;
        p.setText(kList, 3);
        for (QAbstractScrollArea* w : p.areas()) {
            w->setFocus();
            PrimaryOwner other(QStringLiteral("marker"));
            g.run(p, w);
            Settle();
            offered[i++] = Primary();
        }
        EXPECT_EQ(p.boxState(), p.referenceState()) << g.name;
        EXPECT_EQ(offered[1], offered[0]) << g.name;
        EXPECT_EQ(offered[1], p.box->selectedText()) << g.name;
        EXPECT_NE(offered[1], QStringLiteral("marker")) << g.name;
    }
}

// The middle button pastes the primary selection at the click: another program's text, and
// the box's own selection.
TEST(TextBoxX11, TheMiddleButtonPastesThePrimarySelectionAtTheClick) {
    struct Click {
        const char* name;
        QPoint at;
        int selectFrom, selectTo;  // a selection in the box beforehand
    };
    const Click clicks[] = {
        {"in the first row", {40, Row(0)}, 3, 3},
        {"past a row's end", {195, Row(0)}, 3, 3},
        {"below the text", {60, 75}, 3, 3},
        {"beside a selection", {120, Row(1)}, 2, 9},
    };
    for (const Click& c : clicks) {
        Pair p;
        int i = 0;
        p.setText(kList, c.selectTo, c.selectFrom);
        for (QAbstractScrollArea* w : p.areas()) {
            PrimaryOwner other(QStringLiteral("17 18"));
            const QString before = (i++ == 0 ? p.referenceState() : p.boxState()).text;
            XDo(QStringList{"mousemove"} + At(w, c.at) + QStringList{"click", "2"});
            EXPECT_TRUE(Until([&] {
                return (w == p.reference ? p.referenceState() : p.boxState()).text != before;
            })) << c.name;
        }
        EXPECT_EQ(p.boxState(), p.referenceState()) << c.name;
        p.both([](QWidget* w) { QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); });
        EXPECT_EQ(p.boxState(), p.referenceState()) << c.name << ", undone";
    }
    // The box's own selection, pasted elsewhere in the box with the middle button.
    Pair p;
    p.setText(kList, 0);
    for (QAbstractScrollArea* w : p.areas()) {
        XDo(QStringList{"mousemove"} + At(w, {40, Row(0)}) +
            QStringList{"click", "--repeat", "2", "--delay", "60", "1"});
        Settle();
        XDo(QStringList{"mousemove"} + At(w, {150, Row(1)}) + QStringList{"click", "2"});
        Settle();
    }
    EXPECT_EQ(p.boxState(), p.referenceState()) << "the box's own selection";
}

// Ctrl+K, an X11 key binding: from the caret (or the anchor) to the end of the paragraph.
TEST(TextBoxX11, CtrlKDeletesToTheEndOfTheParagraph) {
    const QString paragraphs = QStringLiteral("5 12 7 31 0 22 36 4 19 8\n11 3 27\n\n14 9 33");
    struct Case {
        const char* name;
        int caret, anchor;
        int presses;
    };
    const Case cases[] = {
        {"in the middle of a wrapped paragraph", 7, -1, 1},
        {"at a paragraph's end", 24, -1, 1},
        {"just before a paragraph's end", 23, -1, 1},
        {"twice", 3, -1, 2},
        {"on an empty paragraph", 33, -1, 1},
        {"at the text's end", 41, -1, 1},
        {"with a selection", 9, 4, 1},
        {"with a selection from a later paragraph", 27, 36, 1},
    };
    for (const Case& c : cases) {
        Pair p;
        p.setText(paragraphs, c.caret, c.anchor);
        for (int i = 0; i < c.presses; ++i)
            p.both([](QWidget* w) { QTest::keyClick(w, Qt::Key_K, Qt::ControlModifier); });
        EXPECT_EQ(p.boxState(), p.referenceState()) << c.name;
        p.both([](QWidget* w) { QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); });
        EXPECT_EQ(p.boxState(), p.referenceState()) << c.name << ", undone";
    }
}

// Another program drags a text (or only an image) onto the box and lets go.
TEST(TextBoxX11, TextDroppedByAnotherProgramGoesInAsInThePlainTextEdit) {
    const QString xdnd = QStringLiteral(VEXILO_SOURCE_DIR "/tests/e2e/harness/xdnd.py");
    struct Drop {
        const char* name;
        QStringList offer;
        QPoint at;
        bool accepted;
    };
    const Drop drops[] = {
        {"a number into the first row", {"--text", "17 "}, {40, Row(0)}, true},
        {"numbers on two lines", {"--text", "17\n18 "}, {120, Row(1)}, true},
        {"below the text", {"--text", " 25"}, {60, 75}, true},
        {"an image", {"--type", "image/png"}, {40, Row(0)}, false},
    };
    for (const Drop& d : drops) {
        Pair p;
        p.setText(kList, 3);
        for (QAbstractScrollArea* w : p.areas()) {
            int code = -1;
            const QString out =
                RunProgram(QStringLiteral("/usr/bin/python3"),
                           QStringList{xdnd, "--display", qEnvironmentVariable("DISPLAY"), "--at"} +
                               At(w, d.at) + d.offer,
                           &code);
            EXPECT_EQ(code == 0, d.accepted) << d.name << ": " << out.toStdString();
            Settle();
        }
        EXPECT_EQ(p.boxState(), p.referenceState()) << d.name;
        p.both([](QWidget* w) { QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); });
        EXPECT_EQ(p.boxState(), p.referenceState()) << d.name << ", undone";
    }
}

// A selection dragged with the mouse to another place of the box moves there: one undo step.
TEST(TextBoxX11, ASelectionDraggedWithinTheBoxMoves) {
    struct Move {
        const char* name;
        QPoint word, to;
    };
    const Move moves[] = {
        {"forward to the next row", {40, Row(0)}, {120, Row(1)}},
        {"back to the start", {120, Row(1)}, {6, Row(0)}},
        {"onto itself", {40, Row(0)}, {42, Row(0)}},
    };
    for (const Move& m : moves) {
        Pair p;
        p.setText(kList, 0);
        for (QAbstractScrollArea* w : p.areas()) {
            XDo(QStringList{"mousemove"} + At(w, m.word) +
                QStringList{"click", "--repeat", "2", "--delay", "60", "1"});
            Settle();
            // Past the double-click time, a press on the word starts dragging it.
            Until([] { return false; },
                  QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
            // One program does the whole drag: while the drag runs, this one is inside it.
            QStringList drag =
                QStringList{"mousemove"} + At(w, m.word) + QStringList{"mousedown", "1"};
            for (int step = 1; step <= 8; ++step)
                drag += QStringList{"sleep", "0.05", "mousemove"} +
                        At(w, m.word + (m.to - m.word) * step / 8);
            XDo(drag + QStringList{"sleep", "0.1", "mouseup", "1"});
            Settle();
        }
        EXPECT_EQ(p.boxState(), p.referenceState()) << m.name;
        p.both([](QWidget* w) { QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); });
        EXPECT_EQ(p.boxState(), p.referenceState()) << m.name << ", undone";
        p.both([](QWidget* w) {
            QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        });
        EXPECT_EQ(p.boxState(), p.referenceState()) << m.name << ", redone";
    }
}

}  // namespace
