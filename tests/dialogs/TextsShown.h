#pragma once

#include <QLabel>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTest>
#include <QWidget>

// Gives the dialog a font of pixelSize pixels; 0 leaves it the font it gets.
inline void UseFontSize(QWidget &dialog, int pixelSize)
{
    if (pixelSize <= 0)
        return;
    QFont font = dialog.font();
    font.setPixelSize(pixelSize);
    dialog.setFont(font);
}

// Columns pixelSize and fits: the font the dialog gets, whose texts need more room than the
// design gives them, and a small one, whose texts fit the design.
inline void AddFontRows()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("fits");
    QTest::newRow("the font it gets") << 0 << false;
    QTest::newRow("a small font") << 6 << true;
}

// Why the label does not show its whole text, or empty when it does: it is as large as its text
// needs (a word-wrapped one as tall as its lines and as wide as its widest word), and every widget
// it lies in, up to its window, holds all of it.
inline QString NotWhole(const QLabel &label)
{
    const QString name = label.objectName() + " \"" + label.text() + "\": ";
    if (label.wordWrap()) {
        if (label.height() < label.heightForWidth(label.width()))
            return name + "fewer lines than it needs";
        for (const QString &word : label.text().split(QRegularExpression("\\s+")))
            if (label.fontMetrics().horizontalAdvance(word) > label.contentsRect().width())
                return name + "a word wider than the label";
    } else if (label.width() < label.sizeHint().width()
        || label.height() < label.sizeHint().height()) {
        return name + "smaller than its text";
    }
    const QWidget *window = label.window();
    for (const QWidget *inner = &label; inner != window; inner = inner->parentWidget()) {
        const QWidget *outer = inner->parentWidget();
        if (!outer->rect().contains(QRect(label.mapTo(outer, QPoint()), label.size())))
            return name + "passes the edge of " + outer->objectName();
    }
    return {};
}

// The first two of the widgets that overlap in their window, or empty when none do; a widget
// overlaps nothing that it lies in.
inline QString Overlapping(const QList<const QWidget *> &widgets)
{
    for (qsizetype i = 0; i < widgets.size(); ++i) {
        for (qsizetype j = i + 1; j < widgets.size(); ++j) {
            const QWidget *a = widgets[i];
            const QWidget *b = widgets[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect aRect(a->mapTo(a->window(), QPoint()), a->size());
            const QRect bRect(b->mapTo(b->window(), QPoint()), b->size());
            if (aRect.intersects(bRect))
                return a->objectName() + " overlaps " + b->objectName();
        }
    }
    return {};
}
