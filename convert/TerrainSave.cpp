#include "TerrainSave.h"

#include "convert/ResampledRows.h"
#include "platform/NewFile.h"
#include "terrain/TerrainWriter.h"

#include <QFileDevice>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// What one write takes at most; a row of the widest terrain is 128 KiB.
constexpr qint64 MostBatchBytes = qint64(1) << 20;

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
    const ElevationEncoder encode(header);
    const qint64 rowBytes = qint64(plan.columns) * 2;
    // Rows come from the north and the file holds the southern row first: a batch of rows fills
    // its buffer from the end, and goes to the file in one write.
    const int batchRows = int(std::clamp<qint64>(MostBatchBytes / rowBytes, 1, plan.rows));
    std::vector<unsigned char> batch(size_t(batchRows * rowBytes));
    std::vector<double> metres(std::size_t(plan.columns));
    for (int first = 0; written && first < plan.rows; first += batchRows) {
        const int count = std::min(batchRows, plan.rows - first);
        for (int i = 0; i < count; ++i) {
            const int row = first + i;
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
            encode.row(metres.data(), batch.data() + (count - 1 - i) * rowBytes);
        }
        written = WriteAt(
            device, TerrainRowOffset(header, first + count - 1), batch.data(), count * rowBytes);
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

TerrainSaveResult SaveTerrain(
    ElevationRows &rows, const QString &target, int size, bool replace, const RowProgress &progress)
{
    TerrainSaveResult result;
    result.plan = PlanTerrain(rows, size);
    if (!result.plan.problem.isEmpty()) {
        result.error = result.plan.problem;
        return result;
    }
    std::optional<ResampledRows> resampled;
    ElevationRows &written = RowsAtSize(rows, size, resampled);

    NewFile file(target, replace);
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
    result.saved = file.commit();
    if (!result.saved) {
        result.error = file.error();
        result.targetFailed = true;
    }
    return result;
}
