// The text box beside Qt's plain text edit, its reference: the same font, size, wrapping and
// scroll bars, shown in one window, driven with the same input and compared.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/widgets/TextBox.h"
#include "tests/support/QtPrinters.h"

namespace textbox_test {

using platform::TextBox;

// What a box shows of its state: text, caret, anchor and the first row in view.
struct BoxState {
    QString text;
    qsizetype caret, anchor;
    int scroll;

    bool operator==(const BoxState& o) const {
        return text == o.text && caret == o.caret && anchor == o.anchor && scroll == o.scroll;
    }
};

inline std::ostream& operator<<(std::ostream& os, const BoxState& s) {
    QString text = s.text;
    if (text.size() > 60) text = text.left(28) + QStringLiteral("…") + text.right(28);
    return os << '"' << text.replace(u'\n', u'|').toStdString() << "\" caret " << s.caret
              << " anchor " << s.anchor << " scroll " << s.scroll;
}

struct Pair {
    QWidget window;
    QPlainTextEdit* reference;
    TextBox* box;

    explicit Pair(int width = 220, int height = 82) {
        reference = new QPlainTextEdit(&window);
        reference->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        reference->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        box = new TextBox(&window);
        for (QAbstractScrollArea* w : areas()) {
            w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        reference->setGeometry(0, 0, width, height);
        box->setGeometry(0, height + 10, width, height);
        window.resize(width, 2 * height + 20);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    std::vector<QAbstractScrollArea*> areas() const {
        return {static_cast<QAbstractScrollArea*>(reference),
                static_cast<QAbstractScrollArea*>(box)};
    }

    void setText(const QString& text, int caret, int anchor = -1) {
        reference->setPlainText(text);
        QTextCursor c = reference->textCursor();
        c.setPosition(anchor >= 0 ? anchor : caret);
        c.setPosition(caret, QTextCursor::KeepAnchor);
        reference->setTextCursor(c);
        box->replaceRange(0, box->length(), text);
        box->setCursorPosition(anchor >= 0 ? anchor : caret);
        box->setCursorPosition(caret, true);
        box->verticalScrollBar()->setValue(reference->verticalScrollBar()->value());
    }

    BoxState referenceState() const {
        const QTextCursor c = reference->textCursor();
        return {reference->toPlainText(), c.position(), c.anchor(),
                reference->verticalScrollBar()->value()};
    }
    BoxState boxState() const {
        return {box->toPlainText(), box->cursorPosition(), box->anchorPosition(),
                box->verticalScrollBar()->value()};
    }

    // Runs the same action on both, each given focus first.
    void both(const std::function<void(QWidget*)>& action) {
        for (QWidget* w : {static_cast<QWidget*>(reference), static_cast<QWidget*>(box)}) {
            w->setFocus();
            action(w);
        }
    }

    // One mouse event at a point of both viewports (QEvent::MouseButtonDblClick is sent
    // after its press, as Qt delivers a double click).
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (QAbstractScrollArea* w : areas()) {
            QWidget* v = w->viewport();
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
            QMouseEvent e(type, at, v->mapTo(v->window(), at), v->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
            QApplication::sendEvent(v, &e);
        }
    }
    void click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, modifiers);
    }
    // The second click of a double click, held (a drag may follow).
    void doublePress(QPoint at) {
        click(at);
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonDblClick, at);
    }

    std::vector<qsizetype> referenceRows() const {
        std::vector<qsizetype> rows;
        for (QTextBlock b = reference->document()->begin(); b.isValid(); b = b.next()) {
            // The edit lays out only what it shows: lay every paragraph out first.
            reference->document()->documentLayout()->blockBoundingRect(b);
            for (int i = 0; i < b.layout()->lineCount(); ++i)
                rows.push_back(b.position() + b.layout()->lineAt(i).textStart());
        }
        return rows;
    }
};

// A list of `count` numbers, the same for a given count.
inline QString Numbers(int count, int seed = 11) {
    QString s;
    for (int i = 0; i < count; ++i)
        s += QString::number((i * seed) % 37) + u' ';
    return s;
}

}  // namespace textbox_test
