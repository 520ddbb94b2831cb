#include "ConvertCommand.h"

#include "convert/HeightfieldSave.h"
#include "sources/HeightfieldSource.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

struct Request
{
    QString input;
    QString output;
    int size = 0;
    NoDataPoints noData = NoDataPoints::FillFromNearest;
    bool force = false;
};

// In UTF-8, which the Windows console is set to show (main.cpp) and Linux terminals are.
void Print(std::FILE *to, const QString &text)
{
    std::fputs((text + u'\n').toUtf8().constData(), to);
}

QString SizeList()
{
    QStringList sizes;
    for (int size : TerragenSizes)
        sizes << QString::number(size);
    return sizes.join(QStringLiteral(", "));
}

// The request the arguments make, or why they make none.
std::optional<Request> ReadArguments(const QStringList &arguments, QString &refusal)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a heightfield (a Terragen terrain, a raw heightmap, a GeoTIFF, an "
                       "SRTM tile, ...) as a Terragen terrain, or as the format OUTPUT's "
                       "extension names: %1.")
            .arg(SavedFormatNames()));
    parser.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("The heightfield."));
    parser.addPositionalArgument(QStringLiteral("OUTPUT"),
        QStringLiteral("The file to write, or a folder for INPUT's name with .ter."));
    const QCommandLineOption size(QStringLiteral("size"),
        QStringLiteral("Resample to N × N points, a Terragen size (%1), keeping the ground's "
                       "extent.")
            .arg(SizeList()),
        QStringLiteral("N"));
    const QCommandLineOption noData(QStringLiteral("nodata"),
        QStringLiteral("Points that hold no data: filled from the nearest that do (fill, the "
                       "default) or set to the lowest elevation (lowest)."),
        QStringLiteral("fill|lowest"), QStringLiteral("fill"));
    const QCommandLineOption force(
        QStringLiteral("force"), QStringLiteral("Replace OUTPUT if it exists."));
    parser.addOptions({ size, noData, force });
    const QCommandLineOption help = parser.addHelpOption();

    if (!parser.parse(arguments)) {
        refusal = parser.errorText();
        return std::nullopt;
    }
    if (parser.isSet(help)) {
        refusal = parser.helpText();
        return std::nullopt;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2) {
        refusal = QStringLiteral("It takes an INPUT and an OUTPUT (--help says more).");
        return std::nullopt;
    }
    Request request;
    request.input = files[0];
    request.output = files[1];
    request.force = parser.isSet(force);
    if (parser.isSet(size)) {
        bool number = false;
        request.size = parser.value(size).toInt(&number);
        if (!number
            || std::find(TerragenSizes.begin(), TerragenSizes.end(), request.size)
                == TerragenSizes.end()) {
            refusal = QStringLiteral("--size takes a Terragen size: %1.").arg(SizeList());
            return std::nullopt;
        }
    }
    const QString noDataValue = parser.value(noData);
    if (noDataValue == QLatin1String("lowest"))
        request.noData = NoDataPoints::Lowest;
    else if (noDataValue != QLatin1String("fill")) {
        refusal = QStringLiteral("--nodata takes fill or lowest.");
        return std::nullopt;
    }
    return request;
}

} // namespace

int RunConvertCommand(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    QString refusal;
    std::optional<Request> request = ReadArguments(arguments, refusal);
    if (!request) {
        const bool help = refusal.startsWith(QStringLiteral("Usage:"));
        Print(help ? out : err,
            help ? refusal.trimmed() : QStringLiteral("orvanel-convert: ") + refusal);
        return help ? Converted : UsageRefused;
    }
    const QFileInfo input(request->input);
    if (!input.isFile()) {
        Print(err, QStringLiteral("orvanel-convert: %1 is no file.").arg(request->input));
        return ConversionFailed;
    }
    QString output = request->output;
    if (QFileInfo(output).isDir())
        output = QDir(output).filePath(input.completeBaseName() + QStringLiteral(".ter"));
    if (!SavedFormatOf(output)) {
        Print(err,
            QStringLiteral("orvanel-convert: %1: it writes %2.").arg(output, SavedFormatNames()));
        return UsageRefused;
    }
    if (QFileInfo(output).absoluteFilePath() == input.absoluteFilePath()) {
        Print(err, QStringLiteral("orvanel-convert: %1 is the input itself.").arg(output));
        return UsageRefused;
    }

    const auto rows = OpenHeightfieldSource(input.filePath())->elevationRows(request->noData);
    const TerrainSaveResult result = SaveHeightfield(*rows, output, request->size, request->force);
    if (!result.saved) {
        // What went wrong with the target names it; what went wrong with the input does not.
        const bool taken = result.targetFailed && !request->force && QFileInfo::exists(output);
        Print(err,
            QStringLiteral("orvanel-convert: %1%2%3")
                .arg(result.targetFailed ? QString() : request->input + QStringLiteral(": "),
                    result.error, taken ? QStringLiteral(" --force replaces it.") : QString()));
        return ConversionFailed;
    }
    Print(out, QStringLiteral("%1: %2").arg(output, DescribeTerrainPlan(result.plan)));
    return Converted;
}
