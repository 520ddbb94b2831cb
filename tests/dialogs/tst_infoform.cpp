#include "dialogs/InfoForm.h"

#include "tests/common/TerrainFixtures.h"
#include "tests/common/UnansweredWindows.h"
#include "tests/dialogs/InfoFormTexts.h"
#include "tests/dialogs/TextsShown.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <limits>

using namespace fixtures;

Q_DECLARE_METATYPE(TerrainHeader)

namespace {

QString FileNameText(const TfrmInfo &info)
{
    return info.findChild<QLabel *>("lblFilename")->text();
}

// The header that a file without any chunk reads as.
const QStringList DefaultTexts { "Size: 0", "X Points: 1", "Y Points: 1", "X: 1", "Y: 1", "Z: 1",
    "CRad: 1", "Crvm: 1", "Height scale: 1", "Base height: 0", "Min. altitude: -0.500",
    "Max. altitude: 0.496" };

// The widgets of the .ter layout that the design places, with the file name above them and OK.
const QStringList TerrainPlaces { "lblFilename", "lblSize", "lblxPts", "lblyPts", "lblCRad",
    "lblCrvm", "gbxScal", "lblScalX", "lblScalY", "lblScalZ", "gbxAltw", "lblHeightscale",
    "lblBaseHeight", "lblMinAlt", "lblMaxAlt", "btnOk" };

QList<const QWidget *> TerrainWidgets(const TfrmInfo &info)
{
    QList<const QWidget *> widgets;
    for (const QString &name : TerrainPlaces)
        widgets << info.findChild<QWidget *>(name);
    return widgets;
}

// The dialog's size and the place of each of those widgets in it.
QStringList Geometries(const TfrmInfo &info)
{
    const auto text = [](const QString &name, const QRect &rect) {
        return QString("%1 %2,%3 %4x%5")
            .arg(name)
            .arg(rect.x())
            .arg(rect.y())
            .arg(rect.width())
            .arg(rect.height());
    };
    QStringList geometries { text("window", QRect(QPoint(), info.size())),
        text("minimum", QRect(QPoint(), info.minimumSize())),
        text("maximum", QRect(QPoint(), info.maximumSize())) };
    for (const QWidget *widget : TerrainWidgets(info))
        geometries << text(widget->objectName(), widget->geometry());
    return geometries;
}

const TerrainHeader TerragenHeader { 256, 257, 257, 30, 30, 30, 6370, 0, 500, -20 };
const TerrainHeader DefaultHeader { 0, 1, 1, 1, 1, 1, 1, 1, 1, 0 };
// The lowest base height with the largest height scale.
const TerrainHeader DeepHeader { 256, 257, 257, 30, 30, 30, 6370, 0, 32767, -32768 };
// The longest texts a float gives, in every scale and the radius.
constexpr float Lowest = std::numeric_limits<float>::lowest();
const TerrainHeader LongestHeader { 65535, 65535, 65535, Lowest, Lowest, Lowest, Lowest,
    4294967295u, 32767, -32768 };
const QString LongName = "/data/a_rather_long_name_for_the_terrain_of_the_northern_ridge.ter";

// Runs the information sequence; once the dialog is up as the modal window, presses the key.
// Returns whether it was seen modal; a dialog that the key does not close is closed by force
// so that a fault fails the test instead of hanging it.
bool RunSequence(TfrmInfo &info, const QString &path, Qt::Key key = Qt::Key_Return)
{
    const AnswersWindow answers(info);
    bool seenModal = false;
    int pollsAfterKey = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (pollsAfterKey >= 0) {
            if (++pollsAfterKey > 20 && info.isVisible())
                info.done(-1);
            return;
        }
        if (QApplication::activeModalWidget() == &info && info.isVisible()) {
            seenModal = true;
            pollsAfterKey = 0;
            QTest::keyClick(&info, key);
        }
    });
    poll.start(10);
    ShowTerrainInformation(info, path);
    return seenModal;
}

} // namespace

