#include "MainForm.h"

#include "ui_MainForm.h"

#include "browser/FolderScan.h"
#include "browser/MenuShortcuts.h"
#include "browser/TerrainDrag.h"
#include "browser/ThumbnailCell.h"
#include "browser/WindowSounds.h"
#include "dialogs/InfoForm.h"
#include "dialogs/MessageBox.h"
#include "platform/Registry.h"
#include "platform/SettingNames.h"
#include "platform/SystemPaths.h"
#include "terrain/TerrainData.h"
#include "viewer/ViewerForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QSplitterHandle>

namespace {

constexpr int CountPanelWidth = 80;
constexpr int FolderPanel = 0;
constexpr int CountPanel = 1;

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
    ui->sbrDirectory->addPanel(QStringLiteral("0 Terrains"), CountPanelWidth);
    ui->splMain->setSizes({ 201, width() - 201 - ui->splMain->handleWidth() });
    ui->splMain->handle(1)->installEventFilter(this);
    new MenuShortcuts(ui->dgdThumbs, ui->pmuThumbs, [this] { pmuThumbsPopup(); });

    connect(ui->tvwFolders, &ShellTree::changed, this, &TfrmMain::tvwFoldersChange);
    connect(ui->dgdThumbs, &DrawGrid::drawCell, this, &TfrmMain::dgdThumbsDrawCell);
    connect(ui->dgdThumbs, &DrawGrid::selectCell, this, &TfrmMain::dgdThumbsSelectCell);
    connect(ui->dgdThumbs, &DrawGrid::doubleClicked, this, &TfrmMain::dgdThumbsDblClick);
    connect(ui->dgdThumbs, &DrawGrid::mousePressed, this, &TfrmMain::dgdThumbsMouseDown);
    connect(ui->dgdThumbs, &DrawGrid::dragStarted, this, &TfrmMain::dgdThumbsStartDrag);
    connect(ui->pmuThumbs, &QMenu::aboutToShow, this, &TfrmMain::pmuThumbsPopup);
    connect(ui->pmiView, &QAction::triggered, this, &TfrmMain::dgdThumbsDblClick);
    connect(ui->pmiInformation, &QAction::triggered, this, &TfrmMain::pmiInformationClick);
    connect(ui->pmiLoadWithTg, &QAction::triggered, this, &TfrmMain::pmiLoadWithTgClick);
    connect(ui->pmiRename, &QAction::triggered, this, &TfrmMain::pmiRenameClick);
    connect(ui->pmiDelete, &QAction::triggered, this, &TfrmMain::pmiDeleteClick);
    connect(ui->pmiRefresh, &QAction::triggered, this, &TfrmMain::pmiRefreshClick);

    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::SetWindows(
    TfrmViewer *viewer, TfrmInfo *info, TfrmWarning *warning, TfrmRename *rename)
{
    frmViewer = viewer;
    frmInfo = info;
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
    try {
        ReadSettings();
    } catch (const ERegistryException &error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    }
}

void TfrmMain::ReadSettings()
{
    TRegistry registry;
    if (registry.KeyExists(OrvanelKey)) {
        registry.OpenKey(OrvanelKey, false);
        ui->tvwFolders->setSelectedPath(registry.ReadString(SettingName::LastDir));
        ui->pmiShowRaw->setChecked(registry.ReadBool(SettingName::ShowRaw));
        ui->pmiFlipVert->setChecked(registry.ReadBool(SettingName::FlipVert));
        move(registry.ReadInteger(SettingName::X), y());
        move(x(), registry.ReadInteger(SettingName::Y));
        resize(registry.ReadInteger(SettingName::Width), height());
        resize(width(), registry.ReadInteger(SettingName::Height));
        const int treeWidth = registry.ReadInteger(SettingName::TreeWidth);
        ui->splMain->setSizes(
            { treeWidth, std::max(0, width() - treeWidth - ui->splMain->handleWidth()) });
    } else {
        // First start: the folder is the file-system root, and the viewer finds its defaults.
        registry.OpenKey(OrvanelKey, true);
        registry.WriteString(SettingName::LastDir, RootFolder());
        ui->tvwFolders->setSelectedPath(RootFolder());
        registry.WriteInteger(SettingName::GlobalWaterLevel, 0);
        registry.WriteBool(SettingName::ReliefEffect, true);
        registry.WriteBool(SettingName::ScaledWater, true);
        registry.WriteBool(SettingName::RealTimeWater, true);
        registry.WriteBool(SettingName::ShowRaw, true);
        registry.WriteBool(SettingName::FlipVert, true);
    }
    registry.CloseKey();
}

void TfrmMain::FormResize()
{
    const GridCounts counts = GridSize(int(TerrainFiles.size()));
    ui->dgdThumbs->setColCount(counts.columns);
    ui->dgdThumbs->setRowCount(counts.rows);
    ui->sbrDirectory->setPanelWidth(FolderPanel, std::max(0, width() - 100));
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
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
    TRegistry registry;
    registry.OpenKey(OrvanelKey, false);
    registry.WriteString(SettingName::LastDir, ui->tvwFolders->selectedPath());
    if (frmViewer) {
        registry.WriteInteger(SettingName::GlobalWaterLevel, frmViewer->WaterLevelPosition());
        registry.WriteBool(SettingName::ReliefEffect, frmViewer->ReliefEffectChecked());
        registry.WriteBool(SettingName::ScaledWater, frmViewer->ScaledWaterChecked());
        registry.WriteBool(SettingName::RealTimeWater, frmViewer->RealtimeWaterChecked());
    }
    registry.WriteBool(SettingName::ShowRaw, ui->pmiShowRaw->isChecked());
    registry.WriteBool(SettingName::FlipVert, ui->pmiFlipVert->isChecked());
    registry.WriteInteger(SettingName::X, x());
    registry.WriteInteger(SettingName::Y, y());
    registry.WriteInteger(SettingName::Width, width());
    registry.WriteInteger(SettingName::Height, height());
    registry.WriteInteger(SettingName::TreeWidth, ui->tvwFolders->width());
    registry.CloseKey();
}

void TfrmMain::ShowFolderOf(const QString &path)
{
    ui->tvwFolders->setSelectedPath(path);
}

bool TfrmMain::FlipVertical() const
{
    return ui->pmiFlipVert->isChecked();
}

void TfrmMain::tvwFoldersChange()
{
    const QString folder = ui->tvwFolders->selectedPath();
    ++Listings;
    ui->sbrDirectory->setPanelText(FolderPanel, folder);
    AbortLoad = true;
    imlThumbs.clear();
    ScanFolder(folder);
    ShowCount();
    FormResize();
    LoadThumbnails();
}

void TfrmMain::ShowCount()
{
    ui->sbrDirectory->setPanelText(
        CountPanel, QStringLiteral("%1 Terrains").arg(TerrainFiles.size()));
}

void TfrmMain::ScanFolder(const QString &folder)
{
    TerrainFiles = ScanTerrainFolder(folder, ui->pmiShowRaw->isChecked());
}

void TfrmMain::LoadThumbnails()
{
    const quint64 listing = Listings;
    AbortLoad = false;
    // The next file is always the one after the last thumbnail made, so a delete while the load
    // runs the message loop keeps thumbnails and entries aligned.
    while (imlThumbs.count() < TerrainFiles.size() && !AbortLoad && listing == Listings) {
        const int index = imlThumbs.append(MakeThumbnail(TerrainFiles.at(imlThumbs.count())));
        // Only the new thumbnail's cell has changed; repainting every visible cell after each
        // file cost more than drawing the thumbnails.
        const int columns = ui->dgdThumbs->colCount();
        const QRect cell = ui->dgdThumbs->cellRect(index % columns, index / columns);
        if (cell.intersects(ui->dgdThumbs->viewport()->rect()))
            ui->dgdThumbs->viewport()->repaint(cell);
        QCoreApplication::processEvents();
    }
}

QImage TfrmMain::MakeThumbnail(const QString &path) const
{
    // A file that draws nothing gets a plain white thumbnail, never an earlier picture.
    QImage thumbnail(ThumbnailSize, ThumbnailSize, QImage::Format_Grayscale8);
    thumbnail.fill(Qt::white);
    TerrainHeader header {};
    if (UpperExtension(path) == QLatin1String(".TER"))
        DrawTerTerrain(path, header, thumbnail);
    else
        DrawRawTerrain(path, header, thumbnail, ui->pmiFlipVert->isChecked());
    return thumbnail;
}

void TfrmMain::RemoveEntry(int index)
{
    TerrainFiles.removeAt(index);
    // While a load runs, the entries past the last thumbnail made have none yet.
    if (index < imlThumbs.count())
        imlThumbs.removeAt(index);
    ShowCount();
}

void TfrmMain::MoveEntry(int index, const QString &newPath)
{
    const bool hadThumbnail = index < imlThumbs.count();
    const QImage thumbnail = imlThumbs.image(index);
    RemoveEntry(index);
    const int to = int(SortedPosition(TerrainFiles, newPath));
    TerrainFiles.insert(to, newPath);
    ShowCount();
    // Thumbnails stay a prefix of the entries: one that lands among them is kept or made now,
    // one that lands past them is left to the load still running.
    if (to < imlThumbs.count())
        imlThumbs.insert(to, hadThumbnail ? thumbnail : MakeThumbnail(newPath));
    else if (to == imlThumbs.count() && hadThumbnail)
        imlThumbs.insert(to, thumbnail);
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
    if (index >= TerrainFiles.size() || !frmViewer)
        return;
    frmViewer->LoadTerrain(TerrainFiles.at(index));
    frmViewer->exec();
}

void TfrmMain::dgdThumbsStartDrag(int col, int row)
{
    if (!HoldsFile(col, row))
        return;
    const int index = row * ui->dgdThumbs->colCount() + col;
    // Qt deletes the drag once it has ended. Moving is not offered: the grid would then show a
    // file that is no longer there.
    auto *drag = new QDrag(ui->dgdThumbs);
    drag->setMimeData(TerrainFileMimeData(TerrainFiles.at(index)).release());
    if (const QImage thumbnail = imlThumbs.image(index); !thumbnail.isNull())
        drag->setPixmap(QPixmap::fromImage(thumbnail));
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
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

void TfrmMain::pmuThumbsPopup()
{
    const int index = SelectedIndex();
    if (index >= TerrainFiles.size())
        return;
    ui->pmiInformation->setEnabled(UpperExtension(TerrainFiles.at(index)) != QLatin1String(".RAW"));
    ui->pmiLoadWithTg->setEnabled(ui->pmiInformation->isEnabled());
    ui->pmiFlipVert->setEnabled(ui->pmiShowRaw->isChecked());
}

void TfrmMain::pmiInformationClick()
{
    const int index = SelectedIndex();
    if (index >= TerrainFiles.size() || !frmInfo)
        return;
    ShowTerrainInformation(*frmInfo, TerrainFiles.at(index));
}
