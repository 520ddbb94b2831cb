#include "WorkingCopies.h"

#include "platform/ProcessAlive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString WorkingCopyTemplate(const QString &folder, WorkingCopy kind)
{
    const char *name = kind == WorkingCopy::Fill ? "orvanel-fill"
        : kind == WorkingCopy::Rows              ? "orvanel-rows"
                                                 : ".orvanel-export";
    return QDir(folder).filePath(QStringLiteral("%1-%2-XXXXXX")
                                     .arg(QLatin1String(name))
                                     .arg(QCoreApplication::applicationPid()));
}

QFileInfoList LeftWorkingCopies(const QString &folder)
{
    // The names WorkingCopyTemplate gives, and the six letters or digits Qt puts for XXXXXX.
    static const QRegularExpression name(QStringLiteral(
        "^(?:orvanel-(?:fill|rows)|\\.orvanel-export)-([1-9][0-9]{0,18})-[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    QFileInfoList left;
    const QFileInfoList entries
        = dir.entryInfoList({ QStringLiteral("orvanel-*"), QStringLiteral(".orvanel-*") },
            QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = name.match(entry.fileName());
        if (match.hasMatch() && !ProcessIsRunning(match.captured(1).toLongLong()))
            left << entry;
    }
    return left;
}

void RemoveLeftWorkingCopies(const QString &folder)
{
    for (const QFileInfo &entry : LeftWorkingCopies(folder)) {
        // A link is removed itself, never what it points to.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}
