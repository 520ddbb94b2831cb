#include "ConvertCommand.h"

#include "heightfield/WorkingCopies.h"
#include "translations/ProgramLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
#ifdef Q_OS_WIN
    // What it prints is UTF-8: names in any letters, and the × of a size.
    SetConsoleOutputCP(CP_UTF8);
#endif
    QCoreApplication::setApplicationName(QStringLiteral("orvanel-convert"));
    const ProgramLanguage language(QLocale().uiLanguages());
    // What a run killed part way left in the temporary folder goes before this one starts.
    RemoveLeftWorkingCopies(QDir::tempPath());
    return RunConvertCommand(QCoreApplication::arguments(), stdout, stderr);
}
