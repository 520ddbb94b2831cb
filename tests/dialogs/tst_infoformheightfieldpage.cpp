#include "dialogs/InfoForm.h"

#include "tests/common/HeightfieldInfoFixtures.h"
#include "tests/dialogs/InfoFormTexts.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

// Lets the record travel in a QVariant, which the test data columns and QFETCH need. It stands
// outside the unnamed namespace because the macro specialises a template of Qt's at global scope.
Q_DECLARE_METATYPE(HeightfieldInfo)

namespace {

// A GeoTIFF of 30 m pixels in UTM, with a side file.
HeightfieldInfo Utm()
{
    HeightfieldInfo info;
    info.readable = true;
    info.driver = "GTiff";
    info.driverName = "GeoTIFF";
    info.dataType = "Float32";
    info.xPoints = 3000;
    info.yPoints = 2000;
    info.scaleX = 30;
    info.scaleY = 30;
    info.hasGeotransform = true;
    // The extent agrees with size and scale: 3000 pixels of 30 make the 90000 from west to east,
    // and 2000 of them the 60000 from south to north. The rows that change one member do not keep
    // this up, since they look at a single label.
    info.west = 500000;
    info.east = 590000;
    info.south = 4100000;
    info.north = 4160000;
    info.referenceName = "WGS 84 / UTM zone 32N";
    info.epsgCode = 32632;
    info.verticalUnit = "metre";
    info.hasNoData = true;
    info.noData = -9999;
    info.minimum = -352.25;
    info.maximum = 2800.5;
    info.files = QStringList { "/data/dem.tif", "/data/dem.tif.aux.xml" };
    return info;
}

// A record with nothing but the reason set; readable stays at its default. An empty reason is a
// case of its own, see unreadableWithoutReason.
HeightfieldInfo Unreadable(const QString &why)
{
    HeightfieldInfo info;
    info.readError = why;
    return info;
}

// Takes the record by value, so the change works on a copy and the caller's record can serve for
// further rows. The change is any callable that accepts a HeightfieldInfo reference.
template <typename Change> HeightfieldInfo With(HeightfieldInfo info, Change change)
{
    change(info);
    return info;
}

// Object names of what belongs to the .ter layout and must be hidden on the heightfield page: the
// shared list of value labels and two more widgets.
const QStringList TerrainWidgets = QStringList(ValueLabels) << "gbxScal"
                                                            << "gbxAltw";

// The heightfield page's value labels.
const QStringList HeightfieldValueLabels { "lblFormat", "lblDataType", "lblPoints", "lblPixelSize",
    "lblFiles", "lblReference", "lblWestEast", "lblSouthNorth", "lblVerticalUnit",
    "lblVerticalDatum", "lblNoData", "lblScale", "lblOffset", "lblMinimum", "lblMaximum" };

// Asks isVisibleTo rather than isVisible, so it also works on a dialog that has not been shown: a
// label counts if it would appear together with the dialog. One inside a hidden parent does not
// count.
QList<QLabel *> ShownLabels(const TfrmInfo &info)
{
    QList<QLabel *> shown;
    for (QLabel *label : info.findChildren<QLabel *>())
        if (label->isVisibleTo(&info))
            shown << label;
    return shown;
}

// A visible label without text adds an empty string, so a comparison with a full list of texts
// also finds empty labels that should be hidden.
QStringList ShownTexts(const TfrmInfo &info)
{
    QStringList texts;
    for (const QLabel *label : ShownLabels(info))
        texts << label->text();
    return texts;
}

// Why the label's text is not shown whole, or empty when it is: the label is as large as its
// text needs (a wrapping one as tall as its lines, and wider than its widest word), and every
// widget it lies in shows all of it, but for a scroll area's height.
QString Cut(const QLabel *label)
{
    const QString name = label->objectName() + " \"" + label->text() + "\": ";
    const QRect text = label->contentsRect();
    // The size hint of a wrapping label is for a width that Qt picks, so the label is measured by
    // the height it needs at the width it has.
    if (label->wordWrap()) {
        if (label->height() < label->heightForWidth(label->width()))
            return name + "fewer lines than it needs";
        // A word too long for a line is not broken but runs past the edge, which the height alone
        // does not reveal. Each piece between white space is therefore measured by itself.
        for (const QString &word : label->text().split(QRegularExpression("\\s+")))
            if (label->fontMetrics().horizontalAdvance(word) > text.width())
                return name + "a word wider than the label";
    } else if (label->width() < label->sizeHint().width()
        || label->height() < label->sizeHint().height()) {
        return name + "smaller than its text";
    }
    // A list in a scroll area may scroll up and down, never sideways.
    bool scrolls = false;
    // The whole chain of parents is searched first, because the answer decides how every level of
    // the next loop compares: with a scroll area anywhere above the label, only left and right
    // count.
    for (const QWidget *outer = label->parentWidget(); outer; outer = outer->parentWidget())
        scrolls = scrolls || qobject_cast<const QScrollArea *>(outer);
    const QWidget *window = label->window();
    // Climbs from the label to the window and maps the label's own rectangle into each parent in
    // turn. Checking the direct parent would not do, as a widget further out can clip what the
    // inner one shows whole.
    for (const QWidget *inner = label; inner != window; inner = inner->parentWidget()) {
        const QWidget *outer = inner->parentWidget();
        const QRect area = QRect(label->mapTo(outer, QPoint(0, 0)), label->size());
        const QRect shown = outer->rect();
        const bool inside = scrolls ? area.left() >= shown.left() && area.right() <= shown.right()
                                    : shown.contains(area);
        if (!inside)
            return name + "cut by " + outer->objectName();
    }
    return {};
}

// The part of the widget that its parents show, in the window's coordinates.
QRect ShownRect(const QWidget *widget)
{
    const QWidget *window = widget->window();
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *outer = widget->parentWidget(); outer != window;
         outer = outer->parentWidget())
        shown &= QRect(outer->mapTo(window, QPoint(0, 0)), outer->size());
    return shown;
}

