#include "platform/FileOperations.h"

#include "terrain/LongPath_win.h"

#include <windows.h>

namespace {

// The name part of a path: after its last folder separator or drive colon.
QString NamePart(const QString &path)
{
    qsizetype cut = -1;
    for (const QChar separator : { u'/', u'\\', u':' })
        cut = std::max(cut, path.lastIndexOf(separator));
    return path.mid(cut + 1);
}

bool HasRefusedChar(const QString &path)
{
    static const QString refused = QStringLiteral("*?\"<>|");
    for (const QChar c : NamePart(path)) {
        if (refused.contains(c))
            return true;
    }
    // A colon after the drive names an alternate data stream, not a file.
    return path.lastIndexOf(u':') > 1;
}

} // namespace

bool DeleteTerrainFile(const QString &path)
{
    return ::DeleteFileW(LongPath(path.toStdWString()).c_str());
}

bool MoveFileNoReplace(const QString &from, const QString &to)
{
    // MoveFile never replaces a file that has the new name.
    return !HasRefusedChar(to)
        && ::MoveFileW(LongPath(from.toStdWString()).c_str(), LongPath(to.toStdWString()).c_str());
}

QString WindowsNameToPath(const QString &typed)
{
    // Windows itself takes both '\' and '/' between folders.
    return typed;
}
