#include "platform/Launch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <windows.h>

namespace {

LaunchResult Failure(const QString &error)
{
    return { false, error };
}

// The system's sentence for an error, with the program's path where the sentence names a file
// ("Bad EXE format for %1.").
QString SystemMessage(DWORD error, const QString &programPath)
{
    wchar_t *text = nullptr;
    ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString message = text ? QString::fromWCharArray(text).trimmed() : QString::number(error);
    ::LocalFree(text);
    message.replace(QLatin1String("%1"), programPath);
    // Other inserts have nothing to stand for here.
    static const QRegularExpression otherInserts(QStringLiteral(" ?%[0-9]+"));
    return message.remove(otherInserts);
}

} // namespace

LaunchResult LaunchTerragen(const QString &program, const QString &terrainPath)
{
    const QFileInfo info(program);
    const QString programPath = QDir::toNativeSeparators(info.absoluteFilePath());
    //: %1 is the program's path
    if (!info.exists())
        return Failure(QCoreApplication::translate("Launch_win", "The program %1 does not exist.")
                           .arg(programPath));
    if (info.isDir())
        return Failure(QCoreApplication::translate("Launch_win", "%1 is a folder, not a program.")
                           .arg(programPath));

    // Terragen reads its command line itself: the quoted program, the switch /t and the quoted
    // terrain path. Windows refuses double quotes in names, so neither path can end its quotes,
    // and the program is also named on its own so that nothing in the line can choose it.
    const QString terrain = QDir::toNativeSeparators(QFileInfo(terrainPath).absoluteFilePath());
    std::wstring commandLine
        = QStringLiteral("\"%1\" /t \"%2\"").arg(programPath, terrain).toStdWString();
    const std::wstring application = programPath.toStdWString();
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process {};
    // No working folder of its own: Terragen starts in Orvanel's, as WinExec starts a program.
    if (!::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
            nullptr, nullptr, &startup, &process))
        return Failure(
            QCoreApplication::translate("Launch_win", "The program %1 could not be started (%2).")
                .arg(programPath, SystemMessage(::GetLastError(), programPath)));
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return { true, {} };
}
