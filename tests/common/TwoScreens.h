#pragma once

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryFile>

// Two offscreen screens side by side, the right one at device pixel ratio 2, for windows that
// move between screens. Must run before the application is made: a test file calls it from a
// static initialiser.
inline bool UseTwoScreens()
{
    static QTemporaryFile config;
    if (!config.open())
        qFatal("cannot write the screens' configuration");
    config.write(R"({ "screens": [
        { "name": "plain", "x": 0, "y": 0, "width": 1200, "height": 900, "dpr": 1 },
        { "name": "dense", "x": 1200, "y": 0, "width": 1200, "height": 900, "dpr": 2 } ] })");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toUtf8());
    return true;
}

// One of the two screens, by its ratio (the list's order is the platform's).
inline QScreen *ScreenAtRatio(qreal ratio)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->devicePixelRatio() == ratio)
            return screen;
    }
    qFatal("no screen at ratio %g", ratio);
}
