#include "dialogs/ReadableValues.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>

namespace {

const char ValueProperty[] = "orvanelLabelledValue";
const char AnnouncedProperty[] = "orvanelAnnouncedLine";

// A label read by its text, in the role given.
class LabelAccessible : public QAccessibleWidget
{
public:
    LabelAccessible(QLabel *label, QAccessible::Role role)
        : QAccessibleWidget(label, role)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return label()->text();
        return QAccessibleWidget::text(t);
    }

protected:
    QLabel *label() const { return static_cast<QLabel *>(widget()); }
};

// A value label: its text, labelled by the caption whose buddy it is. Qt's own interface for a
// label in a group box names the box as a label too, so that a screen reader read "Grid" where
// the row says "Format:".
class ValueAccessible : public LabelAccessible
{
public:
    explicit ValueAccessible(QLabel *label)
        : LabelAccessible(label, QAccessible::StaticText)
    {
    }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface *, QAccessible::Relation>> found;
        if (!(match & QAccessible::Label))
            return found;
        // The caption may lie outside the value's parent (a list of files scrolls).
        for (QLabel *caption : label()->window()->findChildren<QLabel *>()) {
            if (caption->buddy() == label())
                found.append(
                    { QAccessible::queryAccessibleInterface(caption), QAccessible::Label });
        }
        return found;
    }
};

QAccessibleInterface *ValueFactory(const QString &key, QObject *object)
{
    if (key != QLatin1String("QLabel"))
        return nullptr;
    if (object->property(ValueProperty).toBool())
        return new ValueAccessible(static_cast<QLabel *>(object));
    if (object->property(AnnouncedProperty).toBool())
        // An announced line: its text, as a notification.
        return new LabelAccessible(static_cast<QLabel *>(object), QAccessible::Notification);
    return nullptr;
}

void InstallValueAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(ValueFactory);
        return true;
    }();
    (void)installed;
}

// Shows a label's focus as a selection: its background in the highlight colour while it has the
// focus. (A style sheet would do it too, but measures the label's text afresh.)
class FocusShown : public QObject
{
public:
    explicit FocusShown(QLabel *label)
        : QObject(label)
    {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A widget's members alone: the label may be going, and no longer a label (its focus
        // leaves as QWidget's destructor runs).
        auto *label = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::FocusIn) {
            m_unselected = label->palette();
            QPalette selected = label->palette();
            selected.setColor(QPalette::Window, selected.color(QPalette::Highlight));
            selected.setColor(QPalette::WindowText, selected.color(QPalette::HighlightedText));
            label->setPalette(selected);
            label->setAutoFillBackground(true);
        } else if (event->type() == QEvent::FocusOut) {
            label->setAutoFillBackground(false);
            label->setPalette(m_unselected);
        }
        return false;
    }

private:
    QPalette m_unselected;
};

} // namespace

void LabelValue(QLabel &caption, QLabel &value)
{
    InstallValueAccessibility();
    value.setProperty(ValueProperty, true);
    caption.setBuddy(&value);
}

void ReadInOrder(const QList<QLabel *> &labels, QWidget *next)
{
#ifdef Q_OS_WIN
    // Windows' style moves and grows a label that takes the focus, for a focus frame that the
    // dialogs' rows, 16 pixels apart, have no room for; Narrator reads the values in its scan
    // mode without it.
    Q_UNUSED(labels);
    Q_UNUSED(next);
    return;
#endif
    for (QLabel *label : labels) {
        label->setFocusPolicy(Qt::TabFocus);
        new FocusShown(label);
    }
    for (qsizetype i = 0; i + 1 < labels.size(); ++i)
        QWidget::setTabOrder(labels[i], labels[i + 1]);
    if (!labels.isEmpty() && next)
        QWidget::setTabOrder(labels.last(), next);
}

void MakeAnnouncedLine(QLabel &line)
{
    InstallValueAccessibility();
    line.setProperty(AnnouncedProperty, true);
}

void AnnounceLine(QLabel &line)
{
    if (!QAccessible::isActive() || !line.isVisible() || line.text().isEmpty())
        return;
    // A reader drops the name it kept, then hears the line shown.
    QAccessibleEvent renamed(&line, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(&line, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
