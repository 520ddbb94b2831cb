#include "heightfield/WorkingCopies.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

// What a killed fill or copy left in the temporary folder is removed by the next; a running
// process's working copies, and anything not named as Orvanel names its own, stay.
class TestWorkingCopies : public QObject
{
    Q_OBJECT

    qint64 m_ended = 0;

    static bool WriteFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("elevations") == 10;
    }

private slots:
    void initTestCase();
    void leftOnesRemoved_data();
    void leftOnesRemoved();
    void ownTemplateKept();
    void linkRemovedNotItsTarget();
};

void TestWorkingCopies::initTestCase()
{
    // A process that has ended: its id runs nowhere now.
    QProcess ended;
    ended.start(QCoreApplication::applicationFilePath(), { QStringLiteral("-functions") });
    QVERIFY(ended.waitForStarted());
    m_ended = ended.processId();
    QVERIFY(ended.waitForFinished());
    QVERIFY(m_ended > 0);
}

void TestWorkingCopies::leftOnesRemoved_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("removed");
    const QString ended = QString::number(m_ended);
    const QString running = QString::number(QCoreApplication::applicationPid());
    QTest::newRow("a fill's folder, its process ended")
        << "orvanel-fill-" + ended + "-AbC123" << true << true;
    QTest::newRow("a copy's file, its process ended")
        << "orvanel-rows-" + ended + "-zZ0a9Q" << false << true;
    QTest::newRow("a fill's folder, its process running")
        << "orvanel-fill-" + running + "-AbC123" << true << false;
    QTest::newRow("a copy's file, its process running")
        << "orvanel-rows-" + running + "-zZ0a9Q" << false << false;
    QTest::newRow("an export's hidden folder, its process ended")
        << ".orvanel-export-" + ended + "-AbC123" << true << true;
    QTest::newRow("an export's hidden folder, its process running")
        << ".orvanel-export-" + running + "-AbC123" << true << false;
    QTest::newRow("an export's folder, not hidden")
        << "orvanel-export-" + ended + "-AbC123" << true << false;
    // Named otherwise: another program's, or Orvanel's from before its copies carried an id.
    QTest::newRow("another program's") << "gimp-fill-" + ended + "-AbC123" << true << false;
    QTest::newRow("another kind") << "orvanel-thumbs-" + ended + "-AbC123" << false << false;
    QTest::newRow("no id") << QStringLiteral("orvanel-rows-AbC123") << false << false;
    QTest::newRow("an older copy without id")
        << QStringLiteral("orvanel-rows-AbC123.tif") << false << false;
    QTest::newRow("an ending of its own")
        << "orvanel-fill-" + ended + "-AbC123.tif" << false << false;
    QTest::newRow("five letters") << "orvanel-fill-" + ended + "-AbC12" << true << false;
    QTest::newRow("seven letters") << "orvanel-fill-" + ended + "-AbC1234" << true << false;
    QTest::newRow("not a number") << QStringLiteral("orvanel-fill-12a4-AbC123") << true << false;
    QTest::newRow("id 0") << QStringLiteral("orvanel-fill-0-AbC123") << true << false;
    QTest::newRow("in capitals") << "ORVANEL-FILL-" + ended + "-AbC123" << false << false;
}

void TestWorkingCopies::leftOnesRemoved()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(bool, removed);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString path = temporary.filePath(name);
    if (folder) {
        QVERIFY(QDir().mkdir(path));
        QVERIFY(WriteFile(path + "/elevations"));
        QVERIFY(QDir().mkdir(path + "/inside"));
        QVERIFY(WriteFile(path + "/inside/above"));
    } else {
        QVERIFY(WriteFile(path));
    }
    RemoveLeftWorkingCopies(temporary.path());
    QCOMPARE(QFileInfo::exists(path), !removed);
    if (folder && !removed)
        QVERIFY(QFile::exists(path + "/inside/above"));
}

// What this process makes after the template is its own and stays while it runs.
void TestWorkingCopies::ownTemplateKept()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    QTemporaryDir fill(WorkingCopyTemplate(temporary.path(), WorkingCopy::Fill));
    QTemporaryFile rows(WorkingCopyTemplate(temporary.path(), WorkingCopy::Rows));
    QVERIFY(fill.isValid());
    QVERIFY(rows.open());
    QVERIFY(fill.path().startsWith(temporary.path() + "/orvanel-fill-"));
    QVERIFY(rows.fileName().startsWith(temporary.path() + "/orvanel-rows-"));
    RemoveLeftWorkingCopies(temporary.path());
    QVERIFY(QFileInfo(fill.path()).isDir());
    QVERIFY(QFile::exists(rows.fileName()));

    // The same names under an ended process's id are taken for left behind.
    const QString running = QStringLiteral("-%1-").arg(QCoreApplication::applicationPid());
    const QString ended = QStringLiteral("-%1-").arg(m_ended);
    const QString leftFill = QString(fill.path()).replace(running, ended);
    const QString leftRows = QString(rows.fileName()).replace(running, ended);
    QVERIFY(QDir().mkdir(leftFill));
    QVERIFY(WriteFile(leftRows));
    RemoveLeftWorkingCopies(temporary.path());
    QVERIFY(!QFileInfo::exists(leftFill));
    QVERIFY(!QFileInfo::exists(leftRows));
    QVERIFY(QFileInfo(fill.path()).isDir());
}

// A link under a left copy's name goes; the folder it points to, someone else's, stays whole.
void TestWorkingCopies::linkRemovedNotItsTarget()
{
#ifdef Q_OS_WIN
    QSKIP("Links are made on Linux");
#else
    QTemporaryDir temporary, elsewhere;
    QVERIFY(temporary.isValid() && elsewhere.isValid());
    QVERIFY(WriteFile(elsewhere.filePath("precious")));
    const QString link = temporary.filePath(QStringLiteral("orvanel-fill-%1-LiNk01").arg(m_ended));
    QVERIFY(QFile::link(elsewhere.path(), link));
    RemoveLeftWorkingCopies(temporary.path());
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(QFile::exists(elsewhere.filePath("precious")));
#endif
}

QTEST_GUILESS_MAIN(TestWorkingCopies)
#include "tst_workingcopies.moc"
