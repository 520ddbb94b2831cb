#pragma once

#include "sources/HeightfieldSource.h"

#include <QImage>

struct TerrainHeader;

// The two kinds of file that hold 8-bit grey levels under a Terragen header's scale: Terragen
// terrains and 257 × 257 raw heightmaps. Both draw through the terrain core and differ only in
// how; a terrain that draws nothing draws white, never an earlier picture.
class TerrainFileSource : public HeightfieldSource
{
public:
    using HeightfieldSource::HeightfieldSource;

    QString caption() const override;
    QImage thumbnail(qreal ratio) const override;
    std::unique_ptr<DrawnHeightfield> drawPicture(QImage &base) const override;

protected:
    // Draws the file's levels over the whole target and fills the header they scale by.
    virtual void draw(TerrainHeader &header, QImage &target) const = 0;
};

class TerragenSource : public TerrainFileSource
{
public:
    using TerrainFileSource::TerrainFileSource;

    QString kindName() const override;
    QString damage() const override;
    bool hasInformation() const override { return true; }
    bool opensInTerragen() const override { return true; }
    HeightfieldInformation information() const override;
    HeightGrid landscapeGrid() const override;
    std::unique_ptr<ElevationRows> elevationRows(
        NoDataPoints noData, const RowProgress &preparing = {}) const override;

protected:
    void draw(TerrainHeader &header, QImage &target) const override;
};

// A raw heightmap has no header: it has nothing to show in Terrain Information, and its first row
// is the southern edge unless flipped.
class RawSource : public TerrainFileSource
{
public:
    RawSource(QString path, bool flip)
        : TerrainFileSource(std::move(path))
        , m_flip(flip)
    {
    }

    QString mark() const override;
    QString kindName() const override;
    bool hasInformation() const override { return false; }
    HeightfieldInformation information() const override;
    HeightGrid landscapeGrid() const override;
    std::unique_ptr<ElevationRows> elevationRows(
        NoDataPoints noData, const RowProgress &preparing = {}) const override;

protected:
    void draw(TerrainHeader &header, QImage &target) const override;

private:
    bool m_flip;
};
