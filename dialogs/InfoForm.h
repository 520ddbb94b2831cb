#pragma once

#include "dialogs/TextFit.h"
#include "heightfield/HeightfieldInfo.h"
#include "platform/SystemPaths.h"

#include "terrain/TerrainData.h"

#include <QDialog>

#include <memory>
#include <optional>

class QKeyEvent;
class QShowEvent;

namespace Ui {
class TfrmInfo;
}

// Shows the header values of one terrain file. Created once and shown again for every use; each
// use replaces all of its texts, and the layout fits them afresh from its design.
class TfrmInfo : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInfo(QWidget *parent = nullptr);
    ~TfrmInfo() override;

    // A .ter file: the fixed layout of its header values.
    void SetHeader(TerrainHeader header);
    // A heightfield of another format: a layout of its own, of its format, georeferencing and
    // band, sized to its texts; or why it cannot be read.
    void SetHeightfieldInfo(const HeightfieldInfo &info);
    void SetFileName(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ShowTerrainLayout();
    void FitTerrainLayout();
    void FitHeightfieldLayout();

    std::unique_ptr<Ui::TfrmInfo> ui;
    TerrainHeader Header {};
    // The .ter layout's size and OK button, as designed.
    QSize TerrainSize;
    QRect TerrainOk;
    // The .ter layout as designed, fitted afresh to each file's texts.
    std::optional<TextFit> TerrainFit;
};

// The information sequence: reads what the file at path tells of itself afresh (a terrain's header,
// another heightfield's values), aside, fills the dialog with it and shows the dialog modally.
void ShowTerrainInformation(TfrmInfo &info, const QString &path);