class TestInfoForm : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void window()
    {
        TfrmInfo info;
        QCOMPARE(info.windowTitle(), QString("Terrain Information"));
        QCOMPARE(info.minimumSize(), QSize(273, 208));
        QCOMPARE(info.maximumSize(), QSize(273, 208));
        // No close box and no system menu: OK is the only way out.
        QVERIFY(info.windowFlags() & Qt::CustomizeWindowHint);
        QVERIFY(!(info.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(info.windowFlags() & Qt::WindowSystemMenuHint));
        QVERIFY(info.findChild<QPushButton *>("btnOk")->isDefault());
    }

    void groupBoxLabels_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("Scale") << "gbxScal" << QStringList { "lblScalX", "lblScalY", "lblScalZ" };
        QTest::newRow("Altitude Data")
            << "gbxAltw"
            << QStringList { "lblHeightscale", "lblBaseHeight", "lblMinAlt", "lblMaxAlt" };
    }

    // The labels keep their designed places in the box's client area under its caption, (6, 1)
    // from its corner and a row every 16 pixels, so none of them touches the caption or a frame
    // line, whatever height the style gives the caption.
    void groupBoxLabels()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, labels);
        TfrmInfo info;
        info.SetHeader(TerrainHeader { 256, 257, 257, 30, 30, 30, 6370, 0, 500, -20 });
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        const auto *group = info.findChild<QGroupBox *>(box);
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect caption = group->style()->subControlRect(
            QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        const QRect client = group->contentsRect();
        QVERIFY(client.top() > caption.bottom());
        for (int row = 0; row < labels.size(); ++row) {
            const QRect label = info.findChild<QLabel *>(labels[row])->geometry();
            QCOMPARE(label.topLeft() - client.topLeft(), QPoint(6, 1 + 16 * row));
            QVERIFY2(label.bottom() <= client.bottom(), qPrintable(labels[row]));
        }
    }

    void setHeader_data()
    {
        QTest::addColumn<TerrainHeader>("header");
        QTest::addColumn<QStringList>("texts");

        QTest::newRow("as Terragen writes it")
            << TerrainHeader { 256, 257, 257, 30, 30, 30, 6370, 0, 500, -20 }
            << QStringList { "Size: 256", "X Points: 257", "Y Points: 257", "X: 30", "Y: 30",
                   "Z: 30", "CRad: 6370", "Crvm: 0", "Height scale: 500", "Base height: -20",
                   "Min. altitude: -270.000", "Max. altitude: 228.047" };
        QTest::newRow("all defaults")
            << TerrainHeader { 0, 1, 1, 1, 1, 1, 1, 1, 1, 0 } << DefaultTexts;
        QTest::newRow("height scale 256, base 100")
            << TerrainHeader { 512, 513, 513, 19.53125f, 0.1f, 6370.5f, 6370.25f, 1, 256, 100 }
            << QStringList { "Size: 512", "X Points: 513", "Y Points: 513", "X: 19.53125", "Y: 0.1",
                   "Z: 6370.5", "CRad: 6370.25", "Crvm: 1", "Height scale: 256", "Base height: 100",
                   "Min. altitude: -28.000", "Max. altitude: 227.000" };
        // A negative height scale puts the larger altitude under "Min.".
        QTest::newRow("negative height scale")
            << TerrainHeader { 256, 257, 129, 30, 30, 30, 6370, 0, -100, 0 }
            << QStringList { "Size: 256", "X Points: 257", "Y Points: 129", "X: 30", "Y: 30",
                   "Z: 30", "CRad: 6370", "Crvm: 0", "Height scale: -100", "Base height: 0",
                   "Min. altitude: 50.000", "Max. altitude: -49.609" };
        QTest::newRow("extremes") << TerrainHeader { 65535, 0, 65535, -2.5f, 3e9f, 0, 0,
            4294967295u, -32768, -32768 }
                                  << QStringList { "Size: 65535", "X Points: 0", "Y Points: 65535",
                                         "X: -2.5", "Y: 3e+09", "Z: 0", "CRad: 0",
                                         "Crvm: 4294967295", "Height scale: -32768",
                                         "Base height: -32768", "Min. altitude: -16384.000",
                                         "Max. altitude: -49024.000" };
    }

    void setHeader()
    {
        QFETCH(TerrainHeader, header);
        QFETCH(QStringList, texts);
        TfrmInfo info;

        info.SetHeader(header);

        QCOMPARE(ValueTexts(info), texts);
        // The labels size themselves to their texts.
        for (const QString &name : ValueLabels) {
            const QLabel *label = info.findChild<QLabel *>(name);
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(name));
        }
    }

    void textsShownWhole_data()
    {
        QTest::addColumn<TerrainHeader>("header");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");

        QTest::newRow("as Terragen writes it") << TerragenHeader << "/data/Alps.ter"
                                               << "Min. altitude: -270.000";
        QTest::newRow("large negative base height") << DeepHeader << "/data/Alps.ter"
                                                    << "Min. altitude: -49151.500";
        QTest::newRow("long float scale")
            << TerrainHeader { 256, 257, 257, 30.123455f, 30, 30, 6370, 0, 500, -20 }
            << "/data/Alps.ter"
            << "X: 30.123455";
        QTest::newRow("longest float scale") << LongestHeader << "/data/Alps.ter"
                                             << "X: -3.4028235e+38";
        QTest::newRow("long file name")
            << TerragenHeader << LongName
            << "Filename: a_rather_long_name_for_the_terrain_of_the_northern_ridge.ter";
        QTest::newRow("everything long") << LongestHeader << LongName << "CRad: -3.4028235e+38";
    }

    // Whatever the texts, each label shows all of it inside its group box and the dialog, no two
    // widgets overlap, a group box leaves as much room right of its labels as left of them, and
    // OK keeps its distance to the right and bottom edges.
    void textsShownWhole()
    {
        QFETCH(TerrainHeader, header);
        QFETCH(QString, path);
        QFETCH(QString, text);
        TfrmInfo info;

        info.SetHeader(header);
        info.SetFileName(path);

        QVERIFY2((QStringList(ValueTexts(info)) << FileNameText(info)).contains(text),
            qPrintable(ValueTexts(info).join(", ")));
        for (const QWidget *widget : TerrainWidgets(info)) {
            if (const auto *label = qobject_cast<const QLabel *>(widget))
                QVERIFY2(NotWhole(*label).isEmpty(), qPrintable(NotWhole(*label)));
            const QRect inWindow(widget->mapTo(&info, QPoint()), widget->size());
            QVERIFY2(info.rect().contains(inWindow), qPrintable(widget->objectName()));
        }
        QVERIFY2(Overlapping(TerrainWidgets(info)).isEmpty(),
            qPrintable(Overlapping(TerrainWidgets(info))));
        for (const char *name : { "gbxScal", "gbxAltw" }) {
            const auto *box = info.findChild<QGroupBox *>(name);
            for (const QLabel *label : box->findChildren<QLabel *>())
                QVERIFY2(box->width() - label->geometry().right() - 1 >= label->x(),
                    qPrintable(label->text()));
        }
        const QRect ok = info.findChild<QPushButton *>("btnOk")->geometry();
        QCOMPARE(ok.size(), QSize(75, 25));
        QCOMPARE(info.width() - ok.right() - 1, 273 - 259);
        QCOMPARE(info.height() - ok.bottom() - 1, 208 - 201);
        QVERIFY(info.width() >= 273 && info.height() >= 208);
        QCOMPARE(info.minimumSize(), info.size());
        QCOMPARE(info.maximumSize(), info.size());
        // The page of the .ter layout grows with the dialog, so it cuts nothing either.
        QCOMPARE(info.findChild<QWidget *>("wgtTerrain")->geometry(), info.rect());
    }

    void designKept_data()
    {
        QTest::addColumn<TerrainHeader>("header");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("pixelSize");

        QTest::newRow("short texts") << DefaultHeader << "/data/a.ter" << 0;
        // The file name keeps its own bold font, which the small one does not change.
        QTest::newRow("long values in a small font") << LongestHeader << "/data/Alps.ter" << 6;
        QTest::newRow("large negative base height in a small font")
            << DeepHeader << "/data/Alps.ter" << 6;
    }

    // Texts that fit the design leave it as it is: the dialog's size and every widget's place
    // are the designed ones, and a label is as large as designed, or as its text where that is
    // larger.
    void designKept()
    {
        QFETCH(TerrainHeader, header);
        QFETCH(QString, path);
        QFETCH(int, pixelSize);
        TfrmInfo designed;
        TfrmInfo info;
        UseFontSize(designed, pixelSize);
        UseFontSize(info, pixelSize);

        info.SetHeader(header);
        info.SetFileName(path);

        QCOMPARE(info.size(), QSize(273, 208));
        QCOMPARE(info.minimumSize(), QSize(273, 208));
        QCOMPARE(info.maximumSize(), QSize(273, 208));
        QCOMPARE(info.findChild<QPushButton *>("btnOk")->geometry(), QRect(184, 176, 75, 25));
        QCOMPARE(info.findChild<QGroupBox *>("gbxScal")->geometry(), QRect(16, 96, 81, 73));
        QCOMPARE(info.findChild<QGroupBox *>("gbxAltw")->geometry(), QRect(120, 80, 137, 89));
        for (const QWidget *widget : TerrainWidgets(designed)) {
            const QWidget *fitted = info.findChild<QWidget *>(widget->objectName());
            QSize size = widget->size();
            if (const auto *label = qobject_cast<const QLabel *>(fitted))
                size = size.expandedTo(label->sizeHint());
            QCOMPARE(fitted->geometry(), QRect(widget->pos(), size));
        }
    }

    void fitsAfreshForEachFile_data()
    {
        QTest::addColumn<TerrainHeader>("header");
        QTest::addColumn<QString>("path");

        QTest::newRow("large negative base height") << DeepHeader << "/data/Alps.ter";
        QTest::newRow("longest float scale") << LongestHeader << "/data/Alps.ter";
        QTest::newRow("long file name") << TerragenHeader << LongName;
    }

    // A file with long texts widens what holds them; the next file, with short ones, finds the
    // dialog as one that never showed the first.
    void fitsAfreshForEachFile()
    {
        QFETCH(TerrainHeader, header);
        QFETCH(QString, path);
        TfrmInfo fresh;
        fresh.SetHeader(DefaultHeader);
        fresh.SetFileName("/data/a.ter");
        TfrmInfo info;
        info.SetHeader(header);
        info.SetFileName(path);
        QVERIFY(Geometries(info) != Geometries(fresh));

        info.SetHeader(DefaultHeader);
        info.SetFileName("/data/a.ter");

        QCOMPARE(Geometries(info), Geometries(fresh));
        QCOMPARE(info.size(), QSize(273, 208));
    }

    void commaLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TfrmInfo info;

        info.SetHeader({ 256, 257, 257, 19.53125f, 30, 30, 6370, 0, 1, 0 });

        const QStringList texts = ValueTexts(info);
        QCOMPARE(texts[3], QString("X: 19,53125"));
        QCOMPARE(texts[10], QString("Min. altitude: -0,500"));
        QCOMPARE(texts[11], QString("Max. altitude: 0,496"));
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");

        QTest::newRow("full path") << "/home/me/terrains/Alps.ter"
                                   << "Filename: Alps.ter";
        QTest::newRow("name alone") << "Alps.ter"
                                    << "Filename: Alps.ter";
