#pragma once

#include <QList>

class QLabel;
class QWidget;

// Labels of values that a screen reader's user reaches from the keyboard: each takes the focus in
// turn (Tab, in the order given), is read with its caption, and shows the focus as a selection
// does. Enter still presses the dialog's default button, since a label takes no keys.

// A value beside its caption: assistive technology reads the value as labelled by the caption
// alone, not by the group box it lies in.
void LabelValue(QLabel &caption, QLabel &value);

// The labels take the focus, in this order, before the rest of the window's tab chain.
void ReadInOrder(const QList<QLabel *> &labels, QWidget *next);

// A line that tells what a choice made in the window leads to ("1,201 × 1,201 points, ..."): a
// notification to assistive technology, which AnnounceLine shows afresh, as screen readers speak
// a desktop's status messages.
void MakeAnnouncedLine(QLabel &line);
void AnnounceLine(QLabel &line);
