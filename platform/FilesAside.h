#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The files a new write replaces, moved aside while the new files take their names: into a
// folder on their own file system (a hidden one beside them), so that each move is a rename and
// needs no room. Until replaced() they are put back under their own names, at the latest when
// this object goes; after it they stay in the folder, to go with it.
class FilesAside
{
public:
    // folder must exist, be empty and lie on the files' file system.
    explicit FilesAside(QString folder);
    ~FilesAside();
    FilesAside(const FilesAside &) = delete;
    FilesAside &operator=(const FilesAside &) = delete;

    // Moves each of the files that exists into the folder. False when one cannot be moved: those
    // moved are put back, and error() names it and says why.
    bool setAside(const QStringList &files);
    // Puts every file set aside back under its own name.
    void putBack();
    // The new files are in place: nothing will put the old ones back.
    void replaced();
    const QString &error() const { return m_error; }

private:
    QString m_folder;
    QList<std::pair<QString, QString>> m_aside; // the file's name, and where it is now
    QString m_error;
};
