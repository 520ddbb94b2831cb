#include "TerrainSave.h"

#include "convert/ResampledRows.h"
#include "platform/NewFile.h"
#include "terrain/TerrainWriter.h"

#include <QFileDevice>

#include <cmath>
#include <optional>
#include <vector>

namespace {

bool WriteAt(QIODevice &device, qint64 offset, const void *bytes, qint64 size)
{
    return device.seek(offset) && device.write(static_cast<const char *>(bytes), size) == size;
}

} // namespace

bool WriteTerrainRows(ElevationRows &rows, const TerrainPlan &plan, QIODevice &device,
    const RowProgress &progress, QString &error)
{
    const TerrainHeader &header = plan.header;
    const TerrainHeaderBytes head = EncodeTerrainHeader(header);
    bool written = WriteAt(device, 0, head.data(), qint64(head.size()));
    std::vector<double> metres(std::size_t(plan.columns));
    std::vector<unsigned char> bytes(metres.size() * 2);
    for (int row = 0; written && row < plan.rows; ++row) {
        if (progress && !progress(row, plan.rows)) {
            error = QStringLiteral("Stopped before the terrain was written whole.");
            return false;
        }
        if (!rows.readRow(row, metres.data())) {
            error = QString::fromStdString(rows.error());
            return false;
        }
        for (double &value : metres) {
            if (std::isnan(value))
                value = plan.lowest;
        }
        EncodeTerrainRow(metres.data(), header, bytes.data());
        // The file holds its southern row first.
        written = WriteAt(device, TerrainRowOffset(header, row), bytes.data(), qint64(bytes.size()));
    }
    const int endSize = TerrainEndSize(header);
    written = written
        && WriteAt(device, TerrainEndOffset(header),
            TerrainEndBytes.data() + TerrainEndBytes.size() - endSize, endSize);
    if (!written) {
        error = device.errorString();
        return false;
    }
    if (progress)
        progress(plan.rows, plan.rows);
    return true;
}

TerrainSaveResult SaveTerrain(ElevationRows &rows, const QString &target, int size, bool replace,
    const RowProgress &progress)
{
    TerrainSaveResult result;
    result.plan = PlanTerrain(rows, size);
    if (!result.plan.problem.isEmpty()) {
        result.error = result.plan.problem;
        return result;
    }
    std::optional<ResampledRows> resampled;
    if (size > 0)
        resampled.emplace(rows, size, size);
    ElevationRows &written = resampled ? static_cast<ElevationRows &>(*resampled) : rows;

    NewFile file(target);
    if (!file.open()) {
        result.error = file.error();
        result.targetFailed = true;
        return result;
    }
    const RowProgress watched = [&](int rowsWritten, int rowsInAll) {
        result.stopped = progress && !progress(rowsWritten, rowsInAll);
        return !result.stopped;
    };
    if (!WriteTerrainRows(written, result.plan, file.device(), watched, result.error)) {
        result.targetFailed = file.device().error() != QFileDevice::NoError;
        return result;
    }
    result.saved = file.commit(replace);
    if (!result.saved) {
        result.error = file.error();
        result.targetFailed = true;
    }
    return result;
}
