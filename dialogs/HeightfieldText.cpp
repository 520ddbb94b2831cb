/*
 * Turns a heightfield's values into the texts of the information dialog's rows and into the text
 * of a map position. HeightfieldInfoTexts fills the rows through small helpers, several of which
 * write a fixed phrase such as "none" or "unknown" where a value is absent. The extent rows and
 * MapPositionText both go through CoordinateText, so their decimals agree. Nothing is kept between
 * calls.
 */
#include "dialogs/HeightfieldText.h"

#include "dialogs/NumberText.h"
#include "platform/SystemPaths.h"

namespace {

const QString NotGiven = QStringLiteral("not given");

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
    // Without a geotransform the numbers would mean nothing, so they are not written.
    if (!info.hasGeotransform)
        return NotGiven;
    return CoordinateText(from, info.degrees) + QStringLiteral(" to ")
        + CoordinateText(to, info.degrees);
}

QString FormatText(const HeightfieldInfo &info)
{
    // Both names appear only when both are given and differ, as in "GeoTIFF (GTiff)"; otherwise
    // the one there is stands alone.
    if (info.driverName.isEmpty() || info.driver.isEmpty() || info.driverName == info.driver) {
        const QString name = info.driverName.isEmpty() ? info.driver : info.driverName;
        return name.isEmpty() ? QStringLiteral("unknown") : name;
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
        return NotGiven;
    if (!info.degrees) {
        const QString unit = UnitText(info.horizontalUnit);
        return PixelText(info.scaleX) + unit + QStringLiteral(" × ") + PixelText(info.scaleY)
            + unit;
    }
    QString text = PixelText(info.scaleX) + QStringLiteral("° × ") + PixelText(info.scaleY) + u'°';
    // The ground size is added only when both sides are positive; otherwise the degrees stand
    // alone.
    if (info.groundScaleX > 0 && info.groundScaleY > 0)
        text += QStringLiteral(" (%1 × %2)")
                    .arg(GroundText(info.groundScaleX), GroundText(info.groundScaleY));
    return text;
}

QString ReferenceText(const HeightfieldInfo &info)
{
    // A code of 0 or less counts as none.
    const QString code
        = info.epsgCode > 0 ? QStringLiteral("EPSG:%1").arg(info.epsgCode) : QString();
    if (info.referenceName.isEmpty())
        return code.isEmpty() ? QStringLiteral("none") : code;
    // Passing both texts to one arg call keeps a "%2" inside the name from being replaced.
    return code.isEmpty() ? info.referenceName
                          : QStringLiteral("%1 (%2)").arg(info.referenceName, code);
}

QString NoDataText(const HeightfieldInfo &info)
{
    QStringList kinds;
    if (info.hasNoData)
        kinds << ShortestText(info.noData);
    if (info.alphaMask)
        kinds << QStringLiteral("alpha band");
    // A file with both kinds reads, for example, "-9999 and alpha band".
    return kinds.isEmpty() ? QStringLiteral("none") : kinds.join(QStringLiteral(" and "));
}

QString AltitudeRowText(double altitude, bool exact)
{
    return ElevationText(altitude) + (exact ? QString() : QStringLiteral(" (estimated)"));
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
        // Latitude comes first, so y is written before x. The letter replaces the sign, hence
        // std::abs; zero counts as N and E. RangeText keeps the sign instead.
        return CoordinateText(std::abs(y), true)
            + (y < 0 ? QStringLiteral(" S, ") : QStringLiteral(" N, "))
            + CoordinateText(std::abs(x), true)
            + (x < 0 ? QStringLiteral(" W") : QStringLiteral(" E"));
    }
    // Named, so that a comma locale's decimal commas do not run the two together.
    if (info.referenceName.isEmpty())
        return QStringLiteral("x ") + CoordinateText(x, false) + QStringLiteral(", y ")
            + CoordinateText(y, false);
    const QString unit = UnitText(info.horizontalUnit);
    return QStringLiteral("E ") + CoordinateText(x, false) + unit + QStringLiteral(", N ")
        + CoordinateText(y, false) + unit;
}

// Does not look at info.readable: an unreadable file gets texts too, and TfrmInfo hides the boxes
// that hold them.
HeightfieldTexts HeightfieldInfoTexts(const HeightfieldInfo &info)
{
    HeightfieldTexts texts;
    texts.format = FormatText(info);
    texts.dataType = info.dataType.isEmpty() ? QStringLiteral("unknown") : info.dataType;
    texts.size = QStringLiteral("%1 × %2 points").arg(info.xPoints).arg(info.yPoints);
    texts.pixelSize = PixelSizeText(info);
    texts.westEast = RangeText(info.west, info.east, info);
    texts.southNorth = RangeText(info.south, info.north, info);
    texts.reference = ReferenceText(info);
    texts.verticalUnit = info.verticalUnit.isEmpty() ? NotGiven : info.verticalUnit;
    texts.verticalDatum = info.verticalDatum.isEmpty() ? NotGiven : info.verticalDatum;
    texts.noData = NoDataText(info);
    texts.scale = ShortestText(info.scale);
    texts.offset = ShortestText(info.offset);
    // One flag covers both ends of the range, so either both are marked as estimated or neither
    // is.
    texts.minimum = AltitudeRowText(info.minimum, info.rangeExact);
    texts.maximum = AltitudeRowText(info.maximum, info.rangeExact);
    for (const QString &file : info.files)
        texts.files << FileNamePart(file);
    return texts;
}
