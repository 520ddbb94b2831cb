#include "MainForm.h"

#include "ui_MainForm.h"

#include "browser/CacheVerdicts.h"
#include "browser/EntryList.h"
#include "browser/FolderScan.h"
#include "browser/MenuShortcuts.h"
#include "browser/TerrainDrag.h"
#include "browser/ThumbnailCell.h"
#include "browser/ThumbnailWorkers.h"
#include "browser/WindowSounds.h"
#include "controls/DrawGrid.h"
#include "controls/DrawGridAccessible.h"
#include "dialogs/MessageBox.h"
#include "dialogs/ReadAside.h"
#include "heightfield/OtherHeightfields.h"
#include "platform/Registry.h"
#include "platform/SystemPaths.h"
#include "sources/HeightfieldSource.h"
#include "terrain/TerrainData.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSplitterHandle>

#include <utility>

namespace {

constexpr int CountPanelWidth = 80;
constexpr int FolderPanel = 0;
constexpr int CountPanel = 1;
// Empty, and of no width, while no thumbnail is to come.
constexpr int ToComePanel = 2;

} // namespace

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TfrmMain>())
{
    ui->setupUi(this);
    // The caption names the version the program was built as (CMake's project version).
    setWindowTitle(QStringLiteral("Orvanel " ORVANEL_VERSION));
    ui->dgdThumbs->setDefaultColWidth(ThumbColWidth);
    ui->dgdThumbs->setDefaultRowHeight(ThumbRowHeight);
    // The folder panel's design text is the file-system root, shown until the first listing.
    ui->sbrDirectory->addPanel(RootFolder(), width() - 100);
    ui->sbrDirectory->addPanel(
        tr("%n Terrains", nullptr, 0), CountPanelWidth, StatusPanels::Announced::Yes);
    ui->sbrDirectory->addPanel(QString(), 0);
    Workers = std::make_unique<ThumbnailWorkers>();
    connect(Workers.get(), &ThumbnailWorkers::arrived, this, &TfrmMain::ThumbnailArrived);
    connect(Workers.get(), &ThumbnailWorkers::improved, this, &TfrmMain::ThumbnailImproved);
    connect(
        Workers.get(), &ThumbnailWorkers::pendingChanged, this, &TfrmMain::ShowThumbnailsToCome);
    ui->splMain->setSizes({ 201, width() - 201 - ui->splMain->handleWidth() });
    ui->splMain->handle(1)->installEventFilter(this);
    new MenuShortcuts(ui->dgdThumbs, ui->pmuThumbs, [this] { pmuThumbsPopup(); });
    // What assistive technology reads of a cell, and the commands it offers there.
    ui->dgdThumbs->setCellDescriber([this](int col, int row) {
        const int index = row * ui->dgdThumbs->colCount() + col;
        if (!HasEntry(index))
            return DrawGrid::CellText {};
        const QString &path = TerrainFiles.at(index);
        const auto source = OpenHeightfieldSource(path, FlipVertical());
        // A damaged file is read as damaged; its header is read once a listing.
        auto damage = Damages.constFind(path);
        if (damage == Damages.cend())
            damage = Damages.insert(path, source->damage());
        //: A listed file's kind and what is wrong with it: "Terragen terrain, damaged, cut short"
        return DrawGrid::CellText { source->caption(),
            damage->isEmpty() ? source->kindName()
                              : tr("%1, %2").arg(source->kindName(), *damage) };
    });
    ui->dgdThumbs->setItemCounter([this] { return int(TerrainFiles.size()); });
    ui->dgdThumbs->setCellMenu(ui->pmuThumbs, [this] { pmuThumbsPopup(); });

    connect(ui->tvwFolders, &ShellTree::changed, this, &TfrmMain::tvwFoldersChange);
    connect(ui->dgdThumbs, &DrawGrid::drawCell, this, &TfrmMain::dgdThumbsDrawCell);
    connect(ui->dgdThumbs, &DrawGrid::selectCell, this, &TfrmMain::dgdThumbsSelectCell);
    connect(ui->dgdThumbs, &DrawGrid::doubleClicked, this, &TfrmMain::dgdThumbsDblClick);
    connect(ui->dgdThumbs, &DrawGrid::mousePressed, this, &TfrmMain::dgdThumbsMouseDown);
    connect(ui->dgdThumbs, &DrawGrid::menuKeyPressed, this, &TfrmMain::dgdThumbsMenuKey);
    connect(ui->dgdThumbs, &DrawGrid::dragStarted, this, &TfrmMain::dgdThumbsStartDrag);
    connect(ui->pmuThumbs, &QMenu::aboutToShow, this, &TfrmMain::pmuThumbsPopup);
    connect(ui->pmiView, &QAction::triggered, this, &TfrmMain::dgdThumbsDblClick);
    connect(ui->pmiLandscape, &QAction::triggered, this, &TfrmMain::pmiLandscapeClick);
    connect(ui->pmiInformation, &QAction::triggered, this, &TfrmMain::pmiInformationClick);
    connect(ui->pmiLoadWithTg, &QAction::triggered, this, &TfrmMain::pmiLoadWithTgClick);
    connect(ui->pmiSaveAsTerrain, &QAction::triggered, this, &TfrmMain::pmiSaveAsTerrainClick);
    connect(ui->pmiRename, &QAction::triggered, this, &TfrmMain::pmiRenameClick);
    connect(ui->pmiDelete, &QAction::triggered, this, &TfrmMain::pmiDeleteClick);
    connect(ui->pmiRefresh, &QAction::triggered, this, &TfrmMain::pmiRefreshClick);

    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::SetDialogs(TfrmWarning *warning, TfrmRename *rename)
{
    frmWarning = warning;
    frmRename = rename;
}

void TfrmMain::FormCreate()
{
    TerrainFiles.clear();
    // The Raw Files items are bound before any setting is read, so that they work whatever
    // the settings hold.
    connect(ui->pmiShowRaw, &QAction::triggered, this, &TfrmMain::pmiFlipVertClick);
    connect(ui->pmiFlipVert, &QAction::triggered, this, &TfrmMain::pmiFlipVertClick);
    connect(ui->pmiShowOther, &QAction::triggered, this, &TfrmMain::pmiFlipVertClick);
    // Without GDAL (the Windows build) there is nothing to show.
    if (!OtherHeightfieldsAvailable())
        ui->pmuThumbs->removeAction(ui->pmiShowOther);
    try {
        ReadSettings();
    } catch (const ERegistryException &error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    }
}

void TfrmMain::FormResize()
{
    const GridCounts counts = GridSize(int(TerrainFiles.size()));
    ui->dgdThumbs->setColCount(counts.columns);
    ui->dgdThumbs->setRowCount(counts.rows);
    PlaceFolderPanel();
}

void TfrmMain::PlaceFolderPanel()
{
    // The count of thumbnails to come takes its room from the folder's path.
    const int toCome = ui->sbrDirectory->panelWidth(ToComePanel);
    ui->sbrDirectory->setPanelWidth(FolderPanel, std::max(0, width() - 100 - toCome));
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The window's parts take their widths only as it first shows, after its own resize: a
    // listing made before then (inside a start-up error box) was laid out for a grid of no width.
    if (!event->spontaneous())
        FormResize();
}

bool TfrmMain::event(QEvent *event)
{
    // Sent when the window has moved to another screen, whose ratio may differ.
    if (event->type() == QEvent::ScreenChangeInternal)
        FollowScreen();
    return QMainWindow::event(event);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The panes follow the splitter while it is dragged; the grid is laid out when it is let go.
    if (watched == ui->splMain->handle(1) && event->type() == QEvent::MouseButtonRelease)
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // A load still running stops, rather than keeping the program alive after its window closed.
    AbortLoad = true;
    Workers->cancel();
    try {
        FormClose();
    } catch (const ERegistryException &error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    }
    event->accept();
}

void TfrmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto before = static_cast<QWindowStateChangeEvent *>(event)->oldState();
    if (const char *sound = SoundForStateChange(before, windowState()))
        ShowAnimation.Play(sound);
}

