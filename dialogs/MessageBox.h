#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// One message box as the program asks for it. The text may hold "\r" as a line break.
struct MessageBoxRequest
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

// The box keeps the text as the program worded it, with its carriage returns, under this
// property: what it shows breaks those lines as a label does.
inline constexpr char MessageBoxRequestTextProperty[] = "orvanelRequestText";

// Every message box of the program goes through here: modal, plain text, the lines broken.
QMessageBox::StandardButton ShowMessageBox(QWidget *parent, const MessageBoxRequest &request);

// The application's error box: error icon, title "Orvanel", one OK button, the message as given.
void ShowErrorBox(const QString &message);
