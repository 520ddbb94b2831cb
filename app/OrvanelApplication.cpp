#include "OrvanelApplication.h"

#include "dialogs/MessageBox.h"

#include <exception>

OrvanelApplication::OrvanelApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Not the display name: Qt would append it to every window's caption.
    setApplicationName(QStringLiteral("Orvanel"));
}

bool OrvanelApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        // The program's own messages are UTF-8, in any language; the library's are ASCII.
        ShowErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorBox(QCoreApplication::translate("OrvanelApplication", "Unknown error"));
    }
    return false;
}
