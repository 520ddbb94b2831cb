#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <cmath>

// How well a control shows that it has the keyboard focus: what changes on its face when it
// takes the focus from the code, as a window gives it when it opens (no Tab pressed first).

namespace focusvisibility {

// The relative luminance of an sRGB colour, 0 for black to 1 for white.
inline double Luminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour))
        + 0.0722 * linear(qBlue(colour));
}

inline double ContrastRatio(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels of the control that differ by a contrast of at least 3:1 between its face without
// the focus (held by other) and with it.
inline int PixelsTheFocusChanges(QWidget &control, QWidget &other)
{
    QWidget *window = control.window();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return -1;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return -1;
    other.setFocus();
    if (!QTest::qWaitFor([&] { return other.hasFocus(); }))
        return -1;
    const QImage without = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    control.setFocus();
    if (!QTest::qWaitFor([&] { return control.hasFocus(); }))
        return -1;
    const QImage with = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (with.size() != without.size())
        return -1;
    int changed = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (ContrastRatio(with.pixel(x, y), without.pixel(x, y)) >= 3.0)
                ++changed;
        }
    }
    return changed;
}

// The pixels of a ring two pixels wide just inside the control's edge, in device pixels.
inline int TwoPixelRing(const QWidget &control)
{
    const qreal ratio = control.devicePixelRatioF();
    const int width = qRound(control.width() * ratio);
    const int height = qRound(control.height() * ratio);
    return 4 * (width + height) - 16;
}

} // namespace focusvisibility
