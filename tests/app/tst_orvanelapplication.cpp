#include "app/OrvanelApplication.h"
#include "platform/Registry.h"
#include "tests/common/MessageBoxAnswerer.h"

#include <QTest>

namespace {

// An object whose handler fails the way a setting that cannot be read fails.
class FailingReceiver : public QObject
{
public:
    explicit FailingReceiver(QString message)
        : m_message(std::move(message))
    {
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw ERegistryException(m_message.toStdString());
        return QObject::event(event);
    }

private:
    QString m_message;
};

} // namespace

// An exception that leaves a handler comes to the user in an error box titled "Orvanel", in the
// words it was thrown with, whatever their letters, and the program runs on.
class tst_OrvanelApplication : public QObject
{
    Q_OBJECT

private slots:
    void errorBoxSaysWhatWasThrown_data();
    void errorBoxSaysWhatWasThrown();
};

void tst_OrvanelApplication::errorBoxSaysWhatWasThrown_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("English") << "Failed to get data for 'x'";
    QTest::newRow("German") << QStringLiteral("Daten für „x“ konnten nicht gelesen werden");
}

void tst_OrvanelApplication::errorBoxSaysWhatWasThrown()
{
    QFETCH(QString, message);
    QList<MessageBoxRequest> boxes;
    const MessageBoxAnswerer answerer([&boxes](const MessageBoxRequest &request) {
        boxes.append(request);
        return QMessageBox::Ok;
    });
    FailingReceiver receiver(message);
    QEvent event(QEvent::User);
    QVERIFY(!QCoreApplication::sendEvent(&receiver, &event));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().title, QStringLiteral("Orvanel"));
    QCOMPARE(boxes.first().text, message);
}

int main(int argc, char *argv[])
{
    OrvanelApplication application(argc, argv);
    tst_OrvanelApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_orvanelapplication.moc"
