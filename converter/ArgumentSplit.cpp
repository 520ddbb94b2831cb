#include "ArgumentSplit.h"

namespace {

const QCommandLineOption *Named(const QList<QCommandLineOption> &options, const QString &name)
{
    for (const QCommandLineOption &option : options) {
        if (option.names().contains(name))
            return &option;
    }
    return nullptr;
}

} // namespace

SplitArguments SplitCommandLine(
    const QStringList &arguments, const QList<QCommandLineOption> &options)
{
    const QString endOfOptions = QStringLiteral("--");
    SplitArguments split;
    qsizetype next = 0;
    if (!arguments.isEmpty())
        split.options << arguments[next++];
    while (next < arguments.size()) {
        const QString &argument = arguments[next++];
        if (argument == endOfOptions) {
            split.files << arguments.mid(next);
            break;
        }
#ifdef Q_OS_WIN
        if (argument == QLatin1String("/?")) {
            split.options << QStringLiteral("--help");
            continue;
        }
#endif
        const QCommandLineOption *option = nullptr;
        bool valueGiven = false;
        if (argument.startsWith(endOfOptions)) {
            const QString name = argument.mid(2).section(u'=', 0, 0);
            valueGiven = argument.contains(u'=');
            option = Named(options, name);
        } else if (argument.size() == 2 && argument.startsWith(u'-')) {
            option = Named(options, argument.mid(1));
        }
        if (!option && !argument.startsWith(endOfOptions)) {
            split.files << argument;
            continue;
        }
        split.options << argument;
        // A value missing at the end, or before "--", is for the parser to miss.
        if (option && !option->valueName().isEmpty() && !valueGiven && next < arguments.size()
            && arguments[next] != endOfOptions)
            split.options << arguments[next++];
    }
    return split;
}
