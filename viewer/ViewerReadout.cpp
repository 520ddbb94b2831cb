#include "viewer/ViewerReadout.h"

#include "dialogs/NumberText.h"
#include "platform/SystemPaths.h"
#include "terrain/TerrainData.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

int ScaledCoordinate(int coordinate, int points)
{
    // Rounds to nearest, ties to even: the default floating-point rounding mode.
    return int(std::lrint(coordinate * (double(points) / PreviewSide)));
}

} // namespace

QString XReadout(const QString &column)
{
    //: %1 is a grid point's column
    return QCoreApplication::translate("ViewerReadout", "X: %1").arg(column);
}

QString YReadout(const QString &row)
{
    //: %1 is a grid point's row
    return QCoreApplication::translate("ViewerReadout", "Y: %1").arg(row);
}

QString ZReadout(const QString &altitude)
{
    //: %1 is the altitude under the pointer
    return QCoreApplication::translate("ViewerReadout", "Z: %1").arg(altitude);
}

QString WaterLevelReadout(const QString &altitude)
{
    //: %1 is the water's altitude
    return QCoreApplication::translate("ViewerReadout", "Water level: %1").arg(altitude);
}

QString ViewerCaption(const QString &path)
{
    //: The viewer's title; %1 is the file's name
    return QCoreApplication::translate("ViewerReadout", "Terrain Viewer - %1")
        .arg(FileNamePart(path));
}

QString WaterLevelText(int position, const TerrainHeader &header)
{
    return WaterLevelReadout(
        AltitudeText(LevelToAltitude(std::abs(position), header.BaseHeight, header.HeightScale)));
}

float ReliefStrength(const TerrainHeader &header)
{
    const float top = LevelToAltitude(255, header.BaseHeight, header.HeightScale);
    const float bottom = LevelToAltitude(0, header.BaseHeight, header.HeightScale);
    const float range = top - bottom;
    return float(double(range) / 16);
}

QPoint TerrainPoint(QPoint pointer, int xPts, int yPts)
{
    return { ScaledCoordinate(pointer.x(), xPts), ScaledCoordinate(pointer.y(), yPts) };
}

QPoint DevicePixelAt(const QImage &picture, QPoint pointer)
{
    // The device pixel at the logical point's top-left corner.
    const qreal ratio = picture.devicePixelRatio();
    // In a picture 386 pixels wide at ratio 1.5, pointer 100 reads pixel 150, and pointer 300
    // would give 450 but is held at 385.
    return { std::clamp(int(std::floor(pointer.x() * ratio)), 0, picture.width() - 1),
        std::clamp(int(std::floor(pointer.y() * ratio)), 0, picture.height() - 1) };
}

int LevelAt(const QImage &base, QPoint pointer)
{
    // A null image has width 0, which would put the clamp's upper bound at -1, below its lower
    // bound; std::clamp does not allow that.
    if (base.isNull())
        return 0;
    return qRed(base.pixel(DevicePixelAt(base, pointer)));
}

PointerReadout ReadPointer(QPoint pointer, TerrainHeader &header, const QImage &base)
{
    if (header.XPts == 0) {
        header.XPts = PreviewSide;
        header.YPts = PreviewSide;
    }
    const QPoint point = TerrainPoint(pointer, header.XPts, header.YPts);
    const float altitude
        = LevelToAltitude(LevelAt(base, pointer), header.BaseHeight, header.HeightScale);
    return { XReadout(QString::number(point.x())), YReadout(QString::number(point.y())),
        ZReadout(AltitudeText(altitude)) };
}

std::array<QStringList, 4> WidestReadoutTexts(const TerrainHeader &header)
{
    TerrainHeader counted = header;
    if (counted.XPts == 0)
        counted.XPts = counted.YPts = PreviewSide;
    const auto altitude = [&](int level) {
        return AltitudeText(LevelToAltitude(level, header.BaseHeight, header.HeightScale));
    };
    return { QStringList { XReadout(QString::number(counted.XPts)) },
        QStringList { YReadout(QString::number(counted.YPts)) },
        QStringList { ZReadout(altitude(0)), ZReadout(altitude(255)) },
        QStringList { WaterLevelText(0, header), WaterLevelText(-255, header) } };
}

std::array<int, 4> FitPanelWidths(
    const std::array<int, 4> &designed, const std::array<int, 4> &needed)
{
    std::array<int, 4> widths {};
    int rest = std::accumulate(designed.begin(), designed.end(), 0);
    for (size_t panel = 0; panel < 3; ++panel) {
        widths[panel] = std::max(designed[panel], needed[panel]);
        rest -= widths[panel];
    }
    // Designed 60, 60, 80, 100 and needed 50, 70, 80, 90 give 60, 70, 80 and a rest of 90. The
    // rest turns negative once the first three outgrow the whole sum, hence the 0.
    widths[3] = std::max({ rest, needed[3], 0 });
    return widths;
}
