#include "dialogs/MessageBox.h"

namespace {

// The program's texts break lines with a carriage return, which a Qt label does not.
QString DisplayText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

QMessageBox::StandardButton ShowMessageBox(QWidget *parent, const MessageBoxRequest &request)
{
    QMessageBox box(
        request.icon, request.title, DisplayText(request.text), request.buttons, parent);
    box.setProperty(MessageBoxRequestTextProperty, request.text);
    // File names are shown as they are, even when they look like markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(request.defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

void ShowErrorBox(const QString &message)
{
    ShowMessageBox(nullptr,
        { QMessageBox::Critical, QStringLiteral("Orvanel"), message, QMessageBox::Ok,
            QMessageBox::Ok });
}
