#include "ConvertCommand.h"

#include "ArgumentSplit.h"
#include "ConsoleProgress.h"
#include "OutputName.h"
#include "convert/HeightfieldSave.h"
#include "sources/HeightfieldSource.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

struct Request
{
    QString input;
    QString output;
    int size = 0;
    // None when not asked for: then the output's format chooses (DefaultNoDataPoints).
    std::optional<NoDataPoints> noData;
    bool force = false;
};

// In UTF-8, which the Windows console is set to show (main.cpp) and Linux terminals are.
void Print(std::FILE *to, const QString &text)
{
    std::fputs((text + u'\n').toUtf8().constData(), to);
}

// The text with the paths it names in the system's own separators ('\' on Windows), where the
// command and the code under it name files with Qt's '/'. The longest first, so that a folder's
// path does not cut into the path of a file in it.
QString WithNativePaths(QString text, QStringList paths)
{
    std::sort(paths.begin(), paths.end(),
        [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &path : std::as_const(paths)) {
        if (const QString native = QDir::toNativeSeparators(path); native != path)
            text.replace(path, native);
    }
    return text;
}

// A complaint, after the program's name as a console program names itself.
void Complain(std::FILE *to, const QString &text)
{
    Print(to, QStringLiteral("orvanel-convert: ") + text);
}

QString SizeList()
{
    QStringList sizes;
    for (int size : TerragenSizes)
        sizes << QString::number(size);
    return sizes.join(QStringLiteral(", "));
}

// The request the arguments make, or why they make none: the help text when asked for it (help
// is then set), else what is wrong with them. Qt translates the help's own words ("Usage:").
std::optional<Request> ReadArguments(const QStringList &arguments, QString &refusal, bool &help)
{
    // The names of the options, of their values and of the files stay as the command takes them.
    QCommandLineParser parser;
    //: %1 lists the formats, as "a Terragen terrain (.ter), ...". OUTPUT is the name of an
    //: argument: keep it.
    const QString description = QCoreApplication::translate("ConvertCommand",
        "Writes a heightfield (a Terragen terrain, a raw heightmap, a GeoTIFF, an SRTM tile, ...) "
        "as a Terragen terrain, or as the format OUTPUT's extension names: %1.");
    parser.setApplicationDescription(description.arg(SavedFormatNames()));
    parser.addPositionalArgument(QStringLiteral("--"),
        //: What the argument -- does. INPUT and OUTPUT are the names of arguments: keep them
        QCoreApplication::translate("ConvertCommand",
            "Ends the options: INPUT and OUTPUT follow, even if they start with -."),
        QStringLiteral("[--]"));
    parser.addPositionalArgument(QStringLiteral("INPUT"),
        //: What the argument INPUT is
        QCoreApplication::translate("ConvertCommand", "The heightfield."));
    parser.addPositionalArgument(QStringLiteral("OUTPUT"),
        //: INPUT is the name of an argument: keep it
        QCoreApplication::translate("ConvertCommand",
            "The file to write, or a folder, which receives INPUT under its own name with .ter "
            "(N45E006.ter for N45E006.hgt.zip)."));
    const QCommandLineOption size(QStringLiteral("size"),
        //: N is the option's value, as the help names it: keep it. %1 lists the sizes.
        QCoreApplication::translate("ConvertCommand",
            "Resample to N points along the longer side, a Terragen size (%1), on square "
            "points over the same ground.")
            .arg(SizeList()),
        QStringLiteral("N"));
    const QCommandLineOption noData(QStringLiteral("nodata"),
        //: keep, fill and lowest are the option's values: keep them
        QCoreApplication::translate("ConvertCommand",
            "Points that hold no data: kept as NoData (keep, the default for .tif and .png), "
            "filled from the nearest that do (fill, the default for .ter and .r16) or set to the "
            "lowest elevation (lowest)."),
        QStringLiteral("keep|fill|lowest"));
    const QCommandLineOption force(QStringLiteral("force"),
        //: OUTPUT is the name of an argument: keep it
        QCoreApplication::translate("ConvertCommand", "Replace OUTPUT if it exists."));
    parser.addOptions({ size, noData, force });
    const QCommandLineOption helpOption = parser.addHelpOption();

    help = false;
    const SplitArguments split = SplitCommandLine(arguments, { size, noData, force, helpOption });
    if (!parser.parse(split.options)) {
        refusal = parser.errorText();
        return std::nullopt;
    }
    if (parser.isSet(helpOption)) {
        help = true;
        // The help's first line names the program as it was started, in the system's separators.
        refusal = WithNativePaths(parser.helpText(), { QCoreApplication::arguments().value(0) });
        return std::nullopt;
    }
    const QStringList &files = split.files;
    if (files.size() != 2) {
        //: INPUT, OUTPUT and --help are as the command takes them: keep them
        refusal = QCoreApplication::translate(
            "ConvertCommand", "It takes an INPUT and an OUTPUT (--help says more).");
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
            //: --size is the option's name: keep it. %1 lists the sizes.
            refusal
                = QCoreApplication::translate("ConvertCommand", "--size takes a Terragen size: %1.")
                      .arg(SizeList());
            return std::nullopt;
        }
    }
    const QString noDataValue = parser.value(noData);
    if (noDataValue == QLatin1String("keep"))
        request.noData = NoDataPoints::Keep;
    else if (noDataValue == QLatin1String("fill"))
        request.noData = NoDataPoints::FillFromNearest;
    else if (noDataValue == QLatin1String("lowest"))
        request.noData = NoDataPoints::Lowest;
    else if (parser.isSet(noData)) {
        //: --nodata, keep, fill and lowest are as the command takes them: keep them
        refusal
            = QCoreApplication::translate("ConvertCommand", "--nodata takes keep, fill or lowest.");
        return std::nullopt;
    }
    return request;
}

} // namespace

