#include "browser/TerragenCommand.h"

#include "dialogs/DialogQuestions.h"
#include "dialogs/FolderDialog.h"
#include "dialogs/MessageBox.h"
#include "platform/Launch.h"
#include "platform/Registry.h"
#include "platform/SettingNames.h"
#include "platform/WindowList.h"

#include <QCoreApplication>
#include <QDir>

namespace {
// Terragen's main window title begins so; letter case and both blanks count. Terragen's own
// text: never translated.
const QString TerragenTitlePrefix = QStringLiteral("Terragen  -");

} // namespace

bool TerragenRunning = false;

bool EnumTerragenWindows(const QString &title)
{
    // A title shorter than the prefix comes back whole from left() and so cannot match; no length
    // check is needed.
    if (title.left(TerragenTitlePrefix.size()) == TerragenTitlePrefix)
        TerragenRunning = true;
    return !TerragenRunning;
}

QString FindTerragenProgram(const QString &folder)
{
    // QDir takes an empty path for the current directory, so the root is named outright.
    const QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        // Comparing listed names finds Terragen.EXE on a case-sensitive file system too, and
        // returns the path as the entry is spelled.
        if (name.compare(QLatin1String("terragen.exe"), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return QString();
}

namespace {

// The folder that holds terragen.exe: the stored one, else one the user picks (then stored).
// False when the user gave up.
bool LocateTerragen(QWidget *parent, QString &folder, const FolderChooser &chooser)
{
    {
        TRegistry registry;
        registry.OpenKey(OrvanelKey, false);
        folder = registry.ReadString(SettingName::TgLocation);
        registry.CloseKey();
    }
    if (!FindTerragenProgram(folder).isEmpty())
        return true;
    for (;;) {
        QString chosen;
        if (!BrowseForFolder(parent,
                QCoreApplication::translate("TerragenCommand", "Locate Terragen"), chosen,
                chooser)) {
            folder.clear();
            return false;
        }
        if (!FindTerragenProgram(chosen).isEmpty()) {
            // Stored as the system writes paths, as LastDir is: C:\Terragen on Windows.
            folder = QDir::toNativeSeparators(chosen);
            TRegistry registry;
            registry.OpenKey(OrvanelKey, false);
            registry.WriteString(SettingName::TgLocation, folder);
            registry.CloseKey();
            return true;
        }
        ShowMessageBox(parent,
            { QMessageBox::Critical,
                QCoreApplication::translate("TerragenCommand", "Terragen Not Found"),
                QCoreApplication::translate("TerragenCommand",
                    "Couldn't find Terregen.exe in the selected "
                    "location.\r\rPlease try again."),
                QMessageBox::Ok, QMessageBox::Ok });
    }
}

void StartTerragen(QWidget *parent, const QString &program, const QString &terrainPath)
{
    const LaunchResult result = LaunchTerragen(program, terrainPath);
    if (!result.started)
        ShowMessageBox(parent,
            { QMessageBox::Critical, QStringLiteral("Terragen"), result.error, QMessageBox::Ok,
                QMessageBox::Ok });
}

} // namespace

void OpenWithTerragen(
    QWidget *parent, TfrmWarning *warning, const QString &terrainPath, const TerragenAsks &asks)
{
    TerragenRunning = false;
    if (asks.windowTitles)
        asks.windowTitles(EnumTerragenWindows);
    else
        EnumWindowTitles(EnumTerragenWindows);
    // The box's state at this moment decides, whether or not OK stored it.
    if (TerragenRunning && warning && !GoOnDespiteWarning(*warning))
        return;
    try {
        QString folder;
        // LocateTerragen hands back just the folder, so the program's path is looked up once more
        // here.
        if (LocateTerragen(parent, folder, asks.chooseFolder))
            StartTerragen(parent, FindTerragenProgram(folder), terrainPath);
    } catch (const ERegistryException &error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    }
}
