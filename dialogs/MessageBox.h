#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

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

// Every message box of the program goes through here, so that tests can answer them.
QMessageBox::StandardButton ShowMessageBox(QWidget *parent, const MessageBoxRequest &request);

// The application's error box: error icon, title "Orvanel", one OK button, the message as given.
void ShowErrorBox(const QString &message);

// While an answerer is set no box is shown: it receives each request and returns the answer.
// An empty function shows real boxes again.
void SetMessageBoxAnswerer(
    std::function<QMessageBox::StandardButton(const MessageBoxRequest &)> answerer);
