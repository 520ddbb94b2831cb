#pragma once

#include <QString>

#include <algorithm>

// Paths as the system writes them: '/' between folders on Linux; '\' on Windows, where a drive's
// colon also ends a folder part ("C:hill.ter").

// The folder a first start shows, and the folder panel's text before the first listing: the
// file-system root, which on Windows is the system drive's, "C:\".
inline QString RootFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\");
#else
    return QStringLiteral("/");
#endif
}

// The file name of a path: the part after its last folder separator.
inline QString FileNamePart(const QString &path)
{
#ifdef Q_OS_WIN
    qsizetype cut = -1;
    for (const QChar separator : { u'/', u'\\', u':' })
        cut = std::max(cut, path.lastIndexOf(separator));
    return path.mid(cut + 1);
#else
    return path.mid(path.lastIndexOf(u'/') + 1);
#endif
}

// The file name's extension from its last full stop on, as spelled; empty without one.
inline QString ExtensionPart(const QString &path)
{
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

// The extension in upper case, as the browser tells terrains (.TER) from raw files (.RAW).
inline QString UpperExtension(const QString &path)
{
    return ExtensionPart(path).toUpper();
}

// A file name without its extension, the stem side files are named after (dem.prj beside
// dem.tif); a name whose only full stop is its first character is its own stem.
inline QStringView FileStem(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

// The file name without its extension: a listed file's caption and the name a rename starts from.
inline QString BaseNamePart(const QString &path)
{
    const QString name = FileNamePart(path);
    return name.left(name.size() - ExtensionPart(path).size());
}
