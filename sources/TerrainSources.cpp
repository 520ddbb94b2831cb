#include "sources/TerrainSources.h"

#include "landscape/TerrainSampling.h"
#include "platform/SystemPaths.h"
#include "sources/SourceThumbnail.h"
#include "terrain/TerrainData.h"
#include "terrain/TerrainElevationRows.h"
#include "terrain/TerrainPath.h"
#include "terrain/TerrainSoundness.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>

namespace {

// A terrain's levels scale by its header: the readout, the water and the relief all follow it.
class DrawnTerrain : public DrawnHeightfield
{
public:
    explicit DrawnTerrain(const TerrainHeader &header)
        : m_header(header)
    {
    }
    PointerReadout readout(QPoint pointer, const QImage &base) override
    {
        return ReadPointer(pointer, m_header, base);
    }
    QString waterText(int position) const override { return WaterLevelText(position, m_header); }
    float waterAltitude(int position) const override
    {
        return LevelToAltitude(std::abs(position), m_header.BaseHeight, m_header.HeightScale);
    }
    std::array<QStringList, 4> widestTexts() const override { return WidestReadoutTexts(m_header); }
    ReliefStrengths reliefStrength() const override
    {
        const float strength = ReliefStrength(m_header);
        return { strength, strength };
    }

private:
    // Held by value, because the header that drawPicture() fills is a local gone once it returns.
    TerrainHeader m_header;
};

} // namespace

std::unique_ptr<DrawnHeightfield> NothingDrawn()
{
    return std::make_unique<DrawnTerrain>(TerrainHeader {});
}

QString TerrainFileSource::caption() const
{
    return BaseNamePart(path());
}

QImage TerrainFileSource::thumbnail(qreal ratio) const
{
    QImage thumbnail = BlankThumbnail(QImage::Format_Grayscale8, ratio);
    TerrainHeader header {};
    // The header has to be supplied but is dropped afterwards; a thumbnail keeps just the pixels.
    draw(header, thumbnail);
    return thumbnail;
}

std::unique_ptr<DrawnHeightfield> TerrainFileSource::drawPicture(QImage &base) const
{
    TerrainHeader header {};
    // Must run before DrawnTerrain is built, which copies the header as it stands at that moment.
    draw(header, base);
    return std::make_unique<DrawnTerrain>(header);
}

QString TerragenSource::kindName() const
{
    //: The kind of a file, read out after its name
    return QCoreApplication::translate("TerrainSources", "Terragen terrain");
}

QString TerragenSource::damage() const
{
    switch (CheckTerrainFile(TerrainPath(path()))) {
    case TerrainSoundness::Sound:
        return {};
    case TerrainSoundness::CannotBeOpened:
        //: What is wrong with a listed file, read out after its kind
        return QCoreApplication::translate("TerrainSources", "cannot be opened");
    case TerrainSoundness::NotATerrain:
        //: What is wrong with a listed file, read out after its kind: its header is not a
        //: terrain's
        return QCoreApplication::translate("TerrainSources", "damaged, not a terrain");
    case TerrainSoundness::CutShort:
        //: What is wrong with a listed file, read out after its kind: its grid is cut short
        return QCoreApplication::translate("TerrainSources", "damaged, cut short");
    }
    return {};
}

void TerragenSource::draw(TerrainHeader &header, QImage &target) const
{
    DrawTerTerrain(path(), header, target);
}

HeightfieldInformation TerragenSource::information() const
{
    // A file that cannot be opened reads as empty: the default header.
    TerrainHeader header {};
    QFile file;
    OpenTerrainFile(path(), file);
    ReadTerrainHeader(file, header);
    return header;
}

HeightGrid TerragenSource::landscapeGrid() const
{
    return SampleTerTerrain(TerrainPath(path()));
}

std::unique_ptr<ElevationRows> TerragenSource::elevationRows(
    NoDataPoints, const RowProgress &) const
{
    // Every point of a terrain holds an elevation.
    return OpenTerrainRows(TerrainPath(path()));
}

QString RawSource::mark() const
{
    //: The letter in the corner of a raw heightmap's thumbnail
    return QCoreApplication::translate("TerrainSources", "R");
}

QString RawSource::kindName() const
{
    //: The kind of a file, read out after its name
    return QCoreApplication::translate("TerrainSources", "raw heightmap");
}

void RawSource::draw(TerrainHeader &header, QImage &target) const
{
    DrawRawTerrain(path(), header, target, m_flip);
}

HeightfieldInformation RawSource::information() const
{
    // Never shown: a raw heightmap has no header of its own.
    return TerrainHeader {};
}

HeightGrid RawSource::landscapeGrid() const
{
    // Takes the same flip as draw(), so that grid and picture agree on which row is north.
    return SampleRawTerrain(TerrainPath(path()), m_flip);
}

std::unique_ptr<ElevationRows> RawSource::elevationRows(NoDataPoints, const RowProgress &) const
{
    return OpenRawRows(TerrainPath(path()), m_flip);
}
