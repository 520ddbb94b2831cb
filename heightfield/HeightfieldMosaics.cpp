#include "HeightfieldMosaics.h"

#include "FileSystem.h"
#include "GdalSession.h"
#include "platform/SystemPaths.h"

#include <cpl_minixml.h>
#include <cpl_string.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <functional>

namespace {

QString Normalized(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool ListedByGdal(const QString &vrt, const QSet<QString> &targets)
{
    const GdalDataset dataset = OpenAnyDataset(vrt);
    if (!dataset)
        return false;
    bool listed = false;
    char **list = GDALGetFileList(dataset.get());
    for (char **name = list; name && *name && !listed; ++name)
        listed = targets.contains(Normalized(FromGdalFileName(*name)));
    CSLDestroy(list);
    return listed;
}

// The text of an element or attribute node: its first text child.
const char *TextOf(const CPLXMLNode *node)
{
    for (const CPLXMLNode *child = node->psChild; child; child = child->psNext) {
        if (child->eType == CXT_Text)
            return child->pszValue;
    }
    return "";
}

// Every SourceFilename of the XML, nested VRTs included, as a path: relativeToVRT="1" names it
// from the VRT's folder.
bool NamedAsSource(const QString &vrt, const QSet<QString> &targets)
{
    std::unique_ptr<CPLXMLNode, void (*)(CPLXMLNode *)> root(
        CPLParseXMLFile(GdalFileName(vrt).constData()), CPLDestroyXMLNode);
    const QString folder = QFileInfo(vrt).absolutePath();
    const std::function<bool(const CPLXMLNode *)> names = [&](const CPLXMLNode *node) {
        for (; node; node = node->psNext) {
            if (node->eType != CXT_Element)
                continue;
            if (EQUAL(node->pszValue, "SourceFilename")) {
                bool relative = false;
                for (const CPLXMLNode *child = node->psChild; child; child = child->psNext) {
                    if (child->eType == CXT_Attribute && EQUAL(child->pszValue, "relativeToVRT"))
                        relative = CPLTestBool(TextOf(child));
                }
                const QString source = FromGdalFileName(TextOf(node)).trimmed();
                const QString path = relative ? folder + QLatin1Char('/') + source : source;
                if (!source.isEmpty() && targets.contains(Normalized(path)))
                    return true;
            }
            if (names(node->psChild))
                return true;
        }
        return false;
    };
    return root && names(root.get());
}

} // namespace

QStringList VrtsReferringTo(const QStringList &files)
{
    if (files.isEmpty())
        return {};
    QSet<QString> targets;
    for (const QString &file : files)
        targets.insert(Normalized(file));
    const QFileInfo first(files.first());
    const QDir folder(first.absolutePath());

    QStringList vrts;
    // QDir's name filters ignore letter case: mosaic.VRT too.
    const QStringList names = folder.entryList(
        { QStringLiteral("*.vrt") }, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    if (names.isEmpty())
        return vrts;
    const GdalSession session;
    for (const QString &name : names) {
        // The path as the files are given, so that the browser names it as it names them.
        const QString vrt = first.path() + QLatin1Char('/') + name;
        if (targets.contains(Normalized(vrt)))
            continue;
        if (ListedByGdal(vrt, targets) || NamedAsSource(vrt, targets))
            vrts.append(vrt);
    }
    return vrts;
}
