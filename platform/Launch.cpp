#include "platform/Launch.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool isWindowsProgram(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened or is shorter than two bytes counts as native.
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

LaunchResult failure(const QString &error)
{
    return { false, error };
}

} // namespace

LaunchResult LaunchTerragen(const QString &program, const QString &terrainPath)
{
    const QFileInfo info(program);
    const QString programPath = info.absoluteFilePath();
    //: %1 is the program's path
    if (!info.exists())
        return failure(QCoreApplication::translate("Launch", "The program %1 does not exist.")
                           .arg(programPath));
    if (info.isDir())
        return failure(QCoreApplication::translate("Launch", "%1 is a folder, not a program.")
                           .arg(programPath));

    // The program runs in its own folder, so the terrain path must not depend on ours.
    const QString terrain = QFileInfo(terrainPath).absoluteFilePath();
    QProcess process;
    process.setWorkingDirectory(info.absolutePath());
    if (isWindowsProgram(programPath)) {
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        if (wine.isEmpty()) {
            //: %1 is the program's file name
            return failure(QCoreApplication::translate(
                "Launch", "wine is not installed, so the Windows program %1 cannot be started.")
                               .arg(info.fileName()));
        }
        process.setProgram(wine);
        process.setArguments({ programPath, QStringLiteral("/t"), WinePath(terrain) });
    } else {
        if (!info.isExecutable())
            return failure(
                QCoreApplication::translate("Launch", "The program %1 is not executable.")
                    .arg(programPath));
        process.setProgram(programPath);
        process.setArguments({ QStringLiteral("/t"), terrain });
    }

    if (!process.startDetached()) {
        return failure(
            QCoreApplication::translate("Launch", "The program %1 could not be started (%2).")
                .arg(process.program(), process.errorString()));
    }
    return { true, {} };
}

QString WinePath(const QString &unixPath)
{
    QString path = QFileInfo(unixPath).absoluteFilePath();
    return QStringLiteral("Z:") + path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}
