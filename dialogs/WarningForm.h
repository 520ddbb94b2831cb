#pragma once

#include "dialogs/TextFit.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;

namespace Ui {
class TfrmWarning;
}

// Warns that Terragen is already open. Its check box, loaded from the settings once at creation,
// decides for the whole run whether the warning is shown; only OK stores it. Its texts take as
// many lines as they need in the dialog's font, and the dialog grows with them.
class TfrmWarning : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmWarning(QWidget *parent = nullptr);
    ~TfrmWarning() override;

    QCheckBox *cbxNoShow() const;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FitTexts();
    void btnOKClick();

    std::unique_ptr<Ui::TfrmWarning> ui;
    // Made once setupUi has placed everything: the font that setupUi sets comes before that.
    std::optional<TextFit> Fit;
};
