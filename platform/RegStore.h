#pragma once

#include "platform/RegFile.h"

#include <QString>

#include <functional>

// The per-user settings file `registry.reg`. Reads take a shared lock and writes an exclusive one
// (flock on `registry.reg.lock` beside it), so that copies of the program running at once never
// lose each other's values. A file that cannot be parsed is never overwritten: it is renamed aside.
namespace RegStore {

QString
FolderPath(); // $XDG_CONFIG_HOME/Orvanel; ~/.config/Orvanel when that is unset, empty or relative
QString FilePath();

// What the file holds now; empty when there is no file, it cannot be read or it was damaged.
RegDocument Read();

// Re-reads the file under the exclusive lock and lets change edit what is on disk at that moment;
// when change returns true, the whole file is replaced durably (written, synced, renamed over the
// old one). True when the file now holds the change, or change left it alone.
bool Update(const std::function<bool(RegDocument &)> &change);

// The path a damaged file was renamed to, once; empty when none was, or it was taken already.
QString TakeDamagedNotice();

// What the store has done to the disk since the program started: each rewrite of the file, and
// each sync of the file and of its folder. Every change costs one of each.
struct DiskWrites
{
    int rewrites = 0;
    int fileSyncs = 0;
    int folderSyncs = 0;
};
DiskWrites DiskWritesSoFar();

} // namespace RegStore
