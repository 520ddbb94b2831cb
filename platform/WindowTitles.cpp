/*
 * Gathers the enumerated titles into a list, never stopping early.
 */
#include "platform/WindowList.h"

QStringList TopLevelWindowTitles()
{
    QStringList titles;
    EnumWindowTitles([&titles](const QString &title) {
        titles.append(title);
        return true;
    });
    return titles;
}
