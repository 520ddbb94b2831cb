#pragma once

#include "browser/GridGeometry.h"
#include "browser/TerragenCommand.h"
#include "browser/ThumbnailWorkers.h"
#include "controls/ImageList.h"
#include "platform/EventSounds.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <memory>

class QAction;
class QPainter;
class TRegistry;
class TfrmRename;
class TfrmWarning;
class ThumbnailWorkers;

namespace Ui {
class TfrmMain;
}

// The browser: a folder tree, a grid of thumbnails of the chosen folder's terrains, and a status
// bar with the folder and the number of terrains. The program's main window.
class TfrmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The dialogs that Rename and Load with Terragen ask in; set by the program before the
    // message loop runs.
    void SetDialogs(TfrmWarning *warning, TfrmRename *rename);

    bool FlipVertical() const;
    // A file just written: listed and selected when it lies in the folder shown.
    void ShowSavedFile(const QString &path);
    // Shows the folder that path names, or the folder that holds the file it names, with that
    // file selected once the folder is listed: the option that lists files of its kind (Raw Files
    // > Show, Other Heightfields) is turned on for it. A file that the browser cannot show is
    // said so, and nothing is selected for it.
    void ShowFolderOf(const QString &path);

    // The full paths of the files shown, in grid order; image i of imlThumbs is entry i's
    // thumbnail.
    const QStringList &Files() const { return TerrainFiles; }
    const ImageList &Thumbnails() const { return imlThumbs; }
    int SelectedIndex() const;
    // Thumbnails that workers are still making for this listing.
    int ThumbnailsToCome() const;
    // How the workers make thumbnails (ThumbnailWorkers::setMaker): a reader that waits, in tests.
    void SetThumbnailMaker(ThumbnailMaker maker);
    // What Open With Terragen asks of the system, answered by a test.
    void SetTerragenAsks(TerragenAsks asks) { Terragen = std::move(asks); }

signals:
    // View, Terrain Information and View in Landscape: the program's windows show them.
    void ViewRequested(const QString &path);
    void InformationRequested(const QString &path);
    void LandscapeRequested(const QString &path, bool flipRaw);
    void SaveAsTerrainRequested(const QString &path, bool flipRaw);
    // At the close, the settings key open, after LastDir: the viewer writes its values here, in
    // the order of a first start.
    void WritingSettings(TRegistry &registry);
    // The program is closing: the other windows close with it.
    void Closing();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormResize();
    void FormClose();
    // In BrowserSettings.cpp.
    void ReadSettings();
    void WriteSettings();

    void tvwFoldersChange();
    // False when a newer listing began while this one's scan ran.
    bool ScanFolder(const QString &folder);
    void LoadThumbnails();
    void FollowScreen();
    void pmiFlipVertClick();
    void pmiRefreshClick();

    GridCounts GridSize(int entries) const;
    bool HoldsFile(int col, int row) const;
    void dgdThumbsDrawCell(QPainter &painter, int col, int row, const QRect &rect);
    void dgdThumbsSelectCell(int col, int row, bool *canSelect);
    void dgdThumbsDblClick();
    void dgdThumbsStartDrag(int col, int row);
    void dgdThumbsMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos);
    void dgdThumbsMenuKey(const QPoint &pos);
    void pmuThumbsPopup();

    void pmiLandscapeClick();
    void pmiInformationClick();
    void pmiDeleteClick();
    void pmiRenameClick();
    void pmiLoadWithTgClick();
    void pmiSaveAsTerrainClick();

    bool HasEntry(int index) const { return index >= 0 && index < TerrainFiles.size(); }
    // Makes the entry's cell current and scrolls it into view.
    void SelectEntry(int index);
    // A thumbnail quick to draw at once; one that may take long, none yet: workers make it.
    QImage ThumbnailOrRequest(const QString &path);
    void ThumbnailArrived(const QString &path, const QImage &thumbnail);
    void ThumbnailImproved(const QString &path, const QImage &thumbnail);
    void PlaceThumbnail(const QString &path, const QImage &thumbnail, bool replaces);
    void ShowThumbnailsToCome(int count);
    void PlaceFolderPanel();
    void ShowCount();
    // Tells a screen reader the listing's outcome: the current cell, then the count.
    void AnnounceListing();
    void SelectNamedFile(const QString &path);
    void ListKindOf(const QString &path);
    // After a delete or rename: the count, the grid's size and its cells.
    void ShowChangedEntries();

    std::unique_ptr<Ui::TfrmMain> ui;

    QStringList TerrainFiles;
    // What is wrong with each listed file that a screen reader has asked of, found once a
    // listing: nothing for a sound file.
    QHash<QString, QString> Damages;
    ImageList imlThumbs;
    bool AbortLoad = false;
    // A file named on the command line or just saved, selected by the next listing if it holds
    // it; one named on the command line that the listing lacks is said so.
    QString FileToSelect;
    bool SayWhenNotListed = false;
    // Counts the listings made; a load that sees a newer listing has begun stops at once.
    quint64 Listings = 0;
    // The device pixel ratio that the thumbnails are drawn at.
    qreal ThumbnailRatio = 1;

    EventSounds ShowAnimation;

    TfrmWarning *frmWarning = nullptr;
    TerragenAsks Terragen;
    TfrmRename *frmRename = nullptr;

    // Last, so that it is gone, its work waited for, before anything its thumbnails land in.
    std::unique_ptr<ThumbnailWorkers> Workers;
};