int RunConvertCommand(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    QString refusal;
    bool help = false;
    std::optional<Request> request = ReadArguments(arguments, refusal, help);
    if (!request) {
        if (help)
            Print(out, refusal.trimmed());
        else
            Complain(err, refusal);
        return help ? Converted : UsageRefused;
    }
    const QFileInfo input(request->input);
    // Every path a message names, in the system's own separators.
    QStringList named { request->input, input.absolutePath() };
    const auto nativePaths = [&named](const QString &text) { return WithNativePaths(text, named); };
    if (!input.isFile()) {
        //: %1 is the input's path
        Complain(err,
            nativePaths(QCoreApplication::translate("ConvertCommand", "%1 is no file.")
                            .arg(request->input)));
        return ConversionFailed;
    }
    QString notRead;
    const std::unique_ptr<HeightfieldSource> source
        = OpenNamedHeightfield(input.filePath(), notRead);
    if (!source) {
        Complain(err,
            nativePaths(QCoreApplication::translate("ConvertCommand", "%1: %2")
                            .arg(request->input, notRead)));
        return ConversionFailed;
    }
    const QString output = OutputPath(request->output, *source);
    named << output << QFileInfo(output).absolutePath();
    const std::optional<SavedFormat> format = SavedFormatOf(output);
    if (!format) {
        //: %1 is the output's path, %2 lists the formats, as "a Terragen terrain (.ter), ..."
        Complain(err,
            nativePaths(QCoreApplication::translate("ConvertCommand", "%1: it writes %2.")
                            .arg(output, SavedFormatNames())));
        return UsageRefused;
    }
    const NoDataPoints noData = request->noData.value_or(DefaultNoDataPoints(*format));
    if (noData == NoDataPoints::Keep && !KeepsNoData(*format)) {
        //: %1 is the output's path, %2 why its format cannot keep points without data
        Complain(err,
            nativePaths(QCoreApplication::translate("ConvertCommand", "%1: %2")
                            .arg(output, CannotKeepNoData(*format))));
        return UsageRefused;
    }
#ifdef Q_OS_WIN
    if (const QChar refused = WindowsRefusedCharacter(output); !refused.isNull()) {
        //: %1 is the output's path, %2 the one character of the list that its name holds
        Complain(err,
            nativePaths(QCoreApplication::translate("ConvertCommand",
                "%1: Windows takes none of < > : \" / \\ | ? * in a file name, and this one "
                "holds %2.")
                            .arg(output, refused)));
        return UsageRefused;
    }
#endif
    if (QFileInfo(output).absoluteFilePath() == input.absoluteFilePath()) {
        //: %1 is the output's path
        Complain(err,
            nativePaths(QCoreApplication::translate("ConvertCommand", "%1 is the input itself.")
                            .arg(output)));
        return UsageRefused;
    }

    // How far the fill and the write have come, on a terminal.
    ConsoleProgress progress(err, ConsoleProgress::IsTerminal(err));
    const auto rows = source->elevationRows(noData, [&](int done, int total) {
        //: %1 is how far it has come, in percent
        progress.show(
            QCoreApplication::translate("ConvertCommand", "Filling in the points without data: %1%")
                .arg(ConsoleProgress::Percent(done, total)));
        return true;
    });
    const QString outputName = QFileInfo(output).fileName();
    const TerrainSaveResult result = SaveHeightfield(
        *rows, output, request->size, request->force, noData, [&](int done, int total) {
            //: %1 is the output's file name, %2 how far it has come, in percent
            progress.show(
                QCoreApplication::translate("ConvertCommand", "Writing %1: %2%")
                    .arg(outputName, QString::number(ConsoleProgress::Percent(done, total))));
            return true;
        });
    progress.clear();
    if (!result.saved) {
        // What went wrong with the target names it; what went wrong with the input does not.
        const bool taken = result.targetFailed && !request->force && QFileInfo::exists(output);
        if (!result.targetFailed)
            //: %1 is a file's path, %2 what became of it: why the input cannot be read, or
            //: what was written
            Complain(err,
                nativePaths(QCoreApplication::translate("ConvertCommand", "%1: %2")
                                .arg(request->input, result.error)));
        else if (taken)
            //: %1 says that the output exists; --force is the option's name: keep it
            Complain(err,
                nativePaths(QCoreApplication::translate("ConvertCommand", "%1 --force replaces it.")
                                .arg(result.error)));
        else
            Complain(err, nativePaths(result.error));
        return ConversionFailed;
    }
    Print(out,
        nativePaths(QCoreApplication::translate("ConvertCommand", "%1: %2")
                        .arg(output, DescribeTerrainPlan(result.plan))));
    return Converted;
}
