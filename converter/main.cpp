#include "ConvertCommand.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvanel-convert"));
    return RunConvertCommand(QCoreApplication::arguments(), stdout, stderr);
}
