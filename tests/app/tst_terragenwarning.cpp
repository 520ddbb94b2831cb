#include "app/ProgramWindows.h"
#include "browser/MainForm.h"
#include "browser/TerragenCommand.h"
#include "controls/DrawGrid.h"
#include "controls/ShellTree.h"
#include "dialogs/FolderDialog.h"
#include "dialogs/WarningForm.h"
#include "platform/Registry.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/MessageBoxAnswerer.h"
#include "tests/common/SettingsSandbox.h"
#include "tests/common/TerrainFixtures.h"
#include "tests/common/WhenShown.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace fixtures;

namespace {

enum class Answer { Ok, Cancel };

// How the warning was met by one Open With Terragen.
struct Meeting
{
    bool warned = false;
    bool ticked = false; // the check box's state when the warning showed
};

} // namespace

Q_DECLARE_METATYPE(Answer)

// Open With Terragen as the user meets it: the browser with all its windows, a stand-in Terragen,
// and the windows that are open on the desktop (a list the test sets).
class TestTerragenWarning : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> sandbox;
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ProgramWindows> windows;
    QStringList openTitles;
    int looks = 0;
    // What Open With Terragen asks of the system, as the test answers it.
    TerragenAsks asks;
    QList<MessageBoxRequest> boxes;
    std::unique_ptr<MessageBoxAnswerer> answerer;
    QString folder;
    QString record;

    // Terrains t0.ter ... t9.ter; each Open With Terragen takes the next, so the record of the
    // stand-in's starts tells which commands started it.
    int nextTerrain = 0;

    QString Terrain(int index) const { return folder + QStringLiteral("/t%1.ter").arg(index); }

    // The windows made anew, as at a start of the program, showing the folder; a run before it
    // ends as the user ends it, by closing the browser.
    void Start()
    {
        if (windows)
            windows->Main().close();
        windows.reset();
        windows = std::make_unique<ProgramWindows>();
        windows->Main().SetTerragenAsks(asks);
        // Terragen was located at an earlier start.
        TRegistry registry;
        QVERIFY(registry.OpenKey(OrvanelKey, false));
        registry.WriteString("TgLocation", sandbox->filePath("tg"));
        ShowBrowser(windows->Main());
        QVERIFY(ListFolder(windows->Main(), folder, 10));
    }

    QCheckBox *Box() const { return windows->Warning().cbxNoShow(); }

    // Ctrl+O on the next terrain's cell; a warning that shows is answered, after ticking its box
    // when asked to.
    Meeting OpenWithTerragen(Answer answer, bool tick = false)
    {
        auto *grid = BrowserGrid(windows->Main());
        const int index = nextTerrain++;
        grid->setCurrentCell(index % grid->colCount(), index / grid->colCount());
        grid->setFocus();
        Meeting meeting;
        TfrmWarning &warning = windows->Warning();
        WhenShown user(warning, [&] {
            meeting.warned = true;
            meeting.ticked = Box()->isChecked();
            if (tick)
                Box()->setChecked(true);
            QTest::mouseClick(
                warning.findChild<QPushButton *>(answer == Answer::Ok ? "btnOK" : "btnCancel"),
                Qt::LeftButton);
        });
        QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
        return meeting;
    }

    // The terrains that the stand-in was started with, once every expected start has arrived:
    // each start is a process of its own, and they may finish in any order.
    QStringList Started(QStringList expected)
    {
        expected.sort();
        QStringList lines;
        // On a time-out the caller's comparison shows what did arrive.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                QFile file(record);
                lines = file.open(QIODevice::ReadOnly)
                    ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                    : QStringList();
                lines.sort();
                return std::all_of(expected.cbegin(), expected.cend(),
                    [&](const QString &line) { return lines.count(line) >= expected.count(line); });
            },
            10000));
        return lines;
    }

    static int StoredNoShow()
    {
        TRegistry registry;
        registry.OpenKey(OrvanelKey, false);
        return registry.ReadInteger("NoShowWarning");
    }