void TfrmMain::FormClose()
{
    WriteSettings();
    emit Closing();
}

void TfrmMain::ShowFolderOf(const QString &path)
{
    const bool file = !QFileInfo(path).isDir();
    FileToSelect = file ? path : QString();
    SayWhenNotListed = file;
    if (file)
        ListKindOf(path);
    ui->tvwFolders->setSelectedPath(path);
}

void TfrmMain::ListKindOf(const QString &path)
{
    // Checked as the user would check them; they are stored at close as always.
    if (IsRawTerrain(path))
        ui->pmiShowRaw->setChecked(true);
    else if (IsOtherHeightfield(path))
        ui->pmiShowOther->setChecked(true);
}

void TfrmMain::SelectNamedFile(const QString &path)
{
    if (const int named = IndexOfFile(TerrainFiles, path); named >= 0) {
        SelectEntry(named);
        // So that Enter views it.
        ui->dgdThumbs->setFocus();
        return;
    }
    if (!std::exchange(SayWhenNotListed, false))
        return;
    const QString shown = QDir::toNativeSeparators(path);
    const QString text = QFileInfo::exists(path)
        //: %1 is a file's path
        ? tr("%1 is not a terrain or a heightfield that Orvanel reads.").arg(shown)
        //: %1 is a file's path
        : tr("%1 does not exist.").arg(shown);
    ShowMessageBox(this,
        { QMessageBox::Warning, QStringLiteral("Orvanel"), text, QMessageBox::Ok,
            QMessageBox::Ok });
}

