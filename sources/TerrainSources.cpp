#include "sources/TerrainSources.h"

#include "landscape/TerrainSampling.h"
#include "platform/SystemPaths.h"
#include "sources/SourceThumbnail.h"
#include "terrain/TerrainData.h"
#include "terrain/TerrainPath.h"

#include <QFile>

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
    std::array<QStringList, 4> widestTexts() const override { return WidestReadoutTexts(m_header); }
    float reliefStrength() const override { return ReliefStrength(m_header); }

private:
    TerrainHeader m_header;
};

} // namespace

std::unique_ptr<DrawnHeightfield> NothingDrawn()
{
    return std::make_unique<DrawnTerrain>(TerrainHeader {});
}

QString TerragenSource::caption() const
{
    return BaseNamePart(path());
}

QImage TerragenSource::thumbnail(qreal ratio) const
{
    QImage thumbnail = BlankThumbnail(QImage::Format_Grayscale8, ratio);
    TerrainHeader header {};
    DrawTerTerrain(path(), header, thumbnail);
    return thumbnail;
}

std::unique_ptr<DrawnHeightfield> TerragenSource::drawPicture(QImage &base) const
{
    TerrainHeader header {};
    DrawTerTerrain(path(), header, base);
    return std::make_unique<DrawnTerrain>(header);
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

QString RawSource::caption() const
{
    return BaseNamePart(path());
}

QImage RawSource::thumbnail(qreal ratio) const
{
    QImage thumbnail = BlankThumbnail(QImage::Format_Grayscale8, ratio);
    TerrainHeader header {};
    DrawRawTerrain(path(), header, thumbnail, m_flip);
    return thumbnail;
}

std::unique_ptr<DrawnHeightfield> RawSource::drawPicture(QImage &base) const
{
    TerrainHeader header {};
    DrawRawTerrain(path(), header, base, m_flip);
    return std::make_unique<DrawnTerrain>(header);
}

HeightfieldInformation RawSource::information() const
{
    // Never shown: a raw heightmap has no header of its own.
    return TerrainHeader {};
}

HeightGrid RawSource::landscapeGrid() const
{
    return SampleRawTerrain(TerrainPath(path()), m_flip);
}
