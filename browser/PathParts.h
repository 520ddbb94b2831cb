#pragma once

#include <QString>

// The file name of a path: the part after its last folder separator.
QString FileNameOf(const QString &path);

// The file name's extension from its last full stop on, as spelled; empty without one.
QString ExtensionOf(const QString &path);

// The extension in upper case, as the browser tells terrains (.TER) from raw files (.RAW).
inline QString UpperExtension(const QString &path)
{
    return ExtensionOf(path).toUpper();
}
