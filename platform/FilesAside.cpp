#include "FilesAside.h"

#include "platform/FileOperations.h"
#include "platform/SystemPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

FilesAside::FilesAside(QString folder)
    : m_folder(std::move(folder))
{
}

FilesAside::~FilesAside()
{
    putBack();
}

bool FilesAside::setAside(const QStringList &files)
{
    for (const QString &file : files) {
        // A dangling link is a name the new files would take all the same.
        if (!QFileInfo(file).exists() && !QFileInfo(file).isSymLink())
            continue;
        const QString aside = QDir(m_folder).filePath(FileNamePart(file));
        if (!MoveFileNoReplace(file, aside)) {
            //: %1 is a file's path, %2 the system's reason
            m_error = QCoreApplication::translate("FilesAside", "%1 could not be replaced: %2")
                          .arg(file, qt_error_string(errno));
            putBack();
            return false;
        }
        m_aside.append({ file, aside });
    }
    return true;
}

void FilesAside::putBack()
{
    // Latest first, each under the name it had.
    while (!m_aside.isEmpty()) {
        const auto [file, aside] = m_aside.takeLast();
        MoveFileNoReplace(aside, file);
    }
}

void FilesAside::replaced()
{
    m_aside.clear();
}
