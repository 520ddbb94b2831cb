/*
 * Carries a name into and out of the rename dialog, and reduces a modal result to a plain answer.
 */
#include "dialogs/DialogQuestions.h"

#include "dialogs/RenameForm.h"
#include "dialogs/WarningForm.h"

#include <QCheckBox>
#include <QLineEdit>

void SetNameToRename(TfrmRename &rename, const QString &name)
{
    rename.edtFilename()->setText(name);
}

std::optional<QString> AskForName(TfrmRename &rename)
{
    if (rename.exec() != QDialog::Accepted)
        return std::nullopt;
    return rename.edtFilename()->text();
}

bool GoOnDespiteWarning(TfrmWarning &warning)
{
    // A ticked box ends the test before exec, so no dialog appears.
    return warning.cbxNoShow()->isChecked() || warning.exec() == QDialog::Accepted;
}