struct WidgetState
{
    QString name;
    QRect geometry;
    bool visible;
    QString text;
    // Compares all four members, so a change of place, visibility or text alone makes two states
    // differ.
    bool operator==(const WidgetState &) const = default;
};

// Everything the user sees of the dialog: its size and every widget's place, visibility and text.
QList<WidgetState> Snapshot(const TfrmInfo &info)
{
    // The first three entries stand for the dialog itself. The minimum and maximum sizes are
    // included because a dialog can have the right size and still keep the limits of an earlier
    // page.
    QList<WidgetState> state { { "window", QRect(QPoint(), info.size()), true, {} },
        { "minimum", QRect(QPoint(), info.minimumSize()), true, {} },
        { "maximum", QRect(QPoint(), info.maximumSize()), true, {} } };
    // The entries follow the order of findChildren and are later compared by position, so two
    // dialogs match only if they hold the same widgets in the same order, hidden ones included.
    for (const QWidget *widget : info.findChildren<QWidget *>()) {
        // Of a hidden widget only that it is hidden.
        if (!widget->isVisibleTo(&info)) {
            // Old geometry and text may linger in a hidden widget without the user noticing, so
            // they are left blank here and cannot make two dialogs differ.
            state << WidgetState { widget->objectName(), {}, false, {} };
            continue;
        }
        const auto *label = qobject_cast<const QLabel *>(widget);
        state << WidgetState { widget->objectName(),
            QRect(widget->mapTo(&info, QPoint(0, 0)), widget->size()), true,
            label ? label->text() : QString() };
    }
    return state;
}

// Reports the first pair of entries that differ, as name, position, size, visibility and text
// before and after. If the shorter list matches the start of the longer one, the lengths are what
// differs.
QString Describe(const QList<WidgetState> &first, const QList<WidgetState> &second)
{
    for (qsizetype i = 0; i < std::min(first.size(), second.size()); ++i) {
        const WidgetState &a = first[i];
        const WidgetState &b = second[i];
        if (!(a == b))
            return QString("%1 %2,%3 %4x%5 %6 \"%7\" became %8 %9,%10 %11x%12 %13 \"%14\"")
                .arg(a.name)
                .arg(a.geometry.x())
                .arg(a.geometry.y())
                .arg(a.geometry.width())
                .arg(a.geometry.height())
                .arg(int(a.visible))
                .arg(a.text, b.name)
                .arg(b.geometry.x())
                .arg(b.geometry.y())
                .arg(b.geometry.width())
                .arg(b.geometry.height())
                .arg(int(b.visible))
                .arg(b.text);
    }
    return "a different number of widgets";
}

} // namespace

