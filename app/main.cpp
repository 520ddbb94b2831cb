#include "app/OrvanelApplication.h"
#include "app/ProgramWindows.h"
#include "browser/MainForm.h"
#include "heightfield/WorkingCopies.h"
#include "translations/ProgramLanguage.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

int main(int argc, char *argv[])
{
    OrvanelApplication app(argc, argv);
    const ProgramLanguage language(QLocale().uiLanguages());
    // What a save killed part way left in the temporary folder goes at the next start.
    RemoveLeftWorkingCopies(QDir::tempPath());
    ProgramWindows windows;

    // A folder or terrain named on the command line (as a file manager's "Open With" does) is
    // shown instead of the last folder.
    if (const QStringList arguments = app.arguments(); arguments.size() > 1)
        windows.Main().ShowFolderOf(QFileInfo(arguments.at(1)).absoluteFilePath());

    windows.Main().show();
    return app.exec();
}
