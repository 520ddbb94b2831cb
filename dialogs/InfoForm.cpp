#include "dialogs/InfoForm.h"

#include "ui_InfoForm.h"

#include "dialogs/CentreOnScreen.h"
#include "dialogs/GroupBoxPlacement.h"
#include "dialogs/NumberText.h"
#include "heightfieldqt/OtherHeightfields.h"
#include "terrain/TerrainPath.h"

#include <QFile>
#include <QKeyEvent>

namespace {

void SetLabel(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

} // namespace

TfrmInfo::TfrmInfo(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmInfo>())
{
    ui->setupUi(this);
    PlaceInClientArea(*ui->gbxScal);
    PlaceInClientArea(*ui->gbxAltw);
    // A dialog border without a system menu or close box: only OK closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    connect(ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmInfo::~TfrmInfo() = default;

void TfrmInfo::SetHeader(TerrainHeader header)
{
    Header = header;
    SetLabel(ui->lblSize, QStringLiteral("Size: %1").arg(header.Size));
    SetLabel(ui->lblxPts, QStringLiteral("X Points: %1").arg(header.XPts));
    SetLabel(ui->lblyPts, QStringLiteral("Y Points: %1").arg(header.YPts));
    SetLabel(ui->lblScalX, QStringLiteral("X: ") + FloatText(header.ScalX));
    SetLabel(ui->lblScalY, QStringLiteral("Y: ") + FloatText(header.ScalY));
    SetLabel(ui->lblScalZ, QStringLiteral("Z: ") + FloatText(header.ScalZ));
    SetLabel(ui->lblCRad, QStringLiteral("CRad: ") + FloatText(header.CRad));
    SetLabel(ui->lblCrvm, QStringLiteral("Crvm: %1").arg(header.Crvm));
    SetLabel(ui->lblHeightscale, QStringLiteral("Height scale: %1").arg(header.HeightScale));
    SetLabel(ui->lblBaseHeight, QStringLiteral("Base height: %1").arg(header.BaseHeight));
    // With a negative height scale the "minimum" is the larger value; the labels keep their names.
    SetLabel(ui->lblMinAlt,
        QStringLiteral("Min. altitude: ")
            + AltitudeText(LevelToAltitude(0, header.BaseHeight, header.HeightScale)));
    SetLabel(ui->lblMaxAlt,
        QStringLiteral("Max. altitude: ")
            + AltitudeText(LevelToAltitude(255, header.BaseHeight, header.HeightScale)));
}

void TfrmInfo::SetHeightfieldInfo(const HeightfieldInfo &info)
{
    const QString none = QStringLiteral("n/a");
    SetLabel(ui->lblSize, QStringLiteral("Size: %1").arg(info.size()));
    SetLabel(ui->lblxPts, QStringLiteral("X Points: %1").arg(info.xPoints));
    SetLabel(ui->lblyPts, QStringLiteral("Y Points: %1").arg(info.yPoints));
    SetLabel(ui->lblScalX, QStringLiteral("X: ") + FloatText(float(info.scaleX)));
    SetLabel(ui->lblScalY, QStringLiteral("Y: ") + FloatText(float(info.scaleY)));
    SetLabel(ui->lblScalZ, QStringLiteral("Z: 1"));
    SetLabel(ui->lblCRad, QStringLiteral("CRad: ") + none);
    SetLabel(ui->lblCrvm, QStringLiteral("Crvm: ") + none);
    SetLabel(ui->lblHeightscale, QStringLiteral("Height scale: ") + none);
    SetLabel(ui->lblBaseHeight, QStringLiteral("Base height: ") + none);
    SetLabel(ui->lblMinAlt, QStringLiteral("Min. altitude: ") + AltitudeText(float(info.minimum)));
    SetLabel(ui->lblMaxAlt, QStringLiteral("Max. altitude: ") + AltitudeText(float(info.maximum)));
}

void TfrmInfo::SetFileName(const QString &path)
{
    SetLabel(ui->lblFilename, QStringLiteral("Filename: ") + FileNamePart(path));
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
}

void ShowTerrainInformation(TfrmInfo &info, const QString &path)
{
    if (IsOtherHeightfieldName(path)) {
        // One that cannot be read shows the values of an empty file: zero points, no range.
        HeightfieldInfo values;
        ReadOtherHeightfieldInfo(path, values);
        info.SetHeightfieldInfo(values);
        info.SetFileName(path);
        info.exec();
        return;
    }
    TerrainHeader header {};
    {
        // A file that cannot be opened reads as empty: the dialog then shows the default header.
        QFile file;
        OpenTerrainFile(path, file);
        ReadTerrainHeader(file, header);
    }
    info.SetHeader(header);
    info.SetFileName(path);
    info.exec();
}
