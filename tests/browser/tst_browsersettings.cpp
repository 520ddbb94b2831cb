/*
 * Follows the browser's settings through the registry in both directions. Tests either start with
 * nothing stored or write values first, then open the window and compare its state, the stored
 * values and the message boxes caught in boxes. Some values are written at the first start and the
 * window's bounds and tree width at close, so a run that is never closed leaves a partial set, the
 * case the last test covers.
 */
#include "browser/MainForm.h"

#include "platform/Registry.h"
#include "platform/SystemPaths.h"
#include "tests/browser/MainFormSandbox.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/TerrainFolders.h"

#include <QTest>

using namespace fixtures;

// The browser's stored settings: what the first start writes, what closing writes, and what a
// later start restores or reports missing.
class TestBrowserSettings : public QObject, private MainFormSandbox
{
    Q_OBJECT

private slots:
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void firstStartWritesDefaults();
    void closeWritesBrowserValues();
    void laterStartRestores();
    void missingValueIsReportedAndRestIsSkipped();
};

void TestBrowserSettings::firstStartWritesDefaults()
{
    auto form = Open();
    QCOMPARE(form->size(), QSize(529, 424));
    QVERIFY(Action(*form, "pmiShowRaw")->isChecked());
    QVERIFY(Action(*form, "pmiFlipVert")->isChecked());
    QVERIFY(boxes.isEmpty());

    // Read while the window is still open, so these values come from the start and not from
    // closing.
    TRegistry registry;
    QVERIFY(registry.OpenKey(OrvanelKey, false));
    QCOMPARE(registry.ReadString("LastDir"), RootFolder());
    QCOMPARE(registry.ReadInteger("GlobalWaterLevel"), 0);
    for (const char *name :
        { "ReliefEffect", "ScaledWater", "RealTimeWater", "ShowRaw", "FlipVert" })
        QVERIFY2(registry.ReadInteger(name) == 1, name);
    // Position, size and tree width are not stored until the window closes.
    for (const char *name : { "x", "y", "Width", "Height", "TreeWidth", "TgLocation" })
        QVERIFY2(!registry.ValueExists(name), name);
    // The tree goes to the root, and the first listing is of it.
    QTRY_COMPARE(Panel(*form, 0), RootFolder());
}

void TestBrowserSettings::closeWritesBrowserValues()
{
    const QString folder = NumberedFolder("close", 2);
    auto form = Open();
    QVERIFY(ListFolder(*form, folder, 2));
    // Flip and size are moved away from their defaults, on and 529 × 424, so that the stored
    // values can be told from those of the first start. setChecked() does not emit triggered(),
    // unlike a click on the item.
    Action(*form, "pmiFlipVert")->setChecked(false);
    form->resize(640, 480);
    form->close();

    TRegistry registry;
    QVERIFY(registry.OpenKey(OrvanelKey, false));
    QCOMPARE(registry.ReadString("LastDir"), QDir::toNativeSeparators(folder));
    QCOMPARE(registry.ReadBool("ShowRaw"), true);
    QCOMPARE(registry.ReadBool("FlipVert"), false);
    QCOMPARE(registry.ReadInteger("x"), form->x());
    QCOMPARE(registry.ReadInteger("y"), form->y());
    // The whole window's bounds, its frame included, as Windows reports them.
    QCOMPARE(registry.ReadInteger("Width"), form->frameGeometry().width());
    QCOMPARE(registry.ReadInteger("Height"), form->frameGeometry().height());
    QCOMPARE(form->size(), QSize(640, 480));
    QCOMPARE(registry.ReadInteger("TreeWidth"), BrowserTree(*form)->width());
}

void TestBrowserSettings::laterStartRestores()
{
    const QString folder
        = MakeFolder("later", { { "a.ter", UniformTerrain(50) }, { "b.raw", UniformRaw(60) } });
    // Each value differs from what a first start gives, so a default that slipped through would be
    // noticed. The set is complete up to TreeWidth, which keeps boxes empty.
    WriteSettings([&](TRegistry &registry) {
        registry.WriteString("LastDir", folder);
        registry.WriteBool("ShowRaw", false);
        registry.WriteBool("FlipVert", false);
        registry.WriteInteger("x", 30);
        registry.WriteInteger("y", 40);
        registry.WriteInteger("Width", 700);
        registry.WriteInteger("Height", 500);
        registry.WriteInteger("TreeWidth", 150);
    });
    auto form = Open();
    QVERIFY(boxes.isEmpty());
    // The stored size includes the frame, matching what closing writes. Taken as the inner size,
    // it would make the window grow by its frame with each start.
    QCOMPARE(form->frameGeometry(), QRect(30, 40, 700, 500));
    QCOMPARE(BrowserTree(*form)->width(), 150);
    QVERIFY(!Action(*form, "pmiShowRaw")->isChecked());
    QVERIFY(!Action(*form, "pmiFlipVert")->isChecked());
    // Waits, because the first listing can arrive after Open() has returned.
    QTRY_COMPARE(Names(*form), QStringList { "a.ter" });
}

void TestBrowserSettings::missingValueIsReportedAndRestIsSkipped()
{
    // A run that ended without closing its window stored only the first start's values.
    const QString folder
        = MakeFolder("missing", { { "a.ter", UniformTerrain(50) }, { "b.raw", UniformRaw(60) } });
    WriteSettings([&](TRegistry &registry) {
        registry.WriteString("LastDir", folder);
        registry.WriteBool("ShowRaw", true);
        registry.WriteBool("FlipVert", true);
    });
    auto form = Open();
    // y, Width, Height and TreeWidth are missing too, yet there is one box: reading stops at x,
    // the first value not found.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString("Failed to get data for 'x'"));
    QCOMPARE(boxes[0].title, QString("Orvanel"));
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    // Without stored bounds the window keeps its default size, and the folder from LastDir is
    // still listed.
    QCOMPARE(form->size(), QSize(529, 424));
    QTRY_COMPARE(form->Files().size(), 2);

    // The Raw Files items still work.
    Action(*form, "pmiShowRaw")->trigger();
    QVERIFY(!Action(*form, "pmiShowRaw")->isChecked());
    QCOMPARE(Names(*form), QStringList { "a.ter" });
}

QTEST_MAIN(TestBrowserSettings)
#include "tst_browsersettings.moc"
