#include "dialogs/InfoForm.h"
#include "dialogs/RenameForm.h"
#include "dialogs/SaveTerrainForm.h"
#include "dialogs/WarningForm.h"
#include "platform/Registry.h"
#include "tests/common/SettingsSandbox.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(std::function<QDialog *()>)

// Every control of the program's dialogs that takes the keyboard has a name a screen reader says:
// its own text, or that of the label it is the buddy of.
class TestDialogsAccessible : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<QDialog> dialog;

private slots:
    void init()
    {
        settings = std::make_unique<SettingsSandbox>();
        // The browser makes the settings key at the first start; the warning reads from it.
        TRegistry registry;
        QVERIFY(registry.OpenKey(OrvanelKey, true));
    }
    void cleanup()
    {
        dialog.reset();
        settings.reset();
    }
    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void terrainInformationIsReadInOrder();
    void heightfieldValuesAreLabelledByTheirRows();
    void saveLineIsANotification();
};

// The accessible names of the widgets Tab gives the focus to, from the one after the focus on,
// once round.
static QStringList TabRound(QDialog &dialog)
{
    QStringList names;
    QWidget *first = dialog.focusWidget();
    do {
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        names
            << QAccessible::queryAccessibleInterface(dialog.focusWidget())->text(QAccessible::Name);
    } while (dialog.focusWidget() != first && names.size() < 100);
    return names;
}

void TestDialogsAccessible::everyControlIsNamed_data()
{
    QTest::addColumn<std::function<QDialog *()>>("make");
    QTest::newRow("Terrain Information") << std::function<QDialog *()>([] { return new TfrmInfo; });
    QTest::newRow("Rename") << std::function<QDialog *()>([] { return new TfrmRename; });
    QTest::newRow("Terragen warning") << std::function<QDialog *()>([] { return new TfrmWarning; });
    QTest::newRow("Save as Terrain") << std::function<QDialog *()>([] {
        auto *save = new TfrmSaveTerrain;
        save->Prepare(
            "/tmp/dem.tif",
            [](int, SavedFormat) {
                return TerrainPlan { {}, 3, 3 };
            },
            true);
        return save;
    });
}

void TestDialogsAccessible::everyControlIsNamed()
{
    QFETCH(std::function<QDialog *()>, make);
    dialog.reset(make());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    int controls = 0;
    for (QWidget *widget : dialog->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->focusPolicy() == Qt::NoFocus)
            continue;
        ++controls;
        QAccessibleInterface *control = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(control);
        QVERIFY2(!control->text(QAccessible::Name).trimmed().isEmpty(),
            qPrintable(QStringLiteral("%1 (%2) has no name")
                           .arg(widget->objectName(), widget->metaObject()->className())));
    }
    QVERIFY(controls > 0);
}

void TestDialogsAccessible::terrainInformationIsReadInOrder()
{
#ifdef Q_OS_WIN
    QSKIP("Windows' Narrator reads Information's values in its scan mode: they take no Tab focus");
#endif
    TfrmInfo info;
    TerrainHeader header {};
    header.Size = 256;
    header.XPts = header.YPts = 257;
    header.ScalX = header.ScalY = header.ScalZ = 30;
    header.CRad = 6370;
    header.HeightScale = 256;
    header.BaseHeight = 100;
    info.SetHeader(header);
    info.SetFileName("/data/hills.ter");
    info.show();
    QVERIFY(QTest::qWaitForWindowActive(&info));
    // OK keeps the first focus; Tab reads every value, row by row, the left column first.
    QCOMPARE(info.focusWidget(), info.findChild<QPushButton *>("btnOk"));
    QCOMPARE(TabRound(info),
        (QStringList { "Filename: hills.ter", "Size: 256", "X Points: 257", "Y Points: 257",
            "X: 30", "Y: 30", "Z: 30", "CRad: 6370", "Crvm: 0", "Height scale: 256",
            "Base height: 100", "Min. altitude: -28.000", "Max. altitude: 227.000", "OK" }));
    // Enter on a value still presses OK, and Escape still does not close the dialog.
    QTest::keyClick(info.focusWidget(), Qt::Key_Tab);
    QVERIFY(qobject_cast<QLabel *>(info.focusWidget()));
    QTest::keyClick(info.focusWidget(), Qt::Key_Escape);
    QVERIFY(info.isVisible());
    QTest::keyClick(info.focusWidget(), Qt::Key_Return);
    QVERIFY(!info.isVisible());
    QCOMPARE(info.result(), int(QDialog::Accepted));
}

void TestDialogsAccessible::heightfieldValuesAreLabelledByTheirRows()
{
    TfrmInfo info;
    HeightfieldInfo values;
    values.readable = true;
    values.driver = "GTiff";
    values.driverName = "GeoTIFF";
    values.dataType = "Int16";
    values.xPoints = 20;
    values.yPoints = 10;
    values.files = QStringList { "/data/dem.tif" };
    info.SetHeightfieldInfo(values);
    info.SetFileName("/data/dem.tif");
    info.show();
    QVERIFY(QTest::qWaitForWindowActive(&info));
#ifndef Q_OS_WIN
    // Windows' Narrator reads the values in its scan mode: there they take no Tab focus.
    const QStringList round = TabRound(info);
    QCOMPARE(round.value(0), QString("Filename: dem.tif"));
    QCOMPARE(round.last(), QString("OK"));
    // Every value of the rows, in their order, and nothing of the hidden .ter layout.
    const auto *format = info.findChild<QLabel *>("lblFormat");
    QCOMPARE(round.value(1), format->text());
    QVERIFY(round.indexOf(info.findChild<QLabel *>("lblDataType")->text()) == 2);
    QVERIFY(!round.contains(info.findChild<QLabel *>("lblSize")->text()));
    QVERIFY(round.size() > 10);
#endif

    // A value is labelled by its row's caption alone, not by its group box.
    for (const char *name : { "lblFormat", "lblMinimum", "lblFiles", "lblReference" }) {
        QAccessibleInterface *value
            = QAccessible::queryAccessibleInterface(info.findChild<QLabel *>(name));
        const auto labels = value->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.at(0).first->object()->objectName(), QString(name) + "Caption");
#ifndef Q_OS_WIN
        QVERIFY(value->state().focusable);
#endif
    }
}

// What a size leads to is told as a status message is: the line is a notification, read by its
// text. (Its announcement is heard in the AT-SPI run: offscreen, Qt hands events to no one.)
void TestDialogsAccessible::saveLineIsANotification()
{
    TfrmSaveTerrain save;
    save.Prepare(
        "/tmp/dem.tif",
        [](int, SavedFormat) {
            return TerrainPlan { {}, 3, 3 };
        },
        true);
    save.show();
    QVERIFY(QTest::qWaitForWindowExposed(&save));
    auto *line = save.findChild<QLabel *>("lblSummary");
    QAccessibleInterface *summary = QAccessible::queryAccessibleInterface(line);
    QCOMPARE(summary->role(), QAccessible::Notification);
    QVERIFY(!line->text().isEmpty());
    QCOMPARE(summary->text(QAccessible::Name), line->text());
}

QTEST_MAIN(TestDialogsAccessible)
#include "tst_dialogsaccessible.moc"
