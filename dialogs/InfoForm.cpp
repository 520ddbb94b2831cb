#include "dialogs/InfoForm.h"

#include "ui_InfoForm.h"

#include "dialogs/CentreOnScreen.h"
#include "dialogs/GroupBoxPlacement.h"
#include "dialogs/HeightfieldText.h"
#include "dialogs/NumberText.h"
#include "dialogs/ReadAside.h"
#include "dialogs/ReadableValues.h"
#include "platform/SystemPaths.h"
#include "sources/HeightfieldSource.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScrollBar>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// Room around the heightfield layout: the .ter layout's margins.
constexpr int SideMargin = 16;
constexpr int PageTop = 24;
constexpr int GapAboveOk = 8;
// Texts longer than this wrap, so that a long reference name or message keeps the dialog within
// reason.
constexpr int MaxTextWidth = 400;
// A longer list of files scrolls.
constexpr int MaxFileLines = 8;

// Fixes the label to its text on one line, or, when that is wider than maxWidth, to its text
// wrapped at maxWidth (or at its widest word, which cannot wrap).
void FitWrapping(QLabel &label, int maxWidth)
{
    label.setMinimumSize(0, 0);
    label.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    label.setWordWrap(false);
    const QSize oneLine = label.sizeHint();
    if (oneLine.width() <= maxWidth) {
        label.setFixedSize(oneLine);
        return;
    }
    label.setWordWrap(true);
    int width = maxWidth;
    const QMargins margins = label.contentsMargins();
    for (const QString &word : label.text().split(QRegularExpression(QStringLiteral("\\s+"))))
        width = std::max(
            width, label.fontMetrics().horizontalAdvance(word) + margins.left() + margins.right());
    label.setFixedSize(width, label.heightForWidth(width));
}

// Takes the sizes of the widget's content afresh: its layout learns of changes in the widgets it
// holds only from events, and the dialog is sized before any of them comes.
void Remeasure(QWidget &widget)
{
    widget.layout()->invalidate();
    widget.layout()->activate();
    widget.updateGeometry();
}

// Places the children of the widget's layout now: a hidden dialog would place them only when it
// is next shown, and its size is taken before that.
void LayOutNow(QWidget &widget)
{
    widget.layout()->setGeometry(widget.contentsRect());
}

} // namespace

