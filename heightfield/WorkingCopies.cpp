#include "WorkingCopies.h"

#include "platform/ProcessAlive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString WorkingCopyTemplate(const QString &folder, const char *kind)
{
    return QDir(folder).filePath(QStringLiteral("orvanel-%1-%2-XXXXXX")
                                     .arg(QLatin1String(kind))
                                     .arg(QCoreApplication::applicationPid()));
}

void RemoveLeftWorkingCopies(const QString &folder)
{
    // The kinds WorkingCopyTemplate is given, and the six letters or digits Qt puts for XXXXXX.
    static const QRegularExpression name(
        QStringLiteral("^orvanel-(?:fill|rows)-([1-9][0-9]{0,18})-[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList({ QStringLiteral("orvanel-*") },
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = name.match(entry.fileName());
        if (!match.hasMatch() || ProcessIsRunning(match.captured(1).toLongLong()))
            continue;
        // A link is removed itself, never what it points to.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}
