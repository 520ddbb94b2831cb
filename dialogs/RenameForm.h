#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;

namespace Ui {
class TfrmRename;
}

// Asks for a file's new name. The typed text stays from one showing to the next.
class TfrmRename : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRename(QWidget *parent = nullptr);
    ~TfrmRename() override;

    QLineEdit *edtFilename() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    std::unique_ptr<Ui::TfrmRename> ui;
};
