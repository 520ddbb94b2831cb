/*
 * Checks which sound name SoundForStateChange gives for a window's states before and after a
 * change. The rows expect a sound only where the minimised flag is gained or lost, and an empty
 * name otherwise.
 */
#include "browser/WindowSounds.h"

#include <QTest>

class TestWindowSounds : public QObject
{
    Q_OBJECT

private slots:
    void soundForStateChange_data();
    void soundForStateChange();
};

void TestWindowSounds::soundForStateChange_data()
{
    QTest::addColumn<Qt::WindowStates>("before");
    QTest::addColumn<Qt::WindowStates>("after");
    QTest::addColumn<QString>("sound");
    QTest::newRow("minimised") << Qt::WindowStates(Qt::WindowNoState)
                               << Qt::WindowStates(Qt::WindowMinimized) << "window-minimized";
    // Window states are flags, so a maximised window keeps its maximised flag while minimised;
    // between these two values only the minimised flag differs.
    QTest::newRow("minimised from maximised")
        << Qt::WindowStates(Qt::WindowMaximized)
        << Qt::WindowStates(Qt::WindowMaximized | Qt::WindowMinimized) << "window-minimized";
    QTest::newRow("restored") << Qt::WindowStates(Qt::WindowMinimized)
                              << Qt::WindowStates(Qt::WindowNoState) << "window-unminimized";
    QTest::newRow("restored to maximised")
        << Qt::WindowStates(Qt::WindowMaximized | Qt::WindowMinimized)
        << Qt::WindowStates(Qt::WindowMaximized) << "window-unminimized";
    // The minimised flag is clear on both sides, so no sound is expected.
    QTest::newRow("maximised") << Qt::WindowStates(Qt::WindowNoState)
                               << Qt::WindowStates(Qt::WindowMaximized) << QString();
    QTest::newRow("full screen off") << Qt::WindowStates(Qt::WindowFullScreen)
                                     << Qt::WindowStates(Qt::WindowNoState) << QString();
}

void TestWindowSounds::soundForStateChange()
{
    QFETCH(Qt::WindowStates, before);
    QFETCH(Qt::WindowStates, after);
    // QTEST fetches the "sound" column itself, and QString's comparison treats null and empty as
    // equal.
    QTEST(QString::fromLatin1(SoundForStateChange(before, after)), "sound");
}

QTEST_GUILESS_MAIN(TestWindowSounds)
#include "tst_windowsounds.moc"
