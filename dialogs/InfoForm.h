#pragma once

#include "heightfield/HeightfieldInfo.h"
#include "platform/SystemPaths.h"

#include "terrain/TerrainData.h"

#include <QDialog>

#include <memory>

class QKeyEvent;
class QShowEvent;

namespace Ui {
class TfrmInfo;
}

// Shows the header values of one terrain file. Created once and shown again for every use; each
// use replaces all of its texts.
class TfrmInfo : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInfo(QWidget *parent = nullptr);
    ~TfrmInfo() override;

    void SetHeader(TerrainHeader header);
    // A heightfield of another format: its point counts, pixel size and elevation range; the
    // values that only a .ter file has read "n/a".
    void SetHeightfieldInfo(const HeightfieldInfo &info);
    void SetFileName(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TfrmInfo> ui;
    TerrainHeader Header {};
};

// The information sequence: reads the header of the file at path afresh (a heightfield of another
// format's values through GDAL), fills the dialog with it and shows the dialog modally.
void ShowTerrainInformation(TfrmInfo &info, const QString &path);
