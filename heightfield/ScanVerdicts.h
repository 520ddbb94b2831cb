#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Verdicts of earlier scans on the files they looked into: whether a file is a heightfield, kept
// with its stamp, which says what the file and the files beside it that share its stem looked
// like then. A scan handed one asks it first and opens through GDAL only the files it has no
// verdict on, or whose stamp has changed since. Called from the scan's thread.
class ScanVerdicts
{
public:
    virtual ~ScanVerdicts() = default;
    virtual std::optional<bool> recall(const QString &path, const QByteArray &stamp) = 0;
    virtual void remember(const QString &path, const QByteArray &stamp, bool heightfield) = 0;
};
