#pragma once

#include "tests/common/TerrainFixtures.h"

#include <QDir>
#include <QList>
#include <QString>

#include <utility>

// Folders of terrain files that tests write for themselves.
namespace fixtures {

using FolderFile = std::pair<QString, QByteArray>; // a name in the folder and its bytes

// Makes the folder with the files in it and returns its path; a fixture that cannot be written
// ends the test program, since no test could mean anything without it.
inline QString MakeFolder(const QString &path, const QList<FolderFile> &files)
{
    if (!QDir().mkpath(path))
        qFatal("cannot make %s", qPrintable(path));
    for (const auto &[name, bytes] : files) {
        if (!WriteFile(path + QLatin1Char('/') + name, bytes))
            qFatal("cannot write %s", qPrintable(name));
    }
    return path;
}

// A folder of n terrains t00.ter, t01.ter, ... at levels 10, 20, 30, ...
inline QString NumberedFolder(const QString &path, int n)
{
    QList<FolderFile> files;
    for (int i = 0; i < n; ++i)
        files.append({ QStringLiteral("t%1.ter").arg(i, 2, 10, QLatin1Char('0')),
            UniformTerrain(10 + 10 * i) });
    return MakeFolder(path, files);
}

} // namespace fixtures
