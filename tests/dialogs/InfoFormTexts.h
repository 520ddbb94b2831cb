#pragma once

#include "dialogs/InfoForm.h"

#include <QLabel>
#include <QStringList>

// The value labels of the Terrain Information dialog, in the order it fills them.
inline const QStringList ValueLabels { "lblSize", "lblxPts", "lblyPts", "lblScalX", "lblScalY",
    "lblScalZ", "lblCRad", "lblCrvm", "lblHeightscale", "lblBaseHeight", "lblMinAlt", "lblMaxAlt" };

// What those labels show, in that order.
inline QStringList ValueTexts(const TfrmInfo &info)
{
    QStringList texts;
    for (const QString &name : ValueLabels)
        texts << info.findChild<QLabel *>(name)->text();
    return texts;
}