// The information dialog's page for heightfields of other formats, filled from hand-made values.
class TestInfoFormHeightfieldPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every data row. commaLocale changes the default locale of
    // the whole process, and a failed check leaves the test at once, so resetting it at the end of
    // that test would not be enough: later rows expect a decimal point.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void rowTexts_data()
    {
        QTest::addColumn<HeightfieldInfo>("info");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");

        const HeightfieldInfo srtm = fixtures::SrtmTileInfo();
        const auto stated = [](HeightfieldInfo &i) {
            i.minimum = 0;
            i.maximum = 1000;
            i.statedRangeDiffers = true;
            i.statedMinimum = 300;
            i.statedMaximum = 600;
        };
        QTest::newRow("minimum the file states otherwise") << With(srtm, stated) << "lblMinimum"
                                                           << "0.000 (the file states 300.000)";
        QTest::newRow("maximum the file states otherwise") << With(srtm, stated) << "lblMaximum"
                                                           << "1000.000 (the file states 600.000)";
        QTest::newRow("a unit that is no length")
            << With(srtm, [](HeightfieldInfo &i) { i.verticalUnit = "furlong"; })
            << "lblVerticalUnit"
            << "furlong (unknown, taken as metres)";
        QTest::newRow("a unit in ESRI's spelling")
            << With(srtm, [](HeightfieldInfo &i) { i.verticalUnit = "Foot_US"; })
            << "lblVerticalUnit"
            << "Foot_US";
        QTest::newRow("format") << srtm << "lblFormat"
                                << "SRTMHGT File Format (SRTMHGT)";
        QTest::newRow("format without a long name")
            << With(srtm, [](HeightfieldInfo &i) { i.driverName.clear(); }) << "lblFormat"
            << "SRTMHGT";
        QTest::newRow("data type") << srtm << "lblDataType"
                                   << "Int16";
        QTest::newRow("size") << With(Utm(), [](HeightfieldInfo &i) { i.yPoints = 1201; })
                              << "lblPoints"
                              << "3000 × 1201 points";
        QTest::newRow("degrees with ground size")
            << srtm << "lblPixelSize"
            << "0.000833333° × 0.000833333° (64.9 m × 92.7 m)";
        QTest::newRow("degrees without ground size")
            << With(srtm, [](HeightfieldInfo &i) { i.groundScaleX = i.groundScaleY = 0; })
            << "lblPixelSize"
            << "0.000833333° × 0.000833333°";
        QTest::newRow("degrees, west to east") << srtm << "lblWestEast"
                                               << "5.999583° to 7.000417°";
        QTest::newRow("degrees, south to north") << srtm << "lblSouthNorth"
                                                 << "44.999583° to 46.000417°";
        QTest::newRow("degrees, west of Greenwich") << With(srtm,
            [](HeightfieldInfo &i) {
                i.west = -1.5;
                i.east = -0.5;
            }) << "lblWestEast"
                                                    << "-1.5° to -0.5°";
        QTest::newRow("geographic reference") << srtm << "lblReference"
                                              << "WGS 84 (EPSG:4326)";
        const HeightfieldInfo utm = Utm();
        QTest::newRow("projected pixel size") << utm << "lblPixelSize"
                                              << "30 × 30";
        QTest::newRow("projected, west to east") << utm << "lblWestEast"
                                                 << "500000 to 590000";
        QTest::newRow("projected, south to north") << utm << "lblSouthNorth"
                                                   << "4100000 to 4160000";
        QTest::newRow("projected, a million and fractions") << With(utm,
            [](HeightfieldInfo &i) {
                i.west = 1000000;
                i.east = 1234567.8912345;
            }) << "lblWestEast"
                                                            << "1000000 to 1234567.891";
        QTest::newRow("projected, fine pixels")
            << With(utm, [](HeightfieldInfo &i) { i.scaleX = i.scaleY = 0.1 + 0.2; })
            << "lblPixelSize"
            << "0.3 × 0.3";
        QTest::newRow("projected reference") << utm << "lblReference"
                                             << "WGS 84 / UTM zone 32N (EPSG:32632)";
        QTest::newRow("no reference system") << With(utm,
            [](HeightfieldInfo &i) {
                i.referenceName.clear();
                i.epsgCode = 0;
            }) << "lblReference"
                                             << "none";
        QTest::newRow("reference without EPSG code")
            << With(utm, [](HeightfieldInfo &i) { i.epsgCode = 0; }) << "lblReference"
            << "WGS 84 / UTM zone 32N";
        QTest::newRow("no geotransform: pixel size")
            << With(utm, [](HeightfieldInfo &i) { i.hasGeotransform = false; }) << "lblPixelSize"
            << "not given";
        QTest::newRow("no geotransform: extent")
            << With(utm, [](HeightfieldInfo &i) { i.hasGeotransform = false; }) << "lblSouthNorth"
            << "not given";
        QTest::newRow("vertical unit") << utm << "lblVerticalUnit"
                                       << "metre";
        QTest::newRow("no vertical unit") << srtm << "lblVerticalUnit"
                                          << "not given";
        QTest::newRow("vertical datum") << With(
            utm, [](HeightfieldInfo &i) { i.verticalDatum = "North American Vertical Datum 1988"; })
                                        << "lblVerticalDatum"
                                        << "North American Vertical Datum 1988";
        QTest::newRow("no vertical datum") << utm << "lblVerticalDatum"
                                           << "not given";
        QTest::newRow("NoData value") << utm << "lblNoData"
                                      << "-9999";
        QTest::newRow("NoData, a float's shortest text")
            << With(utm, [](HeightfieldInfo &i) { i.noData = double(-3.4028235e38f); })
            << "lblNoData"
            << "-3.4028235e+38";
        QTest::newRow("NoData alpha band") << With(utm,
            [](HeightfieldInfo &i) {
                i.hasNoData = false;
                i.alphaMask = true;
            }) << "lblNoData"
                                           << "alpha band";
        QTest::newRow("no NoData")
            << With(utm, [](HeightfieldInfo &i) { i.hasNoData = false; }) << "lblNoData"
            << "none";
        QTest::newRow("scale") << With(utm, [](HeightfieldInfo &i) { i.scale = 0.1; }) << "lblScale"
                               << "0.1";
        QTest::newRow("offset") << With(utm, [](HeightfieldInfo &i) { i.offset = -1000.5; })
                                << "lblOffset"
                                << "-1000.5";
        QTest::newRow("no scale") << utm << "lblScale"
                                  << "1";
        QTest::newRow("no offset") << utm << "lblOffset"
                                   << "0";
        QTest::newRow("minimum") << utm << "lblMinimum"
                                 << "-352.250";
        QTest::newRow("maximum") << utm << "lblMaximum"
                                 << "2800.500";
        QTest::newRow("lowest minimum, kept to the thousandth")
            << With(utm, [](HeightfieldInfo &i) { i.minimum = -99999.999; }) << "lblMinimum"
            << "-99999.999";
        QTest::newRow("estimated minimum")
            << With(utm, [](HeightfieldInfo &i) { i.rangeExact = false; }) << "lblMinimum"
            << "-352.250 (estimated)";
        QTest::newRow("estimated maximum")
            << With(utm, [](HeightfieldInfo &i) { i.rangeExact = false; }) << "lblMaximum"
            << "2800.500 (estimated)";
        QTest::newRow("rotated") << With(utm, [](HeightfieldInfo &i) { i.rotated = true; })
                                 << "lblRotated"
                                 << "Rotated grid: drawn as stored, not north up.";
        QTest::newRow("one file") << srtm << "lblFiles"
                                  << "N45E006.hgt";
        QTest::newRow("one file's caption") << srtm << "lblFilesCaption"
                                            << "File:";
        QTest::newRow("files by name, one a line") << utm << "lblFiles"
                                                   << "dem.tif\ndem.tif.aux.xml";
        QTest::newRow("files' caption") << utm << "lblFilesCaption"
                                        << "Files:";
    }

    void rowTexts()
    {
        QFETCH(HeightfieldInfo, info);
        QFETCH(QString, label);
        QFETCH(QString, text);
        TfrmInfo dialog;

        dialog.SetHeightfieldInfo(info);

        // findChild gives null for an unknown name, so the pointer is checked before use, with the
        // name as the message.
        const QLabel *shown = dialog.findChild<QLabel *>(label);
        QVERIFY2(shown, qPrintable(label));
        QVERIFY(shown->isVisibleTo(&dialog));
        QCOMPARE(shown->text(), text);
    }

    void commaLocale_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("pixel size") << "lblPixelSize"
                                    << "0,000833333° × 0,000833333° (64,9 m × 92,7 m)";
        QTest::newRow("extent") << "lblWestEast"
                                << "5,999583° to 7,000417°";
        QTest::newRow("minimum") << "lblMinimum"
                                 << "-0,500";
        QTest::newRow("maximum") << "lblMaximum"
                                 << "99999,999";
    }

    // Numbers take the user's decimal separator and no digit grouping.
    void commaLocale()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TfrmInfo dialog;

        dialog.SetHeightfieldInfo(With(fixtures::SrtmTileInfo(), [](HeightfieldInfo &i) {
            i.minimum = -0.5;
            i.maximum = 99999.999;
        }));

        const QLabel *shown = dialog.findChild<QLabel *>(label);
        QVERIFY2(shown, qPrintable(label));
        QCOMPARE(shown->text(), text);
    }

    void rotatedLineOnlyWhenRotated()
    {
        TfrmInfo dialog;
        dialog.SetHeightfieldInfo(With(Utm(), [](HeightfieldInfo &i) { i.rotated = true; }));
        QVERIFY(ShownTexts(dialog).contains("Rotated grid: drawn as stored, not north up."));

        // The same dialog is used again on purpose: the line has to be hidden by the second call,
        // not just be absent at the start.
        dialog.SetHeightfieldInfo(Utm());

        for (const QString &text : ShownTexts(dialog))
            QVERIFY2(!text.contains("Rotated"), qPrintable(text));
    }

    void textsFit_data()
    {
        QTest::addColumn<HeightfieldInfo>("info");
        QTest::addColumn<QString>("path");

        QTest::newRow("lowest heights") << With(Utm(), [](HeightfieldInfo &i) {
            i.minimum = -99999.999;
            i.maximum = -99998.999;
            i.rangeExact = false;
        }) << "/data/dem.tif";
        QTest::newRow("highest heights") << With(Utm(), [](HeightfieldInfo &i) {
            i.minimum = 99998.999;
            i.maximum = 99999.999;
            i.rangeExact = false;
            i.noData = -3.4028234663852886e38;
        }) << "/data/dem.tif";
        QTest::newRow("a stated range far from the data's") << With(Utm(), [](HeightfieldInfo &i) {
            i.minimum = -99999.999;
            i.maximum = 99999.999;
            i.statedRangeDiffers = true;
            i.statedMinimum = -99998.999;
            i.statedMaximum = 99998.999;
            i.verticalUnit = "hundredths of a furlong";
        }) << "/data/dem.tif";
        QTest::newRow("long reference name") << With(Utm(), [](HeightfieldInfo &i) {
            i.referenceName = "NAD83(2011) / UTM zone 10N + NAVD88 height - Geoid12B "
                              "(metre), as the survey of the northern valleys "
                              "delivered it in its second edition";
            i.epsgCode = 6339;
        }) << "/data/dem.tif";
        QTest::newRow("degrees, rotated, alpha band") << With(
            fixtures::SrtmTileInfo(), [](HeightfieldInfo &i) {
                i.rotated = true;
                i.alphaMask = true;
                i.scale = 0.001;
                i.offset = -32768.125;
            }) << "/data/N45E006.hgt";
        QStringList many;
        for (int i = 1; i <= 24; ++i)
            many << QString("/data/survey/valley_%1.tif.aux.xml").arg(i);
        QTest::newRow("many files") << With(Utm(), [&](HeightfieldInfo &i) { i.files = many; })
                                    << "/data/survey/valley_1.tif";
        QTest::newRow("long file name") << With(Utm(), [](HeightfieldInfo &i) {
            i.files = QStringList {
                "/data/a_rather_long_name_for_a_digital_elevation_model_of_the_valley.tif"
            };
        }) << "/data/a_rather_long_name_for_a_digital_elevation_model_of_the_valley.tif";
        QTest::newRow("file that cannot be read") << Unreadable(
            "/home/someone/Terrains/An Unusually Long Folder Name/"
            "another_folder_without_spaces_in_it/broken.tif: TIFFReadDirectory: "
            "Failed to read directory at offset 1234567; the file may be cut short "
            "or not a TIFF file at all.") << "/home/someone/broken.tif";
    }

    // Every shown label shows its whole text, nothing overlaps, and the dialog is as large as its
    // content but cannot be resized.
    void textsFit()
    {
        QFETCH(HeightfieldInfo, info);
        QFETCH(QString, path);
        TfrmInfo dialog;

        dialog.SetHeightfieldInfo(info);
        dialog.SetFileName(path);
        // Sizes and positions are checked on a window that is really exposed, once the layout has
        // been applied.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        const QList<QLabel *> labels = ShownLabels(dialog);
        // Keeps the loops below from passing because they found next to nothing to check.
        QVERIFY(labels.size() > 2);
        for (const QLabel *label : labels) {
            const QString cut = Cut(label);
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
        }
        const auto *ok = dialog.findChild<QPushButton *>("btnOk");
        // Finding the button at its own centre proves that no other widget lies on top of it. Its
        // geometry is used as dialog coordinates, which holds for a direct child of the dialog.
        QCOMPARE(dialog.childAt(ok->geometry().center()), ok);
        // QRect's right and bottom are the last pixels inside, so 14 columns stay free beside the
        // button and 7 rows below it. The .ter layout has the same margins: 184 + 75 - 1 = 258 =
        // 273 - 15, and 176 + 25 - 1 = 200 = 208 - 8.
        QCOMPARE(ok->geometry().right(), dialog.width() - 15);
        QCOMPARE(ok->geometry().bottom(), dialog.height() - 8);
        for (const QLabel *label : labels) {
            const QRect place = ShownRect(label);
            QVERIFY2(!place.intersects(ok->geometry()), qPrintable(label->objectName()));
            for (const QLabel *other : labels) {
                QVERIFY2(other == label || !place.intersects(ShownRect(other)),
                    qPrintable(label->objectName() + " and " + other->objectName()));
            }
        }
        // Equal minimum and maximum sizes are what stops the user from resizing the dialog.
        QCOMPARE(dialog.minimumSize(), dialog.size());
        QCOMPARE(dialog.maximumSize(), dialog.size());
        // 273 by 208 is the size of the .ter layout; the heightfield page may grow beyond it but
        // not shrink below.
        QVERIFY(dialog.width() >= 273 && dialog.height() >= 208);
        // Within reason: no wider than a small screen.
        QVERIFY2(dialog.width() <= 800, qPrintable(QString::number(dialog.width())));
    }

    // A long list of files scrolls: the dialog grows with the list up to eight names, and no more.
    void manyFilesScroll()
    {
        const auto files = [](int count) {
            QStringList names;
            for (int i = 1; i <= count; ++i)
                names << QString("/data/part_%1.bin").arg(i);
            return With(Utm(), [&](HeightfieldInfo &i) { i.files = names; });
        };
        TfrmInfo seven;
        seven.SetHeightfieldInfo(files(7));
        TfrmInfo eight;
        eight.SetHeightfieldInfo(files(8));
        TfrmInfo dialog;

        dialog.SetHeightfieldInfo(files(24));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // Seven against eight shows that the dialog still grows at that point, 24 against eight
        // that it has stopped. Two of the dialogs are never shown, so SetHeightfieldInfo itself
        // must set the height.
        QVERIFY(eight.height() > seven.height());
        QCOMPARE(dialog.height(), eight.height());
        const auto *list = dialog.findChild<QLabel *>("lblFiles");
        QVERIFY(list);
        QCOMPARE(list->text().split('\n').size(), 24);
        // The widget of a QScrollArea is a child of its viewport, so the scroll area is the
        // label's grandparent.
        const auto *scroll = qobject_cast<QScrollArea *>(list->parentWidget()->parentWidget());
        QVERIFY(scroll);
        QVERIFY(scroll->verticalScrollBar()->isVisibleTo(&dialog));
        // The range covers just the hidden part of the list: a smaller one would leave the last
        // names out of reach, a larger one would scroll into empty space.
        QCOMPARE(
            scroll->verticalScrollBar()->maximum(), list->height() - scroll->viewport()->height());
        QVERIFY(!eight.findChild<QScrollArea *>()->verticalScrollBar()->isVisibleTo(&eight));
    }

    void unreadableFile_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("GDAL's reason")
            << "broken.tif: TIFFReadDirectory: Failed to read directory at offset 1234.";
        // A QLabel left to detect the format itself would take this for rich text and show a bold
        // x without the tags.
        QTest::newRow("markup in the reason") << "<b>x</b> is not a supported file format.";
    }

    void unreadableFile()
    {
        QFETCH(QString, why);
        TfrmInfo dialog;

        dialog.SetHeightfieldInfo(Unreadable(why));

        const QStringList texts = ShownTexts(dialog);
        QVERIFY2(texts.contains("This file cannot be read:"), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(why), qPrintable(texts.join('|')));
        // The text check above cannot find this, as text() returns the tags whether or not they
        // are drawn as markup. The format is therefore checked on every shown label.
        for (const QLabel *label : ShownLabels(dialog))
            QCOMPARE(label->textFormat(), Qt::PlainText);
        // No values of an empty file.
        const QStringList values = QStringList(HeightfieldValueLabels) << TerrainWidgets;
        for (const QString &name : values) {
            const QWidget *widget = dialog.findChild<QWidget *>(name);
            // A widget that does not exist counts as not shown, so the test does not depend on
            // when the dialog creates its widgets.
            QVERIFY2(!widget || !widget->isVisibleTo(&dialog), qPrintable(name));
        }
    }

    void unreadableWithoutReason()
    {
        TfrmInfo dialog;

        dialog.SetHeightfieldInfo(Unreadable({}));

        QStringList texts = ShownTexts(dialog);
        // Sorted because the order in which the labels are found does not matter. The list must
        // match in full: without a reason the sentence ends in a full stop, not a colon, and the
        // label for the file name, never set here, may not add an empty text.
        texts.sort();
        QCOMPARE(texts, (QStringList { "Filename:", "This file cannot be read." }));
    }

    // The Terrain Information of a .ter file after a heightfield's is the same, to the pixel, as
    // that of a dialog that never showed a heightfield; and none of the heightfield's widgets
    // remains.
    void terrainLayoutComesBack_data()
    {
        QTest::addColumn<HeightfieldInfo>("info");
        QTest::newRow("values") << With(Utm(), [](HeightfieldInfo &i) {
            i.rotated = true;
            i.maximum = 99999.999;
        });
        QTest::newRow("cannot be read") << Unreadable("not a supported file format");
    }

    void terrainLayoutComesBack()
    {
        QFETCH(HeightfieldInfo, info);
        const TerrainHeader header { 256, 257, 257, 30, 30, 30, 6370, 0, 500, -20 };
        // The reference: a dialog given just the header and the name. The other one gets the same
        // calls before and after its turn as a heightfield page.
        TfrmInfo fresh;
        fresh.SetHeader(header);
        fresh.SetFileName("/data/Alps.ter");
        TfrmInfo dialog;
        dialog.SetHeader(header);
        dialog.SetFileName("/data/Alps.ter");

        dialog.SetHeightfieldInfo(info);
        dialog.SetFileName("/data/a_rather_long_name_for_a_digital_elevation_model.tif");
        // Makes sure that the heightfield page did change the size; otherwise finding the old size
        // again would prove nothing.
        QVERIFY(dialog.size() != QSize(273, 208));
        // The header is the one the dialog already had, and yet this call must bring the whole
        // .ter layout back.
        dialog.SetHeader(header);
        dialog.SetFileName("/data/Alps.ter");

        const QList<WidgetState> expected = Snapshot(fresh);
        const QList<WidgetState> actual = Snapshot(dialog);
        QVERIFY2(actual == expected, qPrintable(Describe(expected, actual)));
        QCOMPARE(dialog.size(), QSize(273, 208));
        const auto *ok = dialog.findChild<QPushButton *>("btnOk");
        QCOMPARE(ok->geometry(), QRect(184, 176, 75, 25));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.childAt(ok->geometry().center()), ok);
    }

    void noTerrainWidgetOnHeightfieldPage()
    {
        TfrmInfo dialog;
        dialog.SetHeader({ 256, 257, 257, 30, 30, 30, 6370, 0, 500, -20 });

        dialog.SetHeightfieldInfo(Utm());

        for (const QString &name : TerrainWidgets) {
            const QWidget *widget = dialog.findChild<QWidget *>(name);
            // Here the widgets must exist, as the header was set first: hidden is what is asked
            // for, not missing.
            QVERIFY2(widget, qPrintable(name));
            QVERIFY2(!widget->isVisibleTo(&dialog), qPrintable(name));
        }
        // All the value labels stay visible even when a value is missing; the record has no
        // vertical datum, for instance, and its row then reads "not given".
        for (const QString &name : HeightfieldValueLabels) {
            const QWidget *widget = dialog.findChild<QWidget *>(name);
            QVERIFY2(widget && widget->isVisibleTo(&dialog), qPrintable(name));
        }
        // Title and file name label are common to both pages and must not move or change when the
        // page does.
        QCOMPARE(dialog.windowTitle(), QString("Terrain Information"));
        QCOMPARE(dialog.findChild<QLabel *>("lblFilename")->pos(), QPoint(8, 4));
    }

    // Each use sets all of the page again: a second heightfield looks as it does in a dialog that
    // showed nothing before.
    void secondHeightfieldShowsOnlyItsOwn_data()
    {
        QTest::addColumn<HeightfieldInfo>("first");
        QTest::addColumn<HeightfieldInfo>("second");
        QStringList many;
        for (int i = 1; i <= 24; ++i)
            many << QString("/data/part_%1.bin").arg(i);
        QTest::newRow("rotated, many files, then plain") << With(Utm(), [&](HeightfieldInfo &i) {
            i.rotated = true;
            i.files = many;
            i.rangeExact = false;
        }) << fixtures::SrtmTileInfo();
        QTest::newRow("cannot be read, then values") << Unreadable("broken") << Utm();
        QTest::newRow("values, then cannot be read") << Utm() << Unreadable("broken");
        QTest::newRow("long reference, then short") << With(Utm(), [](HeightfieldInfo &i) {
            i.referenceName = QString("A reference system of many words ").repeated(5);
        }) << fixtures::SrtmTileInfo();
    }

    void secondHeightfieldShowsOnlyItsOwn()
    {
        QFETCH(HeightfieldInfo, first);
        QFETCH(HeightfieldInfo, second);
        TfrmInfo fresh;
        fresh.SetHeightfieldInfo(second);
        fresh.SetFileName("/data/second.tif");
        TfrmInfo dialog;
        dialog.SetHeightfieldInfo(first);
        dialog.SetFileName("/data/first_with_a_much_longer_name_than_the_second.tif");

        // Both dialogs end with the same two calls, so any difference between the snapshots comes
        // from the first heightfield or its longer file name.
        dialog.SetHeightfieldInfo(second);
        dialog.SetFileName("/data/second.tif");

        const QList<WidgetState> expected = Snapshot(fresh);
        const QList<WidgetState> actual = Snapshot(dialog);
        QVERIFY2(actual == expected, qPrintable(Describe(expected, actual)));
    }

    // As on the .ter layout, OK keeps the focus (a long list of files does not take it): Enter
    // closes the dialog and Escape does not.
    void enterClosesEscapeDoesNot()
    {
        QStringList many;
        for (int i = 1; i <= 24; ++i)
            many << QString("/data/part_%1.bin").arg(i);
        TfrmInfo dialog;
        dialog.SetHeightfieldInfo(With(Utm(), [&](HeightfieldInfo &i) { i.files = many; }));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Focus and key presses need an active window, which can come later than its exposure.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.focusWidget(), dialog.findChild<QPushButton *>("btnOk"));

        // QDialog by default rejects on Escape, so this checks that the dialog holds that back. It
        // has to come before Return, which closes the window.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());

        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        // Tells closing through OK from a mere hiding or a rejection, which would also make the
        // dialog invisible.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void centredOnScreen()
    {
        TfrmInfo dialog;
        dialog.SetHeightfieldInfo(Utm());
        dialog.SetFileName("/data/dem.tif");

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // The available area leaves out task bars and the like, and the frame counts as part of
        // the window. Centring odd and even sizes in whole pixels can be off by one in each
        // direction, hence the tolerance of 2.
        const QPoint centre = dialog.screen()->availableGeometry().center();
        QVERIFY((dialog.frameGeometry().center() - centre).manhattanLength() <= 2);
    }
};

// Provides main with an application object and runs the private slots as tests. As the Q_OBJECT
// class is declared in a source file, moc's output has to be included after it or its meta-object
// would be undefined.
QTEST_MAIN(TestInfoFormHeightfieldPage)
#include "tst_infoformheightfieldpage.moc"
