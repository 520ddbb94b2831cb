#include "browser/FileCommands.h"

#include "dialogs/DialogQuestions.h"
#include "dialogs/MessageBox.h"
#include "dialogs/ReadAside.h"
#include "platform/FileOperations.h"
#include "platform/SystemPaths.h"
#include "sources/HeightfieldSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <memory>
#include <optional>

namespace {

const QString InvalidChars = QStringLiteral("\\/:*?\"<>|");

void ShowRenameError(const QString &text)
{
    ShowMessageBox(nullptr,
        { QMessageBox::Critical, QCoreApplication::translate("FileCommands", "Error Renaming File"),
            text, QMessageBox::Ok, QMessageBox::Ok });
}

// 'a.bil', 'a.hdr' and 'a.prj'
QString QuotedNames(const QStringList &files)
{
    QStringList names;
    for (const QString &file : files)
        //: A file's name in quotes, as the language quotes it: in German „%1“
        names.append(QCoreApplication::translate("FileCommands", "'%1'").arg(FileNamePart(file)));
    const QString last = names.takeLast();
    if (names.isEmpty())
        return last;
    //: %1 is a list of quoted file names separated by commas, %2 the last quoted file name
    return QCoreApplication::translate("FileCommands", "%1 and %2")
        .arg(names.join(QStringLiteral(", ")), last);
}

// What Delete and Rename act on: the file's parts, and the VRT mosaics of the folder that read
// one of its own files.
struct FoundFiles
{
    OtherHeightfieldParts parts;
    QStringList mosaics;
};

// Finding them opens the folder's files that may share the heightfield's side files, and its
// VRTs: aside, so that the windows stay drawn. Nothing when the user gave up waiting.
std::optional<FoundFiles> FindFilesAside(
    QWidget *parent, const std::shared_ptr<const HeightfieldSource> &source)
{
    const auto found = std::make_shared<FoundFiles>();
    if (!ReadAside(
            [found, source] {
                found->parts = source->parts();
                found->mosaics = MosaicsReferringTo(found->parts.own);
            },
            //: %1 is a file name
            QCoreApplication::translate("FileCommands", "Reading %1")
                .arg(FileNamePart(source->path())),
            parent))
        return std::nullopt;
    return *found;
}

// A tile renamed or deleted leaves the mosaics that read it unreadable: true when none reads it
// or the user goes on all the same.
bool GoOnDespiteMosaics(
    QWidget *parent, const QString &path, const QStringList &mosaics, bool deleting)
{
    if (mosaics.isEmpty())
        return true;
    const QString name = FileNamePart(path);
    const MessageBoxRequest request = deleting
        ? MessageBoxRequest { QMessageBox::Warning,
              QCoreApplication::translate("FileCommands", "Confirm File Delete"),
              //: %1 is a file name, %2 one quoted VRT file name or several: 'a.vrt' and 'b.vrt'
              QCoreApplication::translate("FileCommands",
                  "GDAL reads '%1' as part of %2, which cannot be read as before without it.\r\r"
                  "Delete it all the same?")
                  .arg(name, QuotedNames(mosaics)),
              QMessageBox::Yes | QMessageBox::No, QMessageBox::No }
        : MessageBoxRequest { QMessageBox::Warning,
              QCoreApplication::translate("FileCommands", "Confirm File Rename"),
              //: %1 is a file name, %2 one quoted VRT file name or several: 'a.vrt' and 'b.vrt'
              QCoreApplication::translate("FileCommands",
                  "GDAL reads '%1' as part of %2, which cannot be read as before once it is "
                  "renamed.\r\rRename it all the same?")
                  .arg(name, QuotedNames(mosaics)),
              QMessageBox::Yes | QMessageBox::No, QMessageBox::No };
    return ShowMessageBox(parent, request) == QMessageBox::Yes;
}

} // namespace

bool HasInvalidChar(const QString &name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return InvalidChars.contains(c); });
}

