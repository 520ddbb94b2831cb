// The program's settings in the Windows registry, as a new user meets them: what the first start
// writes, what the close writes, each with its registry type, and a start after a close that
// reads them back. The settings live in a key of the test's own that stands in for
// HKEY_CURRENT_USER (MainFormSandbox).
#include "app/ProgramWindows.h"
#include "browser/MainForm.h"
#include "browser/TerragenCommand.h"
#include "heightfield/OtherHeightfields.h"
#include "tests/browser/MainFormSandbox.h"
#include "tests/common/BrowserWindow.h"
#include "viewer/ViewerForm.h"

#include <QSlider>
#include <QTest>

#include <windows.h>

namespace {

// Every value under HKEY_CURRENT_USER\Software\Orvanel as "name type data", in name order:
// strings as text, DWORDs as numbers.
QStringList StoredValues()
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Orvanel", 0, KEY_READ, &key)
        != ERROR_SUCCESS)
        return { "no key" };
    QStringList values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256;
        DWORD type = 0;
        BYTE data[1024];
        DWORD size = sizeof data;
        if (::RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &size)
            != ERROR_SUCCESS)
            break;
        QString text;
        if (type == REG_SZ)
            text = QStringLiteral("REG_SZ ")
                + QString::fromWCharArray(reinterpret_cast<const wchar_t *>(data));
        else if (type == REG_DWORD && size == 4)
            text = QStringLiteral("REG_DWORD %1").arg(*reinterpret_cast<const qint32 *>(data));
        else
            text = QStringLiteral("type %1").arg(type);
        values << QString::fromWCharArray(name, int(nameLength)) + ' ' + text;
    }
    ::RegCloseKey(key);
    values.sort(Qt::CaseInsensitive);
    return values;
}

} // namespace

class TestProgramSettings : public QObject, private MainFormSandbox
{
    Q_OBJECT

private slots:
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void firstStartAndCloseWriteTheirValues();
};

void TestProgramSettings::firstStartAndCloseWriteTheirValues()
{
    const QString folder = NumberedFolder("Höhen", 2);
    {
        ProgramWindows windows;
        ShowBrowser(windows.Main());
        // The first start's eight, the warning's among them.
        QCOMPARE(StoredValues(),
            QStringList({ "FlipVert REG_DWORD 1", "GlobalWaterLevel REG_DWORD 0",
                "LastDir REG_SZ C:\\", "NoShowWarning REG_DWORD 0", "RealTimeWater REG_DWORD 1",
                "ReliefEffect REG_DWORD 1", "ScaledWater REG_DWORD 1", "ShowRaw REG_DWORD 1" }));

        QVERIFY(ListFolder(windows.Main(), folder, 2));
        windows.Viewer().findChild<QSlider *>("trkWaterLevel")->setValue(-40);
        windows.Main().move(60, 50);
        windows.Main().resize(600, 400);
        windows.Main().close();
        const QRect bounds = windows.Main().frameGeometry();
        const int treeWidth = BrowserTree(windows.Main())->width();
        // The twelve values, the whole window's bounds among them, and whether other
        // heightfields are shown where the build reads them.
        QStringList closed { "FlipVert REG_DWORD 1", "GlobalWaterLevel REG_DWORD -40",
            "Height REG_DWORD " + QString::number(bounds.height()),
            "LastDir REG_SZ " + QDir::toNativeSeparators(folder), "NoShowWarning REG_DWORD 0",
            "RealTimeWater REG_DWORD 1", "ReliefEffect REG_DWORD 1", "ScaledWater REG_DWORD 1",
            "ShowRaw REG_DWORD 1", "TreeWidth REG_DWORD " + QString::number(treeWidth),
            "Width REG_DWORD " + QString::number(bounds.width()), "x REG_DWORD 60",
            "y REG_DWORD 50" };
        if (OtherHeightfieldsAvailable())
            closed.insert(8, "ShowOther REG_DWORD 0");
        QCOMPARE(StoredValues(), closed);
        QVERIFY(bounds.height() > 400); // the title bar is part of it
    }
    // The next start reads them all back: the same window, folder and water level.
    ProgramWindows windows;
    ShowBrowser(windows.Main());
    QVERIFY(boxes.isEmpty());
    QCOMPARE(windows.Main().frameGeometry().topLeft(), QPoint(60, 50));
    QCOMPARE(windows.Main().size(), QSize(600, 400));
    QCOMPARE(windows.Viewer().findChild<QSlider *>("trkWaterLevel")->value(), -40);
    QTRY_COMPARE(windows.Main().Files().size(), 2);
}

QTEST_MAIN(TestProgramSettings)
#include "tst_programsettings_win.moc"
