#include "SaveTerrainForm.h"

#include "ui_SaveTerrainForm.h"

#include "dialogs/CentreOnScreen.h"
#include "dialogs/MessageBox.h"
#include "dialogs/ReadableValues.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>

namespace {

QString ExtensionOf(SavedFormat format)
{
    switch (format) {
    case SavedFormat::GreyPng:
        return QStringLiteral(".png");
    case SavedFormat::FloatGeoTiff:
        return QStringLiteral(".tif");
    case SavedFormat::Raw16:
        return QStringLiteral(".r16");
    case SavedFormat::Terrain:
        break;
    }
    return QStringLiteral(".ter");
}

// The formats offered, in the list's order, each named as the list shows it before its extension.
const struct
{
    const char *name;
    SavedFormat format;
} Formats[] = {
    //: A format to save in; the list adds its extension in brackets
    { QT_TRANSLATE_NOOP("TfrmSaveTerrain", "Terragen terrain"), SavedFormat::Terrain },
    //: The PNG's scale and offset go into a file beside it
    { QT_TRANSLATE_NOOP("TfrmSaveTerrain", "16-bit PNG, its scale beside it"),
        SavedFormat::GreyPng },
    { QT_TRANSLATE_NOOP("TfrmSaveTerrain", "32-bit float GeoTIFF"), SavedFormat::FloatGeoTiff },
    { QT_TRANSLATE_NOOP("TfrmSaveTerrain", "16-bit raw heightmap"), SavedFormat::Raw16 },
};

} // namespace

TfrmSaveTerrain::TfrmSaveTerrain(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmSaveTerrain>())
{
    ui->setupUi(this);
    for (const auto &[name, format] : Formats)
        ui->cbxFormat->addItem(
            QStringLiteral("%1 (%2)").arg(tr(name), ExtensionOf(format)), int(format));

    MakeAnnouncedLine(*ui->lblSummary);
    connect(ui->btnBrowse, &QPushButton::clicked, this, &TfrmSaveTerrain::btnBrowseClick);
    connect(
        ui->cbxFormat, &QComboBox::currentIndexChanged, this, &TfrmSaveTerrain::cbxFormatChange);
    connect(ui->cbxSize, &QComboBox::currentIndexChanged, this, &TfrmSaveTerrain::cbxSizeChange);
    connect(ui->edtFileName, &QLineEdit::textChanged, this, &TfrmSaveTerrain::edtFileNameChange);
    connect(ui->rdoFill, &QRadioButton::clicked, this, &TfrmSaveTerrain::rdoNoDataClick);
    connect(ui->rdoLowest, &QRadioButton::clicked, this, &TfrmSaveTerrain::rdoNoDataClick);
    connect(ui->rdoKeep, &QRadioButton::clicked, this, &TfrmSaveTerrain::rdoNoDataClick);
}

TfrmSaveTerrain::~TfrmSaveTerrain() = default;

void TfrmSaveTerrain::Prepare(
    const QString &path, Planner planner, bool mayLackData, const QString &datasetName)
{
    const QFileInfo source(path);
    SourcePath = path;
    SourceFolder = source.absolutePath();
    Plan = std::move(planner);
    MayLackData = mayLackData;
    NoDataChosen = false;
    // A terrain's copy beside it needs a name of its own.
    const bool terrain = source.suffix().compare(QLatin1String("ter"), Qt::CaseInsensitive) == 0;
    //: Added to a terrain's name for the name of its copy: "hills copy.ter"
    const QString copySuffix = tr(" copy");
    const QString name = (datasetName.isEmpty() ? source.completeBaseName() : datasetName)
        + (terrain ? copySuffix : QString());
    ui->edtFileName->setText(
        QDir::toNativeSeparators(QDir(SourceFolder).filePath(name + QStringLiteral(".ter"))));

    const QSignalBlocker quietFormat(ui->cbxFormat);
    ui->cbxFormat->setCurrentIndex(0);
    const TerrainPlan own = Plan(0, SavedFormat::Terrain);
    const QSignalBlocker quiet(ui->cbxSize);
    ui->cbxSize->clear();
    const QLocale locale;
    //: The heightfield's own size: %1 × %2 points
    ui->cbxSize->addItem(
        tr("Its own, %1 × %2 points").arg(locale.toString(own.columns), locale.toString(own.rows)),
        0);
    for (int size : TerragenSizes)
        ui->cbxSize->addItem(tr("%1 × %1 points").arg(locale.toString(size)), size);
    ui->cbxSize->setCurrentIndex(0);
    ui->lblNoData->setEnabled(mayLackData);
    ui->rdoFill->setEnabled(mayLackData);
    ui->rdoLowest->setEnabled(mayLackData);
    edtFileNameChange();
    cbxSizeChange();
}