void TfrmMain::ShowSavedFile(const QString &path)
{
    if (QFileInfo(path).absolutePath()
        != QFileInfo(ui->tvwFolders->selectedPath()).absoluteFilePath())
        return;
    FileToSelect = path;
    SayWhenNotListed = false;
    tvwFoldersChange();
}

bool TfrmMain::FlipVertical() const
{
    return ui->pmiFlipVert->isChecked();
}

void TfrmMain::tvwFoldersChange()
{
    const QString folder = ui->tvwFolders->selectedPath();
    ++Listings;
    Damages.clear();
    ui->sbrDirectory->setPanelText(FolderPanel, folder);
    AbortLoad = true;
    Workers->cancel();
    imlThumbs.clear();
    ThumbnailRatio = devicePixelRatioF();
    if (!ScanFolder(folder))
        return;
    ShowCount();
    FormResize();
    // The load repaints only the cells it gives thumbnails; a shorter list leaves cells to clear.
    ui->dgdThumbs->viewport()->update();
    if (!FileToSelect.isEmpty())
        SelectNamedFile(std::exchange(FileToSelect, {}));
    AnnounceListing();
    LoadThumbnails();
}

void TfrmMain::AnnounceListing()
{
    // The current cell may hold another file now (Raw Files > Show, Other Heightfields): it is
    // read again, then the count.
    AnnounceFocusedCell(*ui->dgdThumbs);
    ui->sbrDirectory->announcePanel(CountPanel);
}

void TfrmMain::ShowCount()
{
    ui->sbrDirectory->setPanelText(
        CountPanel, tr("%n Terrains", nullptr, int(TerrainFiles.size())));
}

bool TfrmMain::ScanFolder(const QString &folder)
{
    const bool showRaw = ui->pmiShowRaw->isChecked();
    if (!ui->pmiShowOther->isChecked()) {
        TerrainFiles = ScanTerrainFolder(folder, showRaw);
        return true;
    }
    // Telling other heightfields opens each candidate through GDAL, which may take long in a
    // folder of large files: the scan runs aside, the grid empty meanwhile. Given up on, the
    // folder shows its terrains alone.
    const quint64 listing = Listings;
    TerrainFiles.clear();
    const auto scanned = std::make_shared<QStringList>();
    // A folder seen before lists from the verdicts kept with its thumbnails.
    const auto verdicts = std::make_shared<CacheVerdicts>(Workers->cache());
    const bool done = ReadAside(
        [scanned, folder, showRaw, verdicts] {
            *scanned = ScanTerrainFolder(folder, showRaw, true, verdicts.get());
        },
        //: %1 is the folder's path
        tr("Reading %1").arg(folder), this);
    // A newer listing may have begun meanwhile; it stands.
    if (listing != Listings)
        return false;
    TerrainFiles = done ? *scanned : ScanTerrainFolder(folder, showRaw);
    return true;
}

