// The grid's thumbnails: drawn in the load's loop, or asked of the workers and placed as they
// arrive.
#include "browser/MainForm.h"

#include "ui_MainForm.h"

#include "browser/EntryList.h"
#include "browser/ThumbnailWorkers.h"
#include "sources/HeightfieldSource.h"

#include <QCoreApplication>

void TfrmMain::LoadThumbnails()
{
    const quint64 listing = Listings;
    AbortLoad = false;
    // The next file is asked for anew each time: a delete or rename while the load runs the
    // message loop changes the lists.
    for (int next = NextFileToLoad(TerrainFiles, imlThumbs);
         next >= 0 && !AbortLoad && listing == Listings;
         next = NextFileToLoad(TerrainFiles, imlThumbs)) {
        const int index = imlThumbs.append(ThumbnailOrRequest(TerrainFiles.at(next)));
        // Only the new thumbnail's cell has changed; repainting every visible cell after each
        // file cost more than drawing the thumbnails.
        const int columns = ui->dgdThumbs->colCount();
        const QRect cell = ui->dgdThumbs->cellRect(index % columns, index / columns);
        if (cell.intersects(ui->dgdThumbs->viewport()->rect()))
            ui->dgdThumbs->viewport()->repaint(cell);
        QCoreApplication::processEvents();
    }
}

void TfrmMain::FollowScreen()
{
    if (devicePixelRatioF() == ThumbnailRatio)
        return;
    // The files stay as listed; only their thumbnails are drawn again, at the new ratio.
    ++Listings;
    Workers->cancel();
    imlThumbs.clear();
    ThumbnailRatio = devicePixelRatioF();
    ui->dgdThumbs->viewport()->update();
    LoadThumbnails();
}

QImage TfrmMain::ThumbnailOrRequest(const QString &path)
{
    const auto source = OpenHeightfieldSource(path, ui->pmiFlipVert->isChecked());
    if (!source->readsTakeLong())
        return source->thumbnail(ThumbnailRatio);
    Workers->request(path, ThumbnailRatio);
    return {};
}

void TfrmMain::ThumbnailArrived(const QString &path, const QImage &thumbnail)
{
    PlaceThumbnail(path, thumbnail, false);
}

void TfrmMain::ThumbnailImproved(const QString &path, const QImage &thumbnail)
{
    PlaceThumbnail(path, thumbnail, true);
}

// Found by its path: a delete or rename since the request may have moved it, or taken it away.
// A first thumbnail fills an empty cell; one over the exact range replaces what is there.
void TfrmMain::PlaceThumbnail(const QString &path, const QImage &thumbnail, bool replaces)
{
    const int index = int(TerrainFiles.indexOf(path));
    if (index < 0 || index >= imlThumbs.count() || imlThumbs.image(index).isNull() == replaces)
        return;
    imlThumbs.replace(index, thumbnail);
    const int columns = ui->dgdThumbs->colCount();
    ui->dgdThumbs->viewport()->update(ui->dgdThumbs->cellRect(index % columns, index / columns));
}

void TfrmMain::SetThumbnailMaker(ThumbnailMaker maker)
{
    Workers->setMaker(std::move(maker));
}

int TfrmMain::ThumbnailsToCome() const
{
    return Workers->pending();
}
