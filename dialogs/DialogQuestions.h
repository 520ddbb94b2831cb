#pragma once

#include <QString>

#include <optional>

class TfrmRename;
class TfrmWarning;

// What the browser's commands ask in the program's dialogs, without knowing their forms.

// Puts the name into the rename dialog's edit box, for its next showing.
void SetNameToRename(TfrmRename &rename, const QString &name);
// Shows the rename dialog modally: the text typed, or nothing when cancelled. The text stays for
// the next showing.
std::optional<QString> AskForName(TfrmRename &rename);

// Shows the warning that Terragen is open, unless its "don't show" box is ticked (its state now
// decides, whether or not OK stored it): false when the user cancelled.
bool GoOnDespiteWarning(TfrmWarning &warning);
