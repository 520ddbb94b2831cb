#include "platform/FileOperations.h"

#include "terrain/LongPath_win.h"

#include <QDir>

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
    if (HasRefusedChar(to))
        return false;
    const std::wstring source = LongPath(from.toStdWString());
    const std::wstring target = LongPath(to.toStdWString());
    // A name only in other letters is the file's own: it goes by a name of its own on the way,
    // as a file system that matches names in any letter case may keep the old letters otherwise.
    const QString fromPath = QDir::cleanPath(QDir::fromNativeSeparators(from));
    const QString toPath = QDir::cleanPath(QDir::fromNativeSeparators(to));
    if (fromPath != toPath && fromPath.compare(toPath, Qt::CaseInsensitive) == 0) {
        const std::wstring between = source + L".orvanel-renaming";
        if (!::MoveFileW(source.c_str(), between.c_str()))
            return false;
        if (::MoveFileW(between.c_str(), target.c_str()))
            return true;
        ::MoveFileW(between.c_str(), source.c_str());
        return false;
    }
    // MoveFile never replaces a file that has the new name.
    return ::MoveFileW(source.c_str(), target.c_str());
}

QString WindowsNameToPath(const QString &typed)
{
    // Windows itself takes both '\' and '/' between folders.
    return typed;
}
