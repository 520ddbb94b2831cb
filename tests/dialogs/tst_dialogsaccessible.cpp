#include "dialogs/InfoForm.h"
#include "dialogs/RenameForm.h"
#include "dialogs/SaveTerrainForm.h"
#include "dialogs/WarningForm.h"
#include "platform/Registry.h"
#include "tests/common/SettingsSandbox.h"

#include <QAccessible>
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
};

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

QTEST_MAIN(TestDialogsAccessible)
#include "tst_dialogsaccessible.moc"
