#pragma once

#include <QApplication>

// The application object. An exception that leaves an event handler is shown in an error box
// titled "Orvanel" and the program runs on; none unwinds through Qt's event loop.
class OrvanelApplication : public QApplication
{
public:
    OrvanelApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