TfrmInfo::TfrmInfo(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmInfo>())
{
    ui->setupUi(this);
    PlaceInClientArea(*ui->gbxScal);
    PlaceInClientArea(*ui->gbxAltw);
    TerrainSize = size();
    TerrainOk = ui->btnOk->geometry();
    TerrainFit.emplace(*this);
    ui->wgtHeightfield->hide();
    // A dialog border without a system menu or close box: only OK closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // A screen reader's user reads the values one by one with Tab, in the order of the rows,
    // each with its caption; OK keeps the first focus, so that Enter closes the dialog at once.
    for (const auto &[caption, value] : std::initializer_list<std::pair<QLabel *, QLabel *>> {
             { ui->lblFormatCaption, ui->lblFormat },
             { ui->lblDataTypeCaption, ui->lblDataType },
             { ui->lblPointsCaption, ui->lblPoints },
             { ui->lblPixelSizeCaption, ui->lblPixelSize },
             { ui->lblFilesCaption, ui->lblFiles },
             { ui->lblReferenceCaption, ui->lblReference },
             { ui->lblWestEastCaption, ui->lblWestEast },
             { ui->lblSouthNorthCaption, ui->lblSouthNorth },
             { ui->lblVerticalUnitCaption, ui->lblVerticalUnit },
             { ui->lblVerticalDatumCaption, ui->lblVerticalDatum },
             { ui->lblNoDataCaption, ui->lblNoData },
             { ui->lblScaleCaption, ui->lblScale },
             { ui->lblOffsetCaption, ui->lblOffset },
             { ui->lblMinimumCaption, ui->lblMinimum },
             { ui->lblMaximumCaption, ui->lblMaximum },
         })
        LabelValue(*caption, *value);
    ReadInOrder(
        { ui->lblFilename, ui->lblSize, ui->lblxPts, ui->lblyPts, ui->lblScalX, ui->lblScalY,
            ui->lblScalZ, ui->lblCRad, ui->lblCrvm, ui->lblHeightscale, ui->lblBaseHeight,
            ui->lblMinAlt, ui->lblMaxAlt, ui->lblFormat, ui->lblDataType, ui->lblPoints,
            ui->lblPixelSize, ui->lblFiles, ui->lblReference, ui->lblWestEast, ui->lblSouthNorth,
            ui->lblRotated, ui->lblVerticalUnit, ui->lblVerticalDatum, ui->lblNoData, ui->lblScale,
            ui->lblOffset, ui->lblMinimum, ui->lblMaximum, ui->lblCannotRead, ui->lblReadError },
        ui->btnOk);

    connect(ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmInfo::~TfrmInfo() = default;

void TfrmInfo::SetHeader(TerrainHeader header)
{
    ShowTerrainLayout();
    Header = header;
    //: The terrain's size value, from its header
    ui->lblSize->setText(tr("Size: %1").arg(header.Size));
    ui->lblxPts->setText(tr("X Points: %1").arg(header.XPts));
    ui->lblyPts->setText(tr("Y Points: %1").arg(header.YPts));
    //: The scale along x, in metres
    ui->lblScalX->setText(tr("X: %1").arg(FloatText(header.ScalX)));
    ui->lblScalY->setText(tr("Y: %1").arg(FloatText(header.ScalY)));
    ui->lblScalZ->setText(tr("Z: %1").arg(FloatText(header.ScalZ)));
    // CRad and Crvm are the names of the file's own chunks, as Terragen calls them.
    ui->lblCRad->setText(QStringLiteral("CRad: ") + FloatText(header.CRad));
    ui->lblCrvm->setText(QStringLiteral("Crvm: %1").arg(header.Crvm));
    ui->lblHeightscale->setText(tr("Height scale: %1").arg(header.HeightScale));
    ui->lblBaseHeight->setText(tr("Base height: %1").arg(header.BaseHeight));
    // With a negative height scale the "minimum" is the larger value; the labels keep their names.
    ui->lblMinAlt->setText(
        tr("Min. altitude: %1")
            .arg(AltitudeText(LevelToAltitude(0, header.BaseHeight, header.HeightScale))));
    ui->lblMaxAlt->setText(
        tr("Max. altitude: %1")
            .arg(AltitudeText(LevelToAltitude(255, header.BaseHeight, header.HeightScale))));
    FitTerrainLayout();
}

void TfrmInfo::SetHeightfieldInfo(const HeightfieldInfo &info)
{
    const HeightfieldTexts texts = HeightfieldInfoTexts(info);
    ui->lblFormat->setText(texts.format);
    ui->lblDataType->setText(texts.dataType);
    ui->lblPoints->setText(texts.size);
    ui->lblPixelSize->setText(texts.pixelSize);
    ui->lblFilesCaption->setText(texts.files.size() == 1 ? tr("File:") : tr("Files:"));
    // A very long name is shortened in its middle, so that the list stays within reason; the
    // tooltip names every file whole.
    // What its side files name and Orvanel did not follow is told beneath its files.
    const QStringList lines = texts.files + texts.notFollowed;
    QStringList files;
    for (const QString &file : lines)
        files << ui->lblFiles->fontMetrics().elidedText(file, Qt::ElideMiddle, MaxTextWidth);
    //: No file names given
    ui->lblFiles->setText(files.isEmpty() ? tr("not given") : files.join(u'\n'));
    ui->lblFiles->setToolTip(files == lines ? QString() : lines.join(u'\n'));
    ui->lblReference->setText(texts.reference);
    ui->lblWestEast->setText(texts.westEast);
    ui->lblSouthNorth->setText(texts.southNorth);
    ui->lblRotated->setVisible(info.rotated);
    ui->lblVerticalUnit->setText(texts.verticalUnit);
    ui->lblVerticalDatum->setText(texts.verticalDatum);
    ui->lblNoData->setText(texts.noData);
    ui->lblScale->setText(texts.scale);
    ui->lblOffset->setText(texts.offset);
    ui->lblMinimum->setText(texts.minimum);
    ui->lblMaximum->setText(texts.maximum);

    // A file that cannot be read shows why, not the values of an empty file.
    for (QWidget *box : { ui->gbxGrid, ui->gbxGeoreference, ui->gbxElevations })
        box->setVisible(info.readable);
    ui->lblCannotRead->setVisible(!info.readable);
    const QString cannotRead = tr("This file cannot be read.");
    //: The reason follows on the next line
    const QString cannotReadBecause = tr("This file cannot be read:");
    ui->lblCannotRead->setText(info.readError.isEmpty() ? cannotRead : cannotReadBecause);
    ui->lblReadError->setVisible(!info.readable && !info.readError.isEmpty());
    ui->lblReadError->setText(info.readError);

    ui->wgtTerrain->hide();
    ui->wgtHeightfield->show();
    FitHeightfieldLayout();
}

void TfrmInfo::SetFileName(const QString &path)
{
    // The dialog stops at the screen's width: a name too long for it is shortened in its middle,
    // and shown whole in the tooltip.
    ensurePolished();
    //: %1 is the file's name, without its folder
    const QString caption = tr("Filename: %1");
    const QString name = FileNamePart(path);
    QLabel &label = *ui->lblFilename;
    const QMargins frame = ExpectedFrame(*this);
    const QRect area = OwnerScreenArea(*this);
    const int widest = area.width() - frame.left() - frame.right() - 2 * label.x();
    label.setText(caption.arg(name));
    // The label's own measure decides, which its margins and the text's kerning make a little
    // more than the sum of its parts.
    for (int room = label.fontMetrics().horizontalAdvance(name);
         !area.isEmpty() && room > 0 && label.sizeHint().width() > widest;) {
        room -= label.sizeHint().width() - widest;
        label.setText(caption.arg(label.fontMetrics().elidedText(name, Qt::ElideMiddle, room)));
    }
    label.setToolTip(label.text() == caption.arg(name) ? QString() : name);
    if (ui->wgtHeightfield->isHidden()) {
        FitTerrainLayout();
    } else {
        // The heightfield layout widens the dialog to the name's own width.
        ui->lblFilename->adjustSize();
        FitHeightfieldLayout();
    }
}

void TfrmInfo::ShowTerrainLayout()
{
    ui->wgtHeightfield->hide();
    ui->wgtTerrain->show();
}

// From the design each time, so that the long values of one file do not widen the next.
void TfrmInfo::FitTerrainLayout()
{
    // The style's fonts, before anything is measured.
    ensurePolished();
    TerrainFit->Restore();
    for (QLabel *label : { ui->lblFilename, ui->lblSize, ui->lblxPts, ui->lblyPts, ui->lblCRad,
             ui->lblCrvm, ui->lblScalX, ui->lblScalY, ui->lblScalZ, ui->lblHeightscale,
             ui->lblBaseHeight, ui->lblMinAlt, ui->lblMaxAlt })
        TerrainFit->GrowToWidth(*label);
    TerrainFit->HoldLabels(*ui->gbxScal);
    TerrainFit->HoldLabels(*ui->gbxAltw);
    TerrainFit->GrowWindow(*ui->btnOk);
}

void TfrmInfo::FitHeightfieldLayout()
{
    // The style's fonts, before anything is measured.
    ensurePolished();
    FitWrapping(*ui->lblReference, MaxTextWidth);
    FitWrapping(*ui->lblReadError, MaxTextWidth);

    // The files: all of them, or the first lines of a long list with a scroll bar.
    QScrollArea &files = *ui->scaFiles;
    files.verticalScrollBar()->setValue(0);
    ui->lblFiles->adjustSize();
    const QStringList names = ui->lblFiles->text().split(u'\n');
    const bool scrolls = names.size() > MaxFileLines;
    files.setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QSize shown = ui->lblFiles->size();
    if (scrolls) {
        shown.setHeight(MaxFileLines * ui->lblFiles->fontMetrics().lineSpacing());
        shown.rwidth() += files.verticalScrollBar()->sizeHint().width();
    }
    files.setFixedSize(shown);

    // One column of captions through all three boxes.
    int captionWidth = 0;
    for (const QLabel *caption :
        ui->wgtHeightfield->findChildren<QLabel *>(QRegularExpression(QStringLiteral("Caption$"))))
        captionWidth = std::max(captionWidth, caption->sizeHint().width());
    for (QGridLayout *rows : { ui->layGrid, ui->layGeoreference, ui->layElevations })
        rows->setColumnMinimumWidth(0, captionWidth);

    for (QWidget *box : { ui->gbxGrid, ui->gbxGeoreference, ui->gbxElevations })
        Remeasure(*box);
    Remeasure(*ui->wgtHeightfield);

    // The dialog fits the layout and the file name, and is never smaller than the .ter layout.
    const QSize page = ui->wgtHeightfield->sizeHint();
    const QRect name = ui->lblFilename->geometry();
    const int right = TerrainSize.width() - TerrainOk.right() - 1;
    const int bottom = TerrainSize.height() - TerrainOk.bottom() - 1;
    const int width = std::max(
        { TerrainSize.width(), page.width() + 2 * SideMargin, name.right() + 1 + name.left() });
    const int height = std::max(
        TerrainSize.height(), PageTop + page.height() + GapAboveOk + TerrainOk.height() + bottom);
    setFixedSize(width, height);
    ui->wgtHeightfield->setGeometry(SideMargin, PageTop, width - 2 * SideMargin, page.height());
    LayOutNow(*ui->wgtHeightfield);
    for (QWidget *box : { ui->gbxGrid, ui->gbxGeoreference, ui->gbxElevations })
        LayOutNow(*box);
    ui->btnOk->move(width - right - TerrainOk.width(), height - bottom - TerrainOk.height());
}

void TfrmInfo::keyPressEvent(QKeyEvent *event)
{
    // There is no cancel button, so Escape does nothing; Enter still presses OK.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmInfo::showEvent(QShowEvent *event)
{
    CentreOnScreen(*this);
    QDialog::showEvent(event);
    ui->btnOk->setFocus();
}

void ShowTerrainInformation(TfrmInfo &info, const QString &path)
{
    // A large heightfield's true range may take seconds to read: it is read aside, while the
    // windows behind stay drawn. Given up on, nothing is shown.
    const std::shared_ptr<const HeightfieldSource> source = OpenHeightfieldSource(path);
    const auto values = std::make_shared<HeightfieldInformation>();
    if (!ReadAside([source, values] { *values = source->information(); },
            //: %1 is a file name
            TfrmInfo::tr("Reading %1").arg(FileNamePart(path)), QApplication::activeWindow()))
        return;
    // Readable or not, the dialog shows what the source gives: the values, or why it failed.
    if (const auto *header = std::get_if<TerrainHeader>(values.get()))
        info.SetHeader(*header);
    else
        info.SetHeightfieldInfo(std::get<HeightfieldInfo>(*values));
    info.SetFileName(path);
    info.exec();
}