TerrainSaveChoice TfrmSaveTerrain::Choice() const
{
    TerrainSaveChoice choice;
    QString name = QDir::fromNativeSeparators(ui->edtFileName->text().trimmed());
    if (!SavedFormatOf(name))
        name += ExtensionOf(ChosenFormat());
    choice.target = QDir::cleanPath(QDir(SourceFolder).absoluteFilePath(name));
    choice.size = ui->cbxSize->currentData().toInt();
    choice.noData = ui->rdoLowest->isChecked() ? NoDataPoints::Lowest
        : ui->rdoKeep->isChecked()             ? NoDataPoints::Keep
                                               : NoDataPoints::FillFromNearest;
    return choice;
}

void TfrmSaveTerrain::accept()
{
    if (QFileInfo(Choice().target) == QFileInfo(SourcePath)) {
        ShowMessageBox(this,
            { QMessageBox::Critical, windowTitle(),
                tr("%1 is the heightfield itself: save the terrain under another name.")
                    .arg(QDir::toNativeSeparators(SourcePath)),
                QMessageBox::Ok, QMessageBox::Ok });
        SelectNamePart();
        return;
    }
    QDialog::accept();
}

void TfrmSaveTerrain::showEvent(QShowEvent *event)
{
    CentreOnScreen(*this);
    QDialog::showEvent(event);
    SelectNamePart();
}

void TfrmSaveTerrain::SelectNamePart()
{
    ui->edtFileName->setFocus();
    // The name without its folder and extension, ready to be typed over.
    const QString text = ui->edtFileName->text();
    const qsizetype start = QDir::fromNativeSeparators(text).lastIndexOf(u'/') + 1;
    const qsizetype dot = text.lastIndexOf(u'.');
    ui->edtFileName->setSelection(int(start), int((dot > start ? dot : text.size()) - start));
}

void TfrmSaveTerrain::btnBrowseClick()
{
    // The file dialog lists the names that match the patterns in brackets.
    const QString name = tr(Formats[ui->cbxFormat->currentIndex()].name);
    const QString filter = QStringLiteral("%1 (*%2)").arg(name, ExtensionOf(ChosenFormat()));
    const QString chosen = QFileDialog::getSaveFileName(this, windowTitle(),
        ui->edtFileName->text(), filter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty())
        ui->edtFileName->setText(QDir::toNativeSeparators(chosen));
}

SavedFormat TfrmSaveTerrain::ChosenFormat() const
{
    return SavedFormat(ui->cbxFormat->currentData().toInt());
}

void TfrmSaveTerrain::cbxFormatChange()
{
    // The name takes the format's extension in place of another format's.
    QString name = ui->edtFileName->text();
    if (SavedFormatOf(name))
        name.truncate(name.lastIndexOf(u'.'));
    ui->edtFileName->setText(name + ExtensionOf(ChosenFormat()));
    cbxSizeChange();
}

void TfrmSaveTerrain::cbxSizeChange()
{
    if (!Plan)
        return;
    const TerrainPlan plan = Plan(ui->cbxSize->currentData().toInt(), ChosenFormat());
    ui->lblSummary->setText(plan.problem.isEmpty() ? DescribeTerrainPlan(plan) : plan.problem);
    ui->btnsSave->button(QDialogButtonBox::Save)->setEnabled(plan.problem.isEmpty());
    // A size or format chosen in the open dialog: a screen reader hears what it leads to.
    if (isVisible())
        AnnounceLine(*ui->lblSummary);
}

void TfrmSaveTerrain::edtFileNameChange()
{
    // The format that is written: the name's, else the list's.
    const SavedFormat format
        = SavedFormatOf(ui->edtFileName->text().trimmed()).value_or(ChosenFormat());
    const bool keeps = KeepsNoData(format);
    ui->rdoKeep->setEnabled(MayLackData && keeps);
    if ((ui->rdoKeep->isChecked() && !keeps) || !NoDataChosen) {
        const NoDataPoints chosen = DefaultNoDataPoints(format);
        (chosen == NoDataPoints::Keep ? ui->rdoKeep : ui->rdoFill)->setChecked(true);
    }
}

void TfrmSaveTerrain::rdoNoDataClick()
{
    NoDataChosen = true;
}