private slots:
    void init()
    {
        sandbox = std::make_unique<QTemporaryDir>();
        QVERIFY(sandbox->isValid());
        settings.reset();
        settings = std::make_unique<SettingsSandbox>();
        QVERIFY(settings->isValid());
        folder = sandbox->filePath("terrains");
        QVERIFY(QDir().mkpath(folder));
        for (int i = 0; i < 10; ++i)
            QVERIFY(WriteFile(Terrain(i), UniformTerrain(10 + i)));
        nextTerrain = 0;

        // A stand-in Terragen that notes the terrain it was started with, and where it lives.
        record = sandbox->filePath("started");
        const QString program = sandbox->filePath("tg/terragen.exe");
        QVERIFY(QDir().mkpath(sandbox->filePath("tg")));
        QVERIFY(WriteFile(
            program, QString("#!/bin/sh\nprintf '%s\\n' \"$2\" >> '%1'\n").arg(record).toUtf8()));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        openTitles = { "Terminal", "Files - Home" };
        looks = 0;
        asks = { [this](const std::function<bool(const QString &)> &callback) {
                    ++looks;
                    for (const QString &title : std::as_const(openTitles)) {
                        if (!callback(title))
                            return;
                    }
                },
            [](const QString &, QString &) {
                qWarning("the folder dialog was not expected");
                return false;
            } };
        boxes.clear();
        answerer = std::make_unique<MessageBoxAnswerer>([this](const MessageBoxRequest &request) {
            boxes.append(request);
            return QMessageBox::Ok;
        });
    }

    void cleanup()
    {
        windows.reset();
        answerer.reset();
    }

    void firstStartStoresTheBoxClear()
    {
        windows = std::make_unique<ProgramWindows>();
        windows->Main().SetTerragenAsks(asks);
        TRegistry registry;
        QVERIFY(registry.OpenKey(OrvanelKey, false));
        QVERIFY(registry.ValueExists("NoShowWarning"));
        QCOMPARE(registry.ReadInteger("NoShowWarning"), 0);
        QVERIFY(!Box()->isChecked());
    }

    void noTerragenWindowNoWarning()
    {
        // Near misses: one blank before the hyphen, and a lower-case first letter.
        openTitles << "Terragen - scene"
                   << "terragen  - scene";
        Start();
        QCOMPARE(OpenWithTerragen(Answer::Cancel).warned, false);
        QCOMPARE(looks, 1);
        QCOMPARE(Started({ Terrain(0) }), QStringList { Terrain(0) });
        QVERIFY(boxes.isEmpty());
    }

    void warningAnswered_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("startsNow");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("warnedLaterInTheRun");
        QTest::addColumn<bool>("warnedAfterRestart");

        QTest::newRow("Cancel") << false << Answer::Cancel << false << 0 << true << true;
        QTest::newRow("OK") << false << Answer::Ok << true << 0 << true << true;
        QTest::newRow("box ticked, OK") << true << Answer::Ok << true << 1 << false << false;
        // The box is held by the dialog for the rest of the run; only OK stores it.
        QTest::newRow("box ticked, Cancel")
            << true << Answer::Cancel << false << 0 << false << true;
    }

    // A window titled "Terragen  - scene" is open and the box is clear, so the warning shows.
    void warningAnswered()
    {
        QFETCH(bool, tick);
        QFETCH(Answer, answer);
        QFETCH(bool, startsNow);
        QFETCH(int, stored);
        QFETCH(bool, warnedLaterInTheRun);
        QFETCH(bool, warnedAfterRestart);
        openTitles << "Terragen  - scene";
        Start();

        const Meeting first = OpenWithTerragen(answer, tick);
        QVERIFY(first.warned);
        QVERIFY(!first.ticked);
        QCOMPARE(StoredNoShow(), stored);

        // Later in the run, and after a start of a new window set; Cancel wherever it shows.
        const Meeting later = OpenWithTerragen(Answer::Cancel);
        QCOMPARE(later.warned, warnedLaterInTheRun);
        Start();
        const Meeting restarted = OpenWithTerragen(Answer::Cancel);
        QCOMPARE(restarted.warned, warnedAfterRestart);
        QCOMPARE(restarted.ticked, false);

        // Every command that was not warned, or was answered with OK, started Terragen.
        QStringList expected;
        if (startsNow)
            expected << Terrain(0);
        if (!later.warned)
            expected << Terrain(1);
        if (!restarted.warned)
            expected << Terrain(2);
        // A last command that surely starts, so that any stray start has had its time.
        openTitles.clear();
        OpenWithTerragen(Answer::Cancel);
        expected << Terrain(3);
        QCOMPARE(Started(expected), expected);
        QCOMPARE(StoredNoShow(), stored);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
    }

    void writeErrorAtOkStillClosesWithOk()
    {
        openTitles << "Terragen  - scene";
        Start();
        auto *grid = BrowserGrid(windows->Main());
        grid->setFocus();
        WhenShown user(windows->Warning(), [&] {
            Box()->setChecked(true);
            const FileSizeLimit fullDisk;
            QTest::mouseClick(windows->Warning().findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        });
        QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);

        QCOMPARE(user.shown, 1);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QString("Orvanel"));
        QCOMPARE(boxes[0].text, QString("Failed to set data for 'NoShowWarning'"));
        QCOMPARE(Started({ Terrain(0) }), QStringList { Terrain(0) });
        QCOMPARE(StoredNoShow(), 0);
    }
};

QTEST_MAIN(TestTerragenWarning)
#include "tst_terragenwarning.moc"
