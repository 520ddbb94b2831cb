#include "TerrainSave.h"

#include "convert/ResampledRows.h"
#include "heightfield/OtherHeightfields.h"
#include "platform/FilesAside.h"
#include "platform/NewFile.h"
#include "platform/SystemWriteError.h"
#include "terrain/ElevationRowsError.h"
#include "terrain/TerrainWriter.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>
#include <vector>

namespace {

// What one write takes at most; a row of the widest terrain is 128 KiB.
constexpr qint64 MostBatchBytes = qint64(1) << 20;
constexpr int MostEncoders = 8;

bool WriteAt(QIODevice &device, qint64 offset, const void *bytes, qint64 size)
{
    ClearSystemWriteError();
    return device.seek(offset) && device.write(static_cast<const char *>(bytes), size) == size;
}

// The old terrain's own side files (a .ter.aux.xml that GDAL keeps, a world file) go with it
// when it is replaced, so that GDAL reads the new terrain alone.
QStringList ReplacedSideFiles(const QString &target)
{
    QStringList sides = ReplacedHeightfieldFiles(target);
    sides.removeIf([&](const QString &file) { return QFileInfo(file) == QFileInfo(target); });
    return sides;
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
    // its buffer from the end, and goes to the file in one write. Rows that can be read side by
    // side are encoded a batch a thread.
    const int batchRows = int(std::clamp<qint64>(MostBatchBytes / rowBytes, 1, plan.rows));
    const int encoders = rows.readsSideBySide() ? std::max(1,
                             std::min({ QThread::idealThreadCount(), MostEncoders,
                                 (plan.rows + batchRows - 1) / batchRows }))
                                                : 1;
    struct Batch
    {
        int first = 0;
        int count = 0;
        std::vector<unsigned char> bytes;
        std::vector<double> metres;
        bool read = true;
    };
    std::vector<Batch> batches(static_cast<size_t>(encoders));
    for (Batch &batch : batches) {
        batch.bytes.resize(size_t(batchRows * rowBytes));
        batch.metres.resize(size_t(plan.columns));
    }
    const auto encodeBatch = [&](Batch &batch) {
        for (int i = 0; i < batch.count && batch.read; ++i) {
            batch.read = rows.readRow(batch.first + i, batch.metres.data());
            if (rows.mayLackData()) {
                for (double &value : batch.metres) {
                    if (std::isnan(value))
                        value = plan.lowest;
                }
            }
            encode.row(batch.metres.data(), batch.bytes.data() + (batch.count - 1 - i) * rowBytes);
        }
    };
    for (int first = 0; written && first < plan.rows;) {
        if (progress && !progress(first, plan.rows)) {
            error = QCoreApplication::translate(
                "TerrainSave", "Stopped before the terrain was written whole.");
            return false;
        }
        int used = 0;
        for (; used < encoders && first < plan.rows; ++used, first += batchRows) {
            batches[size_t(used)].first = first;
            batches[size_t(used)].count = std::min(batchRows, plan.rows - first);
        }
        std::vector<std::thread> threads;
        for (int i = 1; i < used; ++i)
            threads.emplace_back(encodeBatch, std::ref(batches[size_t(i)]));
        encodeBatch(batches[0]);
        for (std::thread &thread : threads)
            thread.join();
        for (int i = 0; i < used && written; ++i) {
            const Batch &batch = batches[size_t(i)];
            if (!batch.read) {
                error = ElevationRowsError(rows);
                return false;
            }
            written = WriteAt(device, TerrainRowOffset(header, batch.first + batch.count - 1),
                batch.bytes.data(), batch.count * rowBytes);
        }
    }
    const int endSize = TerrainEndSize(header);
    written = written
        && WriteAt(device, TerrainEndOffset(header),
            TerrainEndBytes.data() + TerrainEndBytes.size() - endSize, endSize);
    if (!written) {
        // Qt says "Unknown error" after a short write (a full disk); errno says why.
        error = SystemWriteError();
        if (error.isEmpty())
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
    ElevationRows &written = RowsAsPlanned(rows, result.plan, resampled);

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
        // Stopped, or a row that could not be read, has said why; else the file failed.
        result.targetFailed = !result.stopped && written.error().empty();
        if (result.targetFailed)
            result.error = file.writeFailed(result.error);
        return result;
    }
    const QStringList sides = replace ? ReplacedSideFiles(target) : QStringList();
    std::optional<QTemporaryDir> asideFolder;
    if (!sides.isEmpty()) {
        asideFolder.emplace(QFileInfo(target).absolutePath() + QStringLiteral("/.orvanel-XXXXXX"));
        if (!asideFolder->isValid()) {
            result.error = file.writeFailed(asideFolder->errorString());
            result.targetFailed = true;
            return result;
        }
    }
    FilesAside aside(asideFolder ? asideFolder->path() : QString());
    if (!aside.setAside(sides)) {
        result.error = aside.error();
        result.targetFailed = true;
        return result;
    }
    result.saved = file.commit();
    if (!result.saved) {
        result.error = file.error();
        result.targetFailed = true;
        return result;
    }
    aside.replaced();
    return result;
}
