#pragma once

#include "heightfield/HeightfieldInfo.h"
#include "heightfield/OtherHeightfields.h"
#include "landscape/HeightGrid.h"
#include "terrain/ElevationRows.h"
#include "terrain/TerrainData.h"
#include "terrain/TerrainFormat.h"
#include "viewer/ViewerReadout.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <variant>

// What the viewer keeps of a heightfield it has drawn: the texts of its readout and water panel,
// and the strength of its relief shading.
class DrawnHeightfield
{
public:
    virtual ~DrawnHeightfield() = default;
    // The point under a logical point of the preview, and its elevation; base is the picture
    // the heightfield was drawn into.
    virtual PointerReadout readout(QPoint pointer, const QImage &base) = 0;
    virtual QString waterText(int position) const = 0;
    // The water's altitude at a slider position, as waterText writes it.
    virtual float waterAltitude(int position) const = 0;
    // For each of the status bar's four panels, the texts that need the most room.
    virtual std::array<QStringList, 4> widestTexts() const = 0;
    virtual ReliefStrengths reliefStrength() const = 0;
    // Whether the readout tells where its point lies on a map.
    virtual bool placedOnMap() const { return false; }
    // What the panels show as the picture opens, before the pointer moves over it; none keeps
    // the texts they hold.
    virtual std::optional<PointerReadout> openingReadout() const { return std::nullopt; }
};

// What Terrain Information shows: a Terragen terrain's header, or another heightfield's values.
using HeightfieldInformation = std::variant<TerrainHeader, HeightfieldInfo>;

// What the viewer shows before any file: black, under a terrain's default scale.
std::unique_ptr<DrawnHeightfield> NothingDrawn();

// One listed file as the windows see it, whatever its format: its caption, thumbnail, picture,
// information, perspective grid and files. Made by OpenHeightfieldSource from the file's name
// alone, without touching the file; every call that reads the file may run on any thread.
class HeightfieldSource
{
public:
    explicit HeightfieldSource(QString path)
        : m_path(std::move(path))
    {
    }
    virtual ~HeightfieldSource() = default;
    HeightfieldSource(const HeightfieldSource &) = delete;
    HeightfieldSource &operator=(const HeightfieldSource &) = delete;

    const QString &path() const { return m_path; }

    // The name under the thumbnail, and the letter in the cell's corner ("" for none).
    virtual QString caption() const = 0;
    // What kind of file it is, in words ("Terragen terrain", "GeoTIFF heightfield"), from its
    // name alone.
    virtual QString kindName() const = 0;
    virtual QString mark() const { return {}; }
    // What is wrong with the file, in words read after its kind ("damaged"), from the least it
    // can read (a terrain's header and length); empty where nothing is found wrong.
    virtual QString damage() const { return {}; }
    // Whether Terrain Information has something to show, whether Terragen opens the file itself,
    // and whether Open With Terragen is offered for it (another heightfield is written as a
    // terrain for Terragen first; a raw heightmap reaches it through Save as Terrain).
    virtual bool hasInformation() const = 0;
    virtual bool opensInTerragen() const { return false; }
    virtual bool handedToTerragen() const { return opensInTerragen(); }
    // Whether drawing it may take long (a whole compressed grid decoded): workers then make its
    // thumbnail rather than the listing's own loop, and the viewer reads it aside.
    virtual bool readsTakeLong() const { return false; }

    // A thumbnail of 64 × 64 logical pixels at the device pixel ratio; what cannot be read draws
    // as the file's kind shows it (blank, or the error thumbnail).
    virtual QImage thumbnail(qreal ratio) const = 0;
    // Draws the heightfield over the whole of base (Format_RGB32), north up.
    virtual std::unique_ptr<DrawnHeightfield> drawPicture(QImage &base) const = 0;
    virtual HeightfieldInformation information() const = 0;
    // The perspective view's grid; empty when the file cannot be read.
    virtual HeightGrid landscapeGrid() const = 0;
    // Every point's elevation in metres, row by row from the north, for writing it elsewhere;
    // rows that say why when the file cannot be read. Filling in points without data may take
    // long: preparing is told how far it has come and answers false to stop it.
    virtual std::unique_ptr<ElevationRows> elevationRows(
        NoDataPoints noData, const RowProgress &preparing = {}) const = 0;

    // The name its data goes by, without extensions, which a copy of it takes: "hills" of
    // hills.ter, "N45E006" of N45E006.hgt.zip.
    virtual QString datasetName() const;
    // The files that are this heightfield: the file itself first. Delete takes them all.
    QStringList files() const { return parts().own; }
    // Its own files, and the files it reads that another file of the folder reads too. Finding
    // them may open the folder's other files: run it aside.
    virtual OtherHeightfieldParts parts() const { return { { m_path }, {} }; }
    // Moves every one of its files to the new path's name, never replacing a file; all or none.
    bool rename(const QString &newPath) const { return rename(parts(), newPath); }
    // The same with the parts found before; a shared file is copied under the new name.
    virtual bool rename(const OtherHeightfieldParts &parts, const QString &newPath) const;
    // Why the heightfield cannot take the new name (an SRTM tile GDAL would no longer place), as
    // the user reads it; empty when it can.
    virtual QString renameRefusal(const QString &newPath) const;

private:
    QString m_path;
};

// The source for a listed file, chosen by its name: a Terragen terrain (*.ter), a raw heightmap,
// or a heightfield that GDAL reads. A raw heightmap's first row is the northern edge when flipRaw
// is set (the browser's Flip Vertical).
std::unique_ptr<HeightfieldSource> OpenHeightfieldSource(const QString &path, bool flipRaw = false);

// The source for a file named by anyone (a command line), decided as the listing decides it: a
// Terragen terrain (*.ter), a raw heightmap (*.raw of exactly 257 × 257 bytes) or a file of a
// name that GDAL's heightfields take, which GDAL then reads or refuses itself. Null for any other
// file, with why in refusal.
std::unique_ptr<HeightfieldSource> OpenNamedHeightfield(const QString &path, QString &refusal);
