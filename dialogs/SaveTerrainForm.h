#pragma once

#include "convert/HeightfieldSave.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TfrmSaveTerrain;
}

// What Save as Terrain is to write: the file (its extension says the format), its size (0 for
// the heightfield's own) and what becomes of points without data.
struct TerrainSaveChoice
{
    QString target;
    int size = 0;
    NoDataPoints noData = NoDataPoints::FillFromNearest;
};

// Asks where and how to save a heightfield as a Terragen terrain, or export it to a format other
// tools read: the file name (the heightfield's own with .ter, in its folder; a terrain's with
// " copy"), the format, the size (its own, or a square Terragen size) and, for a heightfield that
// may lack data, what to do with the points that do: keeping them as NoData is offered for the
// formats that keep it (those of the name, or else of the format chosen) and taken for them
// unless the user chose otherwise; for the others filling them in is. A line under them says
// what will be written; Save is offered only when it can be.
class TfrmSaveTerrain : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSaveTerrain(QWidget *parent = nullptr);
    ~TfrmSaveTerrain() override;

    // The plan of what is written at a size (0 for the heightfield's own) in a format.
    using Planner = std::function<TerrainPlan(int size, SavedFormat format)>;
    // Sets the dialog up for the heightfield at path, before it is shown; the name offered is
    // datasetName's (the name its data goes by), or the file's without its extension.
    void Prepare(
        const QString &path, Planner planner, bool mayLackData, const QString &datasetName = {});
    // What the user chose; a typed name without the extension of a format it writes gets the
    // chosen format's, one without a folder goes beside the heightfield.
    TerrainSaveChoice Choice() const;

    // Closes with Save unless the name is the heightfield's own: that is refused in a box, and
    // the dialog stays for another name.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SelectNamePart();
    void btnBrowseClick();
    void cbxFormatChange();
    void cbxSizeChange();
    void edtFileNameChange();
    void rdoNoDataClick();
    SavedFormat ChosenFormat() const;

    std::unique_ptr<Ui::TfrmSaveTerrain> ui;
    QString SourcePath;
    QString SourceFolder;
    Planner Plan;
    bool MayLackData = false;
    // Whether the user picked what becomes of points without data, which a format then keeps.
    bool NoDataChosen = false;
};
