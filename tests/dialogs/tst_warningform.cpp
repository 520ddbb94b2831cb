#include "dialogs/WarningForm.h"
#include "tests/common/SettingsSandbox.h"

#include "platform/Registry.h"
#include "tests/dialogs/TextsShown.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// The Terragen warning's texts in the font the dialog gets: each label shows all of its lines,
// and the dialog keeps its design wherever they fit it.
class TestWarningForm : public QObject
{
    Q_OBJECT

    SettingsSandbox settings;

private slots:
    void initTestCase()
    {
        // The dialog reads its check box from the settings, under the key the browser makes.
        QVERIFY(settings.isValid());
        TRegistry registry;
        QVERIFY(registry.OpenKey(OrvanelKey, true));
        registry.CloseKey();
    }

    void texts_data() { AddFontRows(); }

    // A label that needs more lines grows down by as many pixels as they take, and everything
    // below it, and the window, move and grow by as much; nothing else changes.
    void texts()
    {
        QFETCH(int, pixelSize);
        QFETCH(bool, fits);
        TfrmWarning warning;
        UseFontSize(warning, pixelSize);
        const auto *warn = warning.findChild<QLabel *>("lblWarn1");
        const auto *instructions = warning.findChild<QLabel *>("lblIntructions");
        QCOMPARE(warn->text(),
            QString("There is already a copy of Terragen open.  If you continue, a new copy will "
                    "be opened with the selected terrain loaded."));
        QCOMPARE(
            instructions->text(), QString("Click OK to continue, or Cancel to return to Orvanel."));

        for (const QLabel *label : { warn, instructions })
            QVERIFY2(NotWhole(*label).isEmpty(), qPrintable(NotWhole(*label)));
        const QList<const QWidget *> widgets { warning.findChild<QLabel *>("Image1"), warn,
            instructions, warning.cbxNoShow(), warning.findChild<QPushButton *>("btnOK"),
            warning.findChild<QPushButton *>("btnCancel") };
        QVERIFY2(Overlapping(widgets).isEmpty(), qPrintable(Overlapping(widgets)));

        const int warnGrows = std::max(0, warn->heightForWidth(281) - 26);
        const int instructionsGrow = std::max(0, instructions->heightForWidth(248) - 25);
        if (fits)
            QCOMPARE(warnGrows + instructionsGrow, 0);
        const int below = warnGrows + instructionsGrow;
        const QList<QRect> expected { QRect(8, 16, 32, 32), QRect(56, 8, 281, 26 + warnGrows),
            QRect(56, 44 + warnGrows, 248, 25 + instructionsGrow), QRect(56, 80 + below, 180, 17),
            QRect(95, 104 + below, 75, 25), QRect(176, 104 + below, 75, 25) };
        for (qsizetype i = 0; i < widgets.size(); ++i)
            QCOMPARE(widgets[i]->geometry(), expected[i]);
        QCOMPARE(warning.size(), QSize(345, 138 + below));
        QCOMPARE(warning.minimumSize(), warning.size());
        QCOMPARE(warning.maximumSize(), warning.size());
    }

    // Back to the font it gets, the dialog fits it again from its design.
    void fontChangedBack()
    {
        TfrmWarning fresh;
        TfrmWarning warning;
        const QFont gets = warning.font();
        QFont small = gets;
        small.setPixelSize(6);
        warning.setFont(small);
        QCOMPARE(warning.size(), QSize(345, 138));

        warning.setFont(gets);

        QCOMPARE(warning.size(), fresh.size());
        for (const QWidget *widget : fresh.findChildren<QWidget *>())
            QCOMPARE(
                warning.findChild<QWidget *>(widget->objectName())->geometry(), widget->geometry());
    }
};

QTEST_MAIN(TestWarningForm)
#include "tst_warningform.moc"
