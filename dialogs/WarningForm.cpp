#include "WarningForm.h"

#include "ui_WarningForm.h"

#include "dialogs/CentreOnScreen.h"
#include "dialogs/MessageBox.h"
#include "platform/Registry.h"
#include "platform/SettingNames.h"

#include <QStyle>

TfrmWarning::TfrmWarning(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmWarning>())
{
    ui->setupUi(this);
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));

    connect(ui->btnOK, &QPushButton::clicked, this, &TfrmWarning::btnOKClick);

    Fit.emplace(*this);
    FitTexts();
    FormCreate();
}

TfrmWarning::~TfrmWarning() = default;

QCheckBox *TfrmWarning::cbxNoShow() const
{
    return ui->cbxNoShow;
}

void TfrmWarning::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange && Fit)
        FitTexts();
    QDialog::changeEvent(event);
}

void TfrmWarning::showEvent(QShowEvent *event)
{
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

void TfrmWarning::FormCreate()
{
    try {
        TRegistry registry;
        registry.OpenKey(OrvanelKey, false);
        // Without a stored value, false is written and the check box stays as setupUi left it.
        if (registry.ValueExists(SettingName::NoShowWarning))
            ui->cbxNoShow->setChecked(registry.ReadBool(SettingName::NoShowWarning));
        else
            registry.WriteBool(SettingName::NoShowWarning, false);
        registry.CloseKey();
    } catch (const ERegistryException &error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    }
}

void TfrmWarning::FitTexts()
{
    // The style's fonts, before anything is measured.
    ensurePolished();
    Fit->Restore();
    Fit->GrowToLines(*ui->lblWarn1);
    Fit->GrowToLines(*ui->lblIntructions);
    // Longer in some languages than the design's width.
    Fit->GrowToWidth(*ui->cbxNoShow);
}

void TfrmWarning::btnOKClick()
{
    // A failed write is reported, and the dialog still closes with OK.
    try {
        TRegistry registry;
        registry.OpenKey(OrvanelKey, false);
        registry.WriteBool(SettingName::NoShowWarning, ui->cbxNoShow->isChecked());
        registry.CloseKey();
    } catch (const ERegistryException &error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    }
    accept();
}
