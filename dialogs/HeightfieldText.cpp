#include "dialogs/HeightfieldText.h"

#include "dialogs/NumberText.h"
#include "heightfield/ElevationUnit.h"
#include "platform/SystemPaths.h"

#include <QCoreApplication>

namespace {

// A text marked with QT_TRANSLATE_NOOP in this file's context.
QString Tr(const char *text)
{
    return QCoreApplication::translate("HeightfieldText", text);
}

QString NotGiven()
{
    //: A value the file does not give
    return QCoreApplication::translate("HeightfieldText", "not given");
}

// Six digits tell a pixel size apart from its neighbours in any grid GDAL reads; a pixel's
// ground size is an estimate at one latitude, worth three.
QString PixelText(double size)
{
    return SignificantText(size, 6);
}

QString GroundText(double metres)
{
    return SignificantText(metres, 3) + QStringLiteral(" m");
}

// Six decimals of a degree are 0.1 m on the ground; three of a metre or a foot are a millimetre.
QString CoordinateText(double value, bool degrees)
{
    return degrees ? DecimalsText(value, 6) + u'°' : DecimalsText(value, 3);
}

QString RangeText(double from, double to, const HeightfieldInfo &info)
{
    if (!info.hasGeotransform)
        return NotGiven();
    //: A range of coordinates: from %1 to %2
    return QCoreApplication::translate("HeightfieldText", "%1 to %2")
        .arg(CoordinateText(from, info.degrees), CoordinateText(to, info.degrees));
}

QString FormatText(const HeightfieldInfo &info)
{
    if (info.driverName.isEmpty() || info.driver.isEmpty() || info.driverName == info.driver) {
        const QString name = info.driverName.isEmpty() ? info.driver : info.driverName;
        return name.isEmpty() ? QCoreApplication::translate("HeightfieldText", "unknown") : name;
    }
    return QStringLiteral("%1 (%2)").arg(info.driverName, info.driver);
}

// The unit after a projected grid's pixel size, as a map's scale bar writes it.
QString UnitText(const QString &unit)
{
    const QString name = unit.toLower();
    if (name.isEmpty())
        return {};
    if (name == QLatin1String("metre") || name == QLatin1String("meter"))
        return QStringLiteral(" m");
    // Must come before the next test: a name like "Foot (US survey foot)" starts with "foot" too
    // and would lose its "US".
    if (name.contains(QLatin1String("us survey foot")) || name == QLatin1String("us-ft"))
        return QStringLiteral(" US ft");
    if (name.startsWith(QLatin1String("foot")) || name == QLatin1String("international foot"))
        return QStringLiteral(" ft");
    // An unlisted unit keeps its own spelling, not the lowered one. The space belongs to the unit,
    // so callers append the result directly and an empty unit leaves no trailing space.
    return u' ' + unit;
}

QString PixelSizeText(const HeightfieldInfo &info)
{
    if (!info.hasGeotransform)
        return NotGiven();
    if (!info.degrees) {
        const QString unit = UnitText(info.horizontalUnit);
        return PixelText(info.scaleX) + unit + QStringLiteral(" × ") + PixelText(info.scaleY)
            + unit;
    }
    QString text = PixelText(info.scaleX) + QStringLiteral("° × ") + PixelText(info.scaleY) + u'°';
    if (info.groundScaleX > 0 && info.groundScaleY > 0)
        text += QStringLiteral(" (%1 × %2)")
                    .arg(GroundText(info.groundScaleX), GroundText(info.groundScaleY));
    return text;
}

QString ReferenceText(const HeightfieldInfo &info)
{
    const QString code
        = info.epsgCode > 0 ? QStringLiteral("EPSG:%1").arg(info.epsgCode) : QString();
    if (info.referenceName.isEmpty())
        //: No reference system
        return code.isEmpty() ? QCoreApplication::translate("HeightfieldText", "none", "reference")
                              : code;
    return code.isEmpty() ? info.referenceName
                          : QStringLiteral("%1 (%2)").arg(info.referenceName, code);
}

QString NoDataText(const HeightfieldInfo &info)
{
    QStringList kinds;
    if (info.hasNoData)
        kinds << ShortestText(info.noData);
    if (info.alphaMask)
        kinds << QCoreApplication::translate("HeightfieldText", "alpha band");
    if (kinds.isEmpty())
        //: Neither a NoData value nor an alpha band
        return QCoreApplication::translate("HeightfieldText", "none", "NoData");
    if (kinds.size() == 1)
        return kinds.first();
    //: The file's NoData value (%1) and its alpha band (%2)
    return QCoreApplication::translate("HeightfieldText", "%1 and %2").arg(kinds[0], kinds[1]);
}

QString AltitudeRowText(double altitude, bool exact)
{
    if (exact)
        return ElevationText(altitude);
    //: %1 is an altitude read from part of the file only
    return QCoreApplication::translate("HeightfieldText", "%1 (estimated)")
        .arg(ElevationText(altitude));
}

QString NotFollowedText(const RefusedFile &file)
{
    switch (file.reason) {
    case RefusedFile::Reason::Remote:
        //: %1 is a file or URL that a side file of the heightfield names (its overview)
        return QCoreApplication::translate("HeightfieldText", "%1: not followed, on the network")
            .arg(file.name);
    case RefusedFile::Reason::NotOrdinary:
        //: %1 is a FIFO, a device or a system file that a side file of the heightfield names
        return QCoreApplication::translate("HeightfieldText", "%1: not followed, no ordinary file")
            .arg(file.name);
    case RefusedFile::Reason::ArchiveInArchive:
        //: %1 is a zip inside a zip that a side file of the heightfield names
        return QCoreApplication::translate(
            "HeightfieldText", "%1: not followed, an archive in an archive")
            .arg(file.name);
    }
    return file.name;
}

QStringList NotFollowedTexts(const HeightfieldInfo &info)
{
    QStringList texts;
    for (const RefusedFile &file : info.refusedFiles)
        texts << NotFollowedText(file);
    if (info.overviewsIgnored)
        //: The heightfield's overviews (its reduced copies) are not read: its points are
        texts << QCoreApplication::translate(
            "HeightfieldText", "Overviews: not used, the points are read instead");
    if (info.maskIgnored)
        //: The heightfield's mask of points without data is not read
        texts << QCoreApplication::translate(
            "HeightfieldText", "Mask: not used, it cannot be read");
    return texts;
}

} // namespace

