#include "dialogs/TerrainForTerragen.h"

#include "convert/CachedTerrain.h"
#include "dialogs/MessageBox.h"
#include "dialogs/WriteAside.h"
#include "platform/SystemPaths.h"
#include "sources/HeightfieldSource.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>

QString TerrainForTerragen(QWidget *parent, const QString &path)
{
    const std::shared_ptr<HeightfieldSource> source = OpenHeightfieldSource(path);
    if (source->opensInTerragen())
        return path;
    CachedTerrain terrain;
    WriteAside(
        [&](const WorkProgress &progress) {
            bool stopped = false;
            terrain = TerrainForHeightfield(
                CachedTerrainFolder(), path,
                [&] {
                    return source->elevationRows(
                        NoDataPoints::FillFromNearest, [&](int done, int total) {
                            stopped = !progress(done, total);
                            return !stopped;
                        });
                },
                progress);
            terrain.stopped = terrain.stopped || stopped;
            return !terrain.path.isEmpty();
        },
        //: %1 is a file name
        QCoreApplication::translate("TerrainForTerragen", "Writing %1 for Terragen")
            .arg(FileNamePart(path)),
        parent);
    if (terrain.path.isEmpty() && !terrain.stopped)
        ShowMessageBox(parent,
            { QMessageBox::Critical, QStringLiteral("Terragen"),
                //: %1 is a file's path, %2 says why
                QCoreApplication::translate(
                    "TerrainForTerragen", "%1 could not be written as a terrain for Terragen: %2")
                    .arg(QDir::toNativeSeparators(path), terrain.error),
                QMessageBox::Ok, QMessageBox::Ok });
    return terrain.path;
}