#ifdef Q_OS_WIN
        // On Windows a backslash separates folders and a colon ends a drive's name.
        QTest::newRow("backslash") << "C:\\Terrains\\Alps.ter"
                                   << "Filename: Alps.ter";
        QTest::newRow("drive and name") << "D:Alps.ter"
                                        << "Filename: Alps.ter";
#else
        // On Linux these are ordinary characters of a name, not separators.
        QTest::newRow("backslash and colon") << "/data/a\\b:c.ter"
                                             << "Filename: a\\b:c.ter";
#endif
        QTest::newRow("markup in the name") << "/data/<b>x.ter"
                                            << "Filename: <b>x.ter";
    }

    void fileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        TfrmInfo info;

        info.SetFileName(path);

        QCOMPARE(FileNameText(info), text);
        QCOMPARE(info.findChild<QLabel *>("lblFilename")->textFormat(), Qt::PlainText);
    }

    // A name too long for the screen is shortened in its middle, whole in the tooltip, and the
    // dialog, OK included, stays on the screen.
    void longNameStaysOnScreen()
    {
        const QString name = QString("ridge_").repeated(39) + "end.ter";
        QCOMPARE(name.size(), 241);
        // Owned, as in the program, by a framed window: the dialog's own frame comes with its
        // first showing, and until then it is taken to be the owner's.
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        TfrmInfo info(&owner);
        info.SetHeader(TerragenHeader);
        info.SetFileName("/data/" + name);
        const QLabel *label = info.findChild<QLabel *>("lblFilename");
        QVERIFY(label->text().startsWith("Filename: ridge_ridge_"));
        QVERIFY(label->text().endsWith("_end.ter"));
        QVERIFY(label->text().contains(QChar(0x2026)));
        QCOMPARE(label->toolTip(), name);

        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        const QRect area = info.screen()->availableGeometry();
        QVERIFY2(area.contains(info.frameGeometry()),
            qPrintable(QString("%1 px wide on a %2 px screen")
                           .arg(info.frameGeometry().width())
                           .arg(area.width())));
        QVERIFY(label->geometry().right() < info.width());

        // A name that fits is shown whole, without a tooltip.
        info.SetFileName(LongName);
        QCOMPARE(FileNameText(info), "Filename: " + LongName.mid(LongName.lastIndexOf('/') + 1));
        QVERIFY(label->toolTip().isEmpty());
    }

    void sequence_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("write");
        QTest::addColumn<QStringList>("texts");

        QTest::newRow("terrain file")
            << TerrainBytes(
                   65, 33, [](int, int) { return 0; }, -1, 256, 100)
            << true
            << QStringList { "Size: 32", "X Points: 65", "Y Points: 33", "X: 30", "Y: 30", "Z: 30",
                   "CRad: 6370", "Crvm: 0", "Height scale: 256", "Base height: 100",
                   "Min. altitude: -28.000", "Max. altitude: 227.000" };
        const QByteArray noAltw = QByteArray("TERRAGENTERRAIN ") + "SIZE" + U16(64) + U16(0)
            + "XPTS" + U16(65) + U16(0) + "YPTS" + U16(65) + U16(0);
        QTest::newRow("no ALTW chunk")
            << noAltw << true
            << QStringList { "Size: 64", "X Points: 65", "Y Points: 65", "X: 1", "Y: 1", "Z: 1",
                   "CRad: 1", "Crvm: 1", "Height scale: 1", "Base height: 0",
                   "Min. altitude: -0.500", "Max. altitude: 0.496" };
        const QByteArray sizeOnly = QByteArray("TERRAGENTERRAIN ") + "SIZE" + U16(128) + U16(0)
            + "ALTW" + U16(500) + U16(quint16(-20));
        QTest::newRow("SIZE without point counts")
            << sizeOnly << true
            << QStringList { "Size: 128", "X Points: 129", "Y Points: 129", "X: 1", "Y: 1", "Z: 1",
                   "CRad: 1", "Crvm: 1", "Height scale: 500", "Base height: -20",
                   "Min. altitude: -270.000", "Max. altitude: 228.047" };
        QTest::newRow("file that cannot be opened") << QByteArray() << false << DefaultTexts;
    }

    void sequence()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, write);
        QFETCH(QStringList, texts);
        QTemporaryDir folder;
        const QString path = folder.filePath("Some Terrain.ter");
        if (write)
            QVERIFY(WriteFile(path, bytes));
        TfrmInfo info;

        QVERIFY(RunSequence(info, path));

        QCOMPARE(info.result(), int(QDialog::Accepted));
        QCOMPARE(ValueTexts(info), texts);
        QCOMPARE(FileNameText(info), QString("Filename: Some Terrain.ter"));
    }

    void secondUseShowsOnlySecondFile()
    {
        QTemporaryDir folder;
        const QString first = folder.filePath("first.ter");
        QVERIFY(WriteFile(first, TerrainBytes(9, 9, [](int, int) { return 0; })));
        TfrmInfo info;
        QVERIFY(RunSequence(info, first));
        QCOMPARE(ValueTexts(info)[8], QString("Height scale: 500"));

        QVERIFY(RunSequence(info, folder.filePath("gone.ter")));

        QCOMPARE(ValueTexts(info), DefaultTexts);
        QCOMPARE(FileNameText(info), QString("Filename: gone.ter"));
    }

    void escapeDoesNotCloseEnterDoes()
    {
        TfrmInfo info;
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));

        QTest::keyClick(&info, Qt::Key_Escape);
        QVERIFY(info.isVisible());

        QTest::keyClick(&info, Qt::Key_Return);
        QVERIFY(!info.isVisible());
        QCOMPARE(info.result(), int(QDialog::Accepted));
    }

    void okButtonCloses()
    {
        TfrmInfo info;
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));

        QTest::mouseClick(info.findChild<QPushButton *>("btnOk"), Qt::LeftButton);

        QVERIFY(!info.isVisible());
        QCOMPARE(info.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestInfoForm)
#include "tst_infoform.moc"