QString MapPositionText(int column, int line, const HeightfieldInfo &info)
{
    if (!info.hasGeotransform)
        return {};
    const std::array<double, 6> &t = info.geoTransform;
    const double x = t[0] + (column + 0.5) * t[1] + (line + 0.5) * t[2];
    const double y = t[3] + (column + 0.5) * t[4] + (line + 0.5) * t[5];
    if (info.degrees) {
        //: %1 is a latitude, %2 a longitude, in degrees
        const char *const position = y < 0
            ? (x < 0 ? QT_TRANSLATE_NOOP("HeightfieldText", "%1 S, %2 W")
                     : QT_TRANSLATE_NOOP("HeightfieldText", "%1 S, %2 E"))
            : (x < 0 ? QT_TRANSLATE_NOOP("HeightfieldText", "%1 N, %2 W")
                     : QT_TRANSLATE_NOOP("HeightfieldText", "%1 N, %2 E"));
        return Tr(position).arg(
            CoordinateText(std::abs(y), true), CoordinateText(std::abs(x), true));
    }
    // Named, so that a comma locale's decimal commas do not run the two together.
    if (info.referenceName.isEmpty())
        //: A point's x and y in a grid without a reference system
        return QCoreApplication::translate("HeightfieldText", "x %1, y %2")
            .arg(CoordinateText(x, false), CoordinateText(y, false));
    const QString unit = UnitText(info.horizontalUnit);
    //: A point's easting (%1) and northing (%2) in a map projection, each with its unit
    return QCoreApplication::translate("HeightfieldText", "E %1, N %2")
        .arg(CoordinateText(x, false) + unit, CoordinateText(y, false) + unit);
}

HeightfieldTexts HeightfieldInfoTexts(const HeightfieldInfo &info)
{
    HeightfieldTexts texts;
    texts.format = FormatText(info);
    texts.dataType = info.dataType.isEmpty()
        ? QCoreApplication::translate("HeightfieldText", "unknown")
        : info.dataType;
    texts.size = QCoreApplication::translate("HeightfieldText", "%1 × %2 points")
                     .arg(info.xPoints)
                     .arg(info.yPoints);
    texts.pixelSize = PixelSizeText(info);
    texts.westEast = RangeText(info.west, info.east, info);
    texts.southNorth = RangeText(info.south, info.north, info);
    texts.reference = ReferenceText(info);
    texts.verticalUnit = info.verticalUnit.isEmpty() ? NotGiven() : info.verticalUnit;
    if (!ElevationUnitMetres(info.verticalUnit))
        //: %1 is the unit the file names for its elevations, which is no length Orvanel knows
        texts.verticalUnit
            = QCoreApplication::translate("HeightfieldText", "%1 (unknown, taken as metres)")
                  .arg(info.verticalUnit);
    texts.verticalDatum = info.verticalDatum.isEmpty() ? NotGiven() : info.verticalDatum;
    texts.noData = NoDataText(info);
    texts.scale = ShortestText(info.scale);
    texts.offset = ShortestText(info.offset);
    texts.minimum = AltitudeRowText(info.minimum, info.rangeExact);
    texts.maximum = AltitudeRowText(info.maximum, info.rangeExact);
    if (info.statedRangeDiffers) {
        //: %1 is the altitude read from every point, %2 the one the file's statistics state
        const QString stated
            = QCoreApplication::translate("HeightfieldText", "%1 (the file states %2)");
        texts.minimum = stated.arg(texts.minimum, ElevationText(info.statedMinimum));
        texts.maximum = stated.arg(texts.maximum, ElevationText(info.statedMaximum));
    }
    for (const QString &file : info.files)
        texts.files << FileNamePart(file);
    texts.notFollowed = NotFollowedTexts(info);
    return texts;
}
