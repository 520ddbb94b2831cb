#include "dialogs/SaveTerrainCommand.h"

#include "convert/HeightfieldSave.h"
#include "dialogs/MessageBox.h"
#include "dialogs/ReadAside.h"
#include "dialogs/SaveTerrainForm.h"
#include "dialogs/WriteAside.h"
#include "platform/SystemPaths.h"
#include "sources/HeightfieldSource.h"
#include "terrain/ElevationRowsError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

QString Title()
{
    return QCoreApplication::translate("SaveTerrainCommand", "Save as Terrain");
}

void ShowFailure(QWidget *parent, const QString &text)
{
    ShowMessageBox(
        parent, { QMessageBox::Critical, Title(), text, QMessageBox::Ok, QMessageBox::Ok });
}

} // namespace

QString SaveAsTerrain(QWidget *parent, TfrmSaveTerrain &dialog, const QString &path, bool flipRaw)
{
    // The shape and range of the heightfield, for the dialog's line; a large grid is read whole
    // for its range. Shared, since a read given up on goes on without this call.
    const auto source = std::shared_ptr<HeightfieldSource>(OpenHeightfieldSource(path, flipRaw));
    auto shape = std::make_shared<std::unique_ptr<ElevationRows>>();
    // The name its data goes by, for the name offered: N45E006 of N45E006.hgt.zip.
    auto name = std::make_shared<QString>();
    if (!ReadAside(
            [source, shape, name] {
                *shape = source->elevationRows(NoDataPoints::Lowest);
                *name = source->datasetName();
            },
            //: %1 is a file name
            QCoreApplication::translate("SaveTerrainCommand", "Reading %1").arg(FileNamePart(path)),
            parent))
        return {};
    ElevationRows &rows = **shape;
    if (!rows.error().empty()) {
        ShowFailure(parent,
            //: %1 is a file's path, %2 why it cannot be read
            QCoreApplication::translate("SaveTerrainCommand", "%1 cannot be read: %2")
                .arg(QDir::toNativeSeparators(path), ElevationRowsError(rows)));
        return {};
    }
    dialog.Prepare(
        path, [&rows](int size, SavedFormat format) { return PlanSaved(rows, size, format); },
        rows.mayLackData(), *name);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // The dialog has refused the heightfield's own name.
    const TerrainSaveChoice choice = dialog.Choice();

    const bool replace = QFileInfo::exists(choice.target);
    if (replace
        && ShowMessageBox(parent,
               { QMessageBox::Warning, Title(),
                   QCoreApplication::translate(
                       "SaveTerrainCommand", "%1 already exists.\rDo you want to replace it?")
                       .arg(QDir::toNativeSeparators(choice.target)),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No })
            != QMessageBox::Yes)
        return {};

    TerrainSaveResult result;
    const bool saved = WriteAside(
        [&](const WorkProgress &progress) {
            // The rows read for the dialog are written, unless points without data are to be
            // filled in (only another heightfield's may lack data): then they are closed before
            // the file is opened again for the fill.
            std::unique_ptr<ElevationRows> written = std::move(*shape);
            bool stopped = false;
            if (choice.noData == NoDataPoints::FillFromNearest && written->mayLackData()) {
                written.reset();
                written = source->elevationRows(choice.noData, [&](int done, int total) {
                    stopped = !progress(done, total);
                    return !stopped;
                });
            }
            result = SaveHeightfield(
                *written, choice.target, choice.size, replace, choice.noData, progress);
            result.stopped = result.stopped || stopped;
            return result.saved;
        },
        //: %1 is a file name
        QCoreApplication::translate("SaveTerrainCommand", "Writing %1")
            .arg(FileNamePart(choice.target)),
        parent);
    if (!saved) {
        // Stopped by the user: nothing was written, and nothing needs saying.
        if (!result.stopped)
            //: %1 says why
            ShowFailure(parent,
                QCoreApplication::translate(
                    "SaveTerrainCommand", "The terrain could not be saved: %1")
                    .arg(result.error));
        return {};
    }
    return choice.target;
}
