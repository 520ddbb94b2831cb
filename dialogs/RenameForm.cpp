#include "RenameForm.h"

#include "ui_RenameForm.h"

#include "dialogs/CentreOnScreen.h"

TfrmRename::TfrmRename(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmRename>())
{
    ui->setupUi(this);
    Fit.emplace(*this);
    FitTexts();
}

TfrmRename::~TfrmRename() = default;

QLineEdit *TfrmRename::edtFilename() const
{
    return ui->edtFilename;
}

void TfrmRename::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange && Fit)
        FitTexts();
    QDialog::changeEvent(event);
}

void TfrmRename::FitTexts()
{
    // The style's fonts, before anything is measured.
    ensurePolished();
    Fit->Restore();
    Fit->GrowBeforeField(*ui->lblNewName, *ui->edtFilename);
}

void TfrmRename::showEvent(QShowEvent *event)
{
    CentreOnScreen(*this);
    QDialog::showEvent(event);
    FormShow();
}

void TfrmRename::FormShow()
{
    // The whole text is selected, so typing replaces it and the last name can be kept with Enter.
    ui->edtFilename->setFocus();
    ui->edtFilename->selectAll();
}
