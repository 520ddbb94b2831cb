#pragma once

#include "dialogs/TextFit.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLineEdit;

namespace Ui {
class TfrmRename;
}

// Asks for a file's new name. The typed text stays from one showing to the next. The caption
// grows to its text in the dialog's font, and the edit box starts after it.
class TfrmRename : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRename(QWidget *parent = nullptr);
    ~TfrmRename() override;

    QLineEdit *edtFilename() const;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FitTexts();
    void FormShow();

    std::unique_ptr<Ui::TfrmRename> ui;
    // Made once setupUi has placed everything: the font that setupUi sets comes before that.
    std::optional<TextFit> Fit;
};
