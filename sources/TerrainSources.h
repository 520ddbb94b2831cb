#pragma once

#include "sources/HeightfieldSource.h"

// The two kinds of file that hold 8-bit grey levels under a Terragen header's scale: Terragen
// terrains and 257 × 257 raw heightmaps. Both draw through the terrain core; a terrain that draws
// nothing draws white, never an earlier picture.

class TerragenSource : public HeightfieldSource
{
public:
    using HeightfieldSource::HeightfieldSource;

    QString caption() const override;
    bool hasInformation() const override { return true; }
    bool opensInTerragen() const override { return true; }
    QImage thumbnail(qreal ratio) const override;
    std::unique_ptr<DrawnHeightfield> drawPicture(QImage &base) const override;
    HeightfieldInformation information() const override;
    HeightGrid landscapeGrid() const override;
};

// A raw heightmap has no header: it has nothing to show in Terrain Information, and its first row
// is the southern edge unless flipped.
class RawSource : public HeightfieldSource
{
public:
    RawSource(QString path, bool flip)
        : HeightfieldSource(std::move(path))
        , m_flip(flip)
    {
    }

    QString caption() const override;
    QString mark() const override { return QStringLiteral("R"); }
    bool hasInformation() const override { return false; }
    QImage thumbnail(qreal ratio) const override;
    std::unique_ptr<DrawnHeightfield> drawPicture(QImage &base) const override;
    HeightfieldInformation information() const override;
    HeightGrid landscapeGrid() const override;

private:
    bool m_flip;
};
