#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;

namespace Ui {
class TfrmWarning;
}

// Warns that Terragen is already open. Its check box, loaded from the settings once at creation,
// decides for the whole run whether the warning is shown; only OK stores it.
class TfrmWarning : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmWarning(QWidget *parent = nullptr);
    ~TfrmWarning() override;

    QCheckBox *cbxNoShow() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void btnOKClick();

    std::unique_ptr<Ui::TfrmWarning> ui;
};
