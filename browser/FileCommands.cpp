#include "browser/FileCommands.h"

#include "dialogs/DialogQuestions.h"
#include "dialogs/MessageBox.h"
#include "platform/FileOperations.h"
#include "platform/SystemPaths.h"
#include "sources/HeightfieldSource.h"

#include <QDir>
#include <QRegularExpression>

namespace {

const QString InvalidChars = QStringLiteral("\\/:*?\"<>|");

void ShowRenameError(const QString &text)
{
    ShowMessageBox(nullptr,
        { QMessageBox::Critical, QStringLiteral("Error Renaming File"), text, QMessageBox::Ok,
            QMessageBox::Ok });
}

// 'a.bil', 'a.hdr' and 'a.prj'
QString QuotedNames(const QStringList &files)
{
    QStringList names;
    for (const QString &file : files)
        names.append(QLatin1Char('\'') + FileNamePart(file) + QLatin1Char('\''));
    const QString last = names.takeLast();
    return names.isEmpty() ? last
                           : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

} // namespace

bool HasInvalidChar(const QString &name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return InvalidChars.contains(c); });
}

bool TryRename(TfrmRename &rename, const QString &folder, const QString &currentPath,
    const QString &extension, QString &newPath)
{
    newPath.clear();
    const std::optional<QString> answer = AskForName(rename);
    if (!answer)
        return true;

    // A backslash or slash in the typed name leads into a subfolder.
    const QString &typed = *answer;
    // Without a name the file would be only its extension, ".ter": hidden, and lost to the user.
    if (typed.section(QRegularExpression(QStringLiteral("[\\\\/]")), -1).isEmpty()) {
        ShowRenameError(QStringLiteral("You must type a file name."));
        return false;
    }
    const QString target = (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'))
        + WindowsNameToPath(typed) + extension;
    // A heightfield of another format takes its side files along.
    if (OpenHeightfieldSource(currentPath)->rename(target)) {
        // As the system writes paths, as the folder's listing names its files.
        newPath = QDir::toNativeSeparators(QDir::cleanPath(target));
        return true;
    }

    if (HasInvalidChar(typed)) {
        QStringList chars;
        for (QChar c : InvalidChars)
            chars << QString(c);
        ShowRenameError(
            QStringLiteral("A filename cannot contain any of the following characters:\r")
            + QString(17, QLatin1Char(' ')) + chars.join(QLatin1Char(' ')));
    } else {
        ShowRenameError(QStringLiteral("Cannot rename ") + BaseNamePart(currentPath)
            + QStringLiteral(".  A file with the name you specified already exists\r"
                             "Specify a different filename."));
    }
    return false;
}

bool ConfirmAndDelete(QWidget *parent, const QString &path)
{
    // A heightfield of another format goes with its own side files, a terrain file alone; exactly
    // the files named in the question go, even when the folder changes meanwhile.
    const QStringList files = OpenHeightfieldSource(path)->files();
    const auto answer = ShowMessageBox(parent,
        { QMessageBox::Warning, QStringLiteral("Confirm File Delete"),
            QStringLiteral("Are you sure you want permanently to delete %1?")
                .arg(QuotedNames(files)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes });
    if (answer != QMessageBox::Yes)
        return false;
    if (DeleteFiles(files))
        return true;
    ShowMessageBox(parent,
        { QMessageBox::Critical, QStringLiteral("Unable to Delete File"),
            QStringLiteral("Unable to delete file.\r\rThe file may be in use by "
                           "another application, \ror the disk may be write "
                           "protected"),
            QMessageBox::Ok, QMessageBox::Ok });
    return false;
}

QString RenameInDialog(TfrmRename &rename, const QString &folder, const QString &path)
{
    SetNameToRename(rename, BaseNamePart(path));
    QString newPath;
    while (!TryRename(rename, folder, path, ExtensionPart(path), newPath)) { }
    return newPath;
}