void TfrmMain::ShowThumbnailsToCome(int count)
{
    //: How many thumbnails are still being made
    const QString text = count > 0 ? tr("%n to come", nullptr, count) : QString();
    ui->sbrDirectory->setPanelText(ToComePanel, text);
    ui->sbrDirectory->setPanelWidth(
        ToComePanel, text.isEmpty() ? 0 : ui->sbrDirectory->widthFor(text));
    PlaceFolderPanel();
}

void TfrmMain::ShowChangedEntries()
{
    Damages.clear();
    ShowCount();
    FormResize();
    ui->dgdThumbs->viewport()->repaint();
    AnnounceListing();
}

void TfrmMain::pmiFlipVertClick()
{
    // The triggered item has already inverted its own check mark.
    tvwFoldersChange();
}

void TfrmMain::pmiRefreshClick()
{
    tvwFoldersChange();
}

GridCounts TfrmMain::GridSize(int entries) const
{
    return ::GridSize(entries, ui->dgdThumbs->clientWidth());
}

int TfrmMain::SelectedIndex() const
{
    return ui->dgdThumbs->row() * ui->dgdThumbs->colCount() + ui->dgdThumbs->col();
}

bool TfrmMain::HoldsFile(int col, int row) const
{
    const int index = col + row * ui->dgdThumbs->colCount();
    return index >= 0 && index < TerrainFiles.size();
}

void TfrmMain::SelectEntry(int index)
{
    const int columns = ui->dgdThumbs->colCount();
    ui->dgdThumbs->setCurrentCell(index % columns, index / columns);
}

void TfrmMain::dgdThumbsDrawCell(QPainter &painter, int col, int row, const QRect &rect)
{
    const int index = row * ui->dgdThumbs->colCount() + col;
    if (index >= TerrainFiles.size())
        return;
    DrawThumbnailCell(painter, rect, TerrainFiles.at(index), imlThumbs.image(index));
}

void TfrmMain::dgdThumbsSelectCell(int col, int row, bool *canSelect)
{
    if (!HoldsFile(col, row))
        *canSelect = false;
}

void TfrmMain::dgdThumbsDblClick()
{
    const int index = SelectedIndex();
    if (index < TerrainFiles.size())
        emit ViewRequested(TerrainFiles.at(index));
}

void TfrmMain::dgdThumbsStartDrag(int col, int row)
{
    if (!HoldsFile(col, row))
        return;
    const int index = row * ui->dgdThumbs->colCount() + col;
    DragTerrainFile(ui->dgdThumbs, TerrainFiles.at(index), imlThumbs.image(index));
}

void TfrmMain::dgdThumbsMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos)
{
    if (button != Qt::RightButton)
        return;
    const QPoint cell = ui->dgdThumbs->cellAt(pos);
    bool canSelect = true;
    dgdThumbsSelectCell(cell.x(), cell.y(), &canSelect);
    if (!canSelect)
        return;
    ui->dgdThumbs->setCurrentCell(cell.x(), cell.y());
    QCoreApplication::processEvents();
    ui->pmuThumbs->exec(ui->dgdThumbs->viewport()->mapToGlobal(pos));
}

void TfrmMain::dgdThumbsMenuKey(const QPoint &pos)
{
    // The menu of the current cell, as a right-click on it gives.
    if (HoldsFile(ui->dgdThumbs->col(), ui->dgdThumbs->row()))
        ui->pmuThumbs->exec(ui->dgdThumbs->viewport()->mapToGlobal(pos));
}
