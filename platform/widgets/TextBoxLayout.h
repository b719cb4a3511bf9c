// One row of a TextBox shaped for drawing and measuring, as Qt's plain text edit lays a line
// out. Private to the text box's sources (TextBox.cpp, TextBoxMouse.cpp): not an interface.
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <QTextLine>
#include <QTextOption>

namespace platform {

struct RowLayout {
    QTextLayout layout;
    QTextLine line;

    RowLayout(const QString& text, const QFont& font, qreal width = 1e9) : layout(text, font) {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        line = layout.createLine();
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
    }
};

}  // namespace platform
