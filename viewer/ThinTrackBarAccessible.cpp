#include "viewer/ThinTrackBarAccessible.h"

#include "viewer/ThinTrackBar.h"

#include <QAccessibleWidget>

#include <algorithm>
#include <cmath>

namespace {

class ThinTrackBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ThinTrackBarAccessible(TThinTrackBar *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return slider()->ValueAt(slider()->value()); }
    // The position whose value is nearest.
    void setCurrentValue(const QVariant &value) override
    {
        const double wanted = value.toDouble();
        int nearest = slider()->value();
        for (int position = slider()->minimum(); position <= slider()->maximum(); ++position) {
            if (std::abs(slider()->ValueAt(position) - wanted)
                < std::abs(slider()->ValueAt(nearest) - wanted))
                nearest = position;
        }
        slider()->setValue(nearest);
    }
    // A value may fall or rise with the position (a terrain with a negative height scale).
    QVariant maximumValue() const override
    {
        return std::max(
            slider()->ValueAt(slider()->minimum()), slider()->ValueAt(slider()->maximum()));
    }
    QVariant minimumValue() const override
    {
        return std::min(
            slider()->ValueAt(slider()->minimum()), slider()->ValueAt(slider()->maximum()));
    }
    QVariant minimumStepSize() const override { return slider()->ValueStep(); }

private:
    TThinTrackBar *slider() const { return static_cast<TThinTrackBar *>(widget()); }
};

QAccessibleInterface *ThinTrackBarFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("TThinTrackBar"))
        if (auto *slider = qobject_cast<TThinTrackBar *>(object))
            return new ThinTrackBarAccessible(slider);
    return nullptr;
}

} // namespace

void InstallThinTrackBarAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(ThinTrackBarFactory);
        return true;
    }();
    (void)installed;
}
