#include "OutputName.h"

#include "sources/HeightfieldSource.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QString OutputPath(const QString &output, const HeightfieldSource &input)
{
    if (!QFileInfo(output).isDir())
        return output;
    return QDir(output).filePath(input.datasetName() + QStringLiteral(".ter"));
}

QChar WindowsRefusedCharacter(const QString &path)
{
    qsizetype start = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
    if (start == 0 && path.size() >= 2 && path[1] == u':' && path[0].isLetter())
        start = 2;
    static const QString refused = QStringLiteral("<>:\"/\\|?*");
    for (const QChar c : QStringView(path).mid(start)) {
        if (refused.contains(c))
            return c;
    }
    return {};
}