bool TryRename(TfrmRename &rename, const QString &folder, const HeightfieldSource &source,
    const OtherHeightfieldParts &parts, const QString &extension, QString &newPath)
{
    const QString &currentPath = source.path();
    newPath.clear();
    const std::optional<QString> answer = AskForName(rename);
    if (!answer)
        return true;

    // A backslash or slash in the typed name leads into a subfolder.
    const QString &typed = *answer;
    // Without a name the file would be only its extension, ".ter": hidden, and lost to the user.
    if (typed.section(QRegularExpression(QStringLiteral("[\\\\/]")), -1).isEmpty()) {
        ShowRenameError(QCoreApplication::translate("FileCommands", "You must type a file name."));
        return false;
    }
    const QString target = (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'))
        + WindowsNameToPath(typed) + extension;
    // An SRTM tile under a name GDAL takes no place from would be lost.
    if (const QString refusal = source.renameRefusal(target); !refusal.isEmpty()) {
        ShowRenameError(refusal);
        return false;
    }
    // A heightfield of another format takes its side files along.
    if (source.rename(parts, target)) {
        // As the system writes paths, as the folder's listing names its files.
        newPath = QDir::toNativeSeparators(QDir::cleanPath(target));
        return true;
    }

    if (HasInvalidChar(typed)) {
        QStringList chars;
        for (QChar c : InvalidChars)
            chars << QString(c);
        //: %1 is the characters, indented and separated by spaces
        ShowRenameError(QCoreApplication::translate(
            "FileCommands", "A filename cannot contain any of the following characters:\r%1")
                            .arg(QString(17, QLatin1Char(' ')) + chars.join(QLatin1Char(' '))));
    } else {
        //: %1 is the file's name without its extension
        ShowRenameError(QCoreApplication::translate("FileCommands",
            "Cannot rename %1.  A file with the name you specified already exists\r"
            "Specify a different filename.")
                            .arg(BaseNamePart(currentPath)));
    }
    return false;
}

bool ConfirmAndDelete(QWidget *parent, const QString &path)
{
    const std::optional<FoundFiles> found = FindFilesAside(parent, OpenHeightfieldSource(path));
    if (!found || !GoOnDespiteMosaics(parent, path, found->mosaics, true))
        return false;
    // A heightfield of another format goes with its own side files, a terrain file alone; exactly
    // the files named in the question go, even when the folder changes meanwhile.
    const QStringList &files = found->parts.own;
    const auto answer = ShowMessageBox(parent,
        { QMessageBox::Warning, QCoreApplication::translate("FileCommands", "Confirm File Delete"),
            //: %1 is one quoted file name, or several: 'a.bil', 'a.hdr' and 'a.prj'
            QCoreApplication::translate(
                "FileCommands", "Are you sure you want permanently to delete %1?")
                .arg(QuotedNames(files)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes });
    if (answer != QMessageBox::Yes)
        return false;
    if (DeleteFiles(files))
        return true;
    ShowMessageBox(parent,
        { QMessageBox::Critical,
            QCoreApplication::translate("FileCommands", "Unable to Delete File"),
            QCoreApplication::translate("FileCommands",
                "Unable to delete file.\r\rThe file may be in use by "
                "another application, \ror the disk may be write "
                "protected"),
            QMessageBox::Ok, QMessageBox::Ok });
    return false;
}

QString RenameInDialog(
    QWidget *parent, TfrmRename &rename, const QString &folder, const QString &path)
{
    const std::shared_ptr<const HeightfieldSource> source = OpenHeightfieldSource(path);
    const std::optional<FoundFiles> found = FindFilesAside(parent, source);
    if (!found || !GoOnDespiteMosaics(parent, path, found->mosaics, false))
        return {};
    SetNameToRename(rename, BaseNamePart(path));
    QString newPath;
    while (!TryRename(rename, folder, *source, found->parts, ExtensionPart(path), newPath)) { }
    return newPath;
}
