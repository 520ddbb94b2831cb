/*
 * Runs the browser's main window against small terrain files and checks its settings, listing,
 * thumbnails, grid selection and shortcuts. init gives each test a new settings directory and a
 * new folder root, and replaces the message box and the folder dialog with callbacks. A test
 * typically makes its folder, stores settings if it needs them, calls Open, and uses List to wait
 * until names and thumbnails are complete. Settings must be stored before Open, because the form
 * reads them as it starts. Terrains of one uniform level make a thumbnail recognisable by a single
 * grey value.
 */
#include "browser/MainForm.h"

#include "controls/DrawGrid.h"
#include "controls/ShellTree.h"
#include "controls/StatusPanels.h"
#include "dialogs/FolderDialog.h"
#include "dialogs/MessageBox.h"
#include "platform/Registry.h"
#include "tests/common/TerrainFixtures.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace fixtures;

namespace {

const QString Key = QStringLiteral("Software\\Orvanel");

struct File
{
    QString name;
    QByteArray bytes;
};

// Reads the centre of a 64 by 64 thumbnail. A uniform terrain of level n draws as grey n, so the
// red channel alone tells which file a picture came from.
int ThumbnailLevel(const QImage &thumbnail)
{
    return qRed(thumbnail.pixel(32, 32));
}

} // namespace

class TestMainForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> config;
    // Both directories are replaced in init, and QTemporaryDir deletes its directory when
    // destroyed, so no file or setting passes from one test to the next.
    std::unique_ptr<QTemporaryDir> folders;
    QList<MessageBoxRequest> boxes;

    QString MakeFolder(const QString &name, const QList<File> &files)
    {
        const QString path = folders->filePath(name);
        if (!QDir().mkpath(path))
            qFatal("cannot make %s", qPrintable(path));
        for (const File &file : files) {
            if (!WriteFile(path + '/' + file.name, file.bytes))
                qFatal("cannot write %s", qPrintable(file.name));
        }
        return path;
    }

    // A folder of n terrains named t00.ter, t01.ter, ... at levels 10, 20, 30, ...
    QString NumberedFolder(const QString &name, int n)
    {
        QList<File> files;
        // The two-digit padding keeps name order equal to number order; without it t10 would sort
        // before t2. With 20 files the last level is 10 + 10 * 19 = 200, which still fits a grey
        // value.
        for (int i = 0; i < n; ++i)
            files.append(
                { QString("t%1.ter").arg(i, 2, 10, QChar('0')), UniformTerrain(10 + 10 * i) });
        return MakeFolder(name, files);
    }

    std::unique_ptr<TfrmMain> Open()
    {
        auto form = std::make_unique<TfrmMain>();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qFatal("the browser never showed");
        return form;
    }

    // These helpers find widgets by object name, so the strings must match the names set in the
    // form; findChild returns null for an unknown name.
    static DrawGrid *Grid(TfrmMain &form) { return form.findChild<DrawGrid *>("dgdThumbs"); }
    static ShellTree *Tree(TfrmMain &form) { return form.findChild<ShellTree *>("tvwFolders"); }
    static QAction *Action(TfrmMain &form, const char *name)
    {
        return form.findChild<QAction *>(name);
    }
    static QString Panel(TfrmMain &form, int index)
    {
        return form.findChild<StatusPanels *>("sbrDirectory")->panelText(index);
    }

    // Points the tree at the folder and waits for its listing and every thumbnail.
    static bool List(TfrmMain &form, const QString &folder, int files)
    {
        Tree(form)->setSelectedPath(folder);
        // qWaitFor keeps the event loop running for up to 10 seconds, then returns false. The
        // panel text is compared too, since the counts alone would already be met by an earlier
        // folder with as many files.
        return QTest::qWaitFor(
            [&] {
                return Panel(form, 0) == folder && form.Files().size() == files
                    && form.Thumbnails().count() == files;
            },
            10000);
    }

    static QStringList Names(const TfrmMain &form)
    {
        QStringList names;
        for (const QString &path : form.Files())
            names << QFileInfo(path).fileName();
        return names;
    }

    void WriteSettings(const std::function<void(TRegistry &)> &write)
    {
        TRegistry registry;
        QVERIFY(registry.OpenKey(Key, true));
        write(registry);
    }

private slots:
    void init();
    void cleanup();

    void firstStartWritesDefaults();
    void closeWritesBrowserValues();
    void laterStartRestores();
    void missingValueIsReportedAndRestIsSkipped();

    void listing_data();
    void listing();
    void rawToggleShortcutsRelist();
    void newerListingStopsOlderLoad();
    void fileThatDrawsNothingGetsWhiteThumbnail();
    void cellShowsItsThumbnail();

    void currentCellClampsOnShrink_data();
    void currentCellClampsOnShrink();
    void emptyCellsCannotBeSelected();
    void shortcutsFollowEnabledStates();
    void rightClickSelectsAndOpensMenuOnlyOnFiles();
};

void TestMainForm::init()
{
    config = std::make_unique<QTemporaryDir>();
    folders = std::make_unique<QTemporaryDir>();
    QVERIFY(config->isValid() && folders->isValid());
    // Must be set before a TRegistry or the form is created, so that they use the test's own
    // settings directory instead of the user's.
    qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
    boxes.clear();
    // Stands in for the modal box, which would otherwise wait for a user; it records the request
    // and answers Ok.
    SetMessageBoxAnswerer([this](const MessageBoxRequest &request) {
        boxes.append(request);
        return QMessageBox::Ok;
    });
    // Open With Terragen asks where Terragen is; these tests never say.
    SetFolderChooser([](const QString &, QString &) { return false; });
}

void TestMainForm::cleanup()
{
    SetMessageBoxAnswerer(nullptr);
    SetFolderChooser(nullptr);
}

void TestMainForm::firstStartWritesDefaults()
{
    auto form = Open();
    QCOMPARE(form->size(), QSize(529, 424));
    QVERIFY(Action(*form, "pmiShowRaw")->isChecked());
    QVERIFY(Action(*form, "pmiFlipVert")->isChecked());
    QVERIFY(boxes.isEmpty());

    TRegistry registry;
    QVERIFY(registry.OpenKey(Key, false));
    QCOMPARE(registry.ReadString("LastDir"), QString("/"));
    QCOMPARE(registry.ReadInteger("GlobalWaterLevel"), 0);
    // Booleans are stored as integers, so 1 means on. QVERIFY2 prints the value's name, which a
    // bare check in a loop would not show.
    for (const char *name :
        { "ReliefEffect", "ScaledWater", "RealTimeWater", "ShowRaw", "FlipVert" })
        QVERIFY2(registry.ReadInteger(name) == 1, name);
    // The first start stores no geometry; closeWritesBrowserValues shows it being written on
    // close. missingValueIsReportedAndRestIsSkipped builds on this gap.
    for (const char *name : { "x", "y", "Width", "Height", "TreeWidth", "TgLocation" })
        QVERIFY2(!registry.ValueExists(name), name);
    // The tree goes to the root, and the first listing is of it.
    QTRY_COMPARE(Panel(*form, 0), QString("/"));
}

void TestMainForm::closeWritesBrowserValues()
{
    const QString folder = NumberedFolder("close", 2);
    auto form = Open();
    QVERIFY(List(*form, folder, 2));
    Action(*form, "pmiFlipVert")->setChecked(false);
    form->resize(640, 480);
    // Closing stores the values. The unique_ptr keeps the closed form alive, so its position and
    // tree width can still be read for the comparison below.
    form->close();

    TRegistry registry;
    QVERIFY(registry.OpenKey(Key, false));
    QCOMPARE(registry.ReadString("LastDir"), folder);
    QCOMPARE(registry.ReadBool("ShowRaw"), true);
    QCOMPARE(registry.ReadBool("FlipVert"), false);
    QCOMPARE(registry.ReadInteger("x"), form->x());
    QCOMPARE(registry.ReadInteger("y"), form->y());
    QCOMPARE(registry.ReadInteger("Width"), 640);
    QCOMPARE(registry.ReadInteger("Height"), 480);
    QCOMPARE(registry.ReadInteger("TreeWidth"), Tree(*form)->width());
}

void TestMainForm::laterStartRestores()
{
    const QString folder
        = MakeFolder("later", { { "a.ter", UniformTerrain(50) }, { "b.raw", UniformRaw(60) } });
    // All five geometry values are present, so no box appears;
    // missingValueIsReportedAndRestIsSkipped leaves them out.
    WriteSettings([&](TRegistry &registry) {
        registry.WriteString("LastDir", folder);
        registry.WriteBool("ShowRaw", false);
        registry.WriteBool("FlipVert", false);
        registry.WriteInteger("x", 30);
        registry.WriteInteger("y", 40);
        registry.WriteInteger("Width", 700);
        registry.WriteInteger("Height", 500);
        registry.WriteInteger("TreeWidth", 150);
    });
    auto form = Open();
    QVERIFY(boxes.isEmpty());
    QCOMPARE(form->size(), QSize(700, 500));
    QCOMPARE(Tree(*form)->width(), 150);
    QVERIFY(!Action(*form, "pmiShowRaw")->isChecked());
    QVERIFY(!Action(*form, "pmiFlipVert")->isChecked());
    QTRY_COMPARE(Names(*form), QStringList { "a.ter" });
}

void TestMainForm::missingValueIsReportedAndRestIsSkipped()
{
    // A run that ended without closing its window stored only the first start's values.
    const QString folder
        = MakeFolder("missing", { { "a.ter", UniformTerrain(50) }, { "b.raw", UniformRaw(60) } });
    WriteSettings([&](TRegistry &registry) {
        registry.WriteString("LastDir", folder);
        registry.WriteBool("ShowRaw", true);
        registry.WriteBool("FlipVert", true);
    });
    auto form = Open();
    // x, y, Width, Height and TreeWidth are all missing, yet there is one box: reading stops at x.
    // The size stays at the default and LastDir still takes effect.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString("Failed to get data for 'x'"));
    QCOMPARE(boxes[0].title, QString("Orvanel"));
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(form->size(), QSize(529, 424));
    QTRY_COMPARE(form->Files().size(), 2);

    // The Raw Files items still work.
    Action(*form, "pmiShowRaw")->trigger();
    QVERIFY(!Action(*form, "pmiShowRaw")->isChecked());
    QCOMPARE(Names(*form), QStringList { "a.ter" });
}

void TestMainForm::listing_data()
{
    QTest::addColumn<bool>("showRaw");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("levels");
    // levels follows the order of names. short.raw and notes.txt, which listing also writes,
    // belong to neither row, and c.TER shows that the extension's case does not matter.
    QTest::newRow("with raw files")
        << true << QStringList { "A.raw", "b.ter", "c.TER" } << QList<int> { 20, 10, 30 };
    QTest::newRow("without raw files")
        << false << QStringList { "b.ter", "c.TER" } << QList<int> { 10, 30 };
}

void TestMainForm::listing()
{
    QFETCH(bool, showRaw);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, levels);
    const QString folder = MakeFolder("listing",
        { { "b.ter", UniformTerrain(10) }, { "A.raw", UniformRaw(20) },
            { "c.TER", UniformTerrain(30) }, { "short.raw", QByteArray(66048, 0) },
            { "notes.txt", "x" } });
    WriteSettings([&](TRegistry &registry) { registry.WriteBool("ShowRaw", showRaw); });
    auto form = Open();
    QVERIFY(List(*form, folder, int(names.size())));
    QCOMPARE(Names(*form), names);
    QCOMPARE(Panel(*form, 1), QString("%1 Terrains").arg(names.size()));
    for (int i = 0; i < levels.size(); ++i)
        QCOMPARE(ThumbnailLevel(form->Thumbnails().image(i)), levels[i]);
}

void TestMainForm::rawToggleShortcutsRelist()
{
    const QString folder
        = MakeFolder("toggles", { { "a.ter", UniformTerrain(10) }, { "b.raw", UniformRaw(20) } });
    auto form = Open();
    QVERIFY(List(*form, folder, 2));
    Grid(*form)->setFocus();

    // The relisting is done by the time keyClick returns, so the names are compared without
    // waiting.
    QTest::keyClick(Grid(*form), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(!Action(*form, "pmiShowRaw")->isChecked());
    QCOMPARE(Names(*form), QStringList { "a.ter" });
    QCOMPARE(Panel(*form, 1), QString("1 Terrains"));

    // Flip Vertical is disabled while raw files are hidden, so its shortcut does nothing.
    QTest::keyClick(Grid(*form), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(Action(*form, "pmiFlipVert")->isChecked());

    QTest::keyClick(Grid(*form), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(Names(*form), (QStringList { "a.ter", "b.raw" }));
    QTest::keyClick(Grid(*form), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(!Action(*form, "pmiFlipVert")->isChecked());
    QCOMPARE(form->Thumbnails().count(), 2);
}

void TestMainForm::newerListingStopsOlderLoad()
{
    QList<File> files;
    for (int i = 0; i < 10; ++i) {
        // Terrains get levels 10 to 19 and raw files 100 to 109, so a raw picture left by the
        // older load cannot pass for a terrain's.
        files.append({ QString("t%1.ter").arg(i), UniformTerrain(10 + i) });
        files.append({ QString("r%1.raw").arg(i), UniformRaw(100 + i) });
    }
    const QString folder = MakeFolder("nested", files);
    auto form = Open();
    QVERIFY(List(*form, folder, 20));

    // While the refresh's load runs its message loop, hiding raw files makes a newer listing.
    QTimer::singleShot(0, form.get(), [&] { Action(*form, "pmiShowRaw")->trigger(); });
    // The timer is set before this call because it fires inside it: the nested relisting takes
    // over, and the older load must then stop without adding pictures. Otherwise the count would
    // pass 10 or levels above 19 would appear.
    Action(*form, "pmiRefresh")->trigger();

    QCOMPARE(form->Files().size(), 10);
    QCOMPARE(form->Thumbnails().count(), 10);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(ThumbnailLevel(form->Thumbnails().image(i)), 10 + i);
}

void TestMainForm::fileThatDrawsNothingGetsWhiteThumbnail()
{
    QByteArray noPoints = UniformTerrain(10);
    noPoints.replace(24 + 4, 2, U16(0)); // XPTS 0
    const QString folder
        = MakeFolder("white", { { "a.ter", UniformTerrain(10) }, { "b.ter", noPoints } });
    auto form = Open();
    QVERIFY(List(*form, folder, 2));
    const QImage thumbnail = form->Thumbnails().image(1);
    // Every pixel is read, as the centre alone would miss a partly drawn picture.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            QCOMPARE(qRed(thumbnail.pixel(x, y)), 255);
    }
}

void TestMainForm::cellShowsItsThumbnail()
{
    const QString folder
        = MakeFolder("cells", { { "a.ter", UniformTerrain(40) }, { "b.raw", UniformRaw(90) } });
    auto form = Open();
    QVERIFY(List(*form, folder, 2));
    const QImage shot = Grid(*form)->viewport()->grab().toImage();
    const QRect second = Grid(*form)->cellRect(1, 0);
    // The picture's top-left corner is 16 pixels in and 2 down; sample well inside it.
    QCOMPARE(qRed(shot.pixel(16 + 32, 2 + 32)), 40);
    // Offset (1, 62) lies inside the 64 by 64 picture, near its lower left corner. The next check,
    // at x offset 82, is past the last picture column, 16 + 63 = 79.
    QCOMPARE(qRed(shot.pixel(second.left() + 16 + 1, second.top() + 2 + 62)), 90);
    QVERIFY(qRed(shot.pixel(second.left() + 16 + 64 + 2, second.top() + 2 + 32)) != 90);
}

void TestMainForm::currentCellClampsOnShrink_data()
{
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QPoint>("after");
    // In 5 columns, cell (1, 3) is index 3 * 5 + 1 = 16. Column and row are clamped separately to
    // the new 3 by 1 grid: column 1 stays and row 3 becomes 0, whereas clamping the index would
    // give 2. In the second case column 4 becomes 2.
    QTest::newRow("17th of 20 moves to the 2nd") << QPoint(1, 3) << QPoint(1, 0);
    QTest::newRow("20th of 20 moves to the 3rd") << QPoint(4, 3) << QPoint(2, 0);
}

void TestMainForm::currentCellClampsOnShrink()
{
    QFETCH(QPoint, current);
    QFETCH(QPoint, after);
    const QString twenty = NumberedFolder("twenty", 20);
    const QString three = NumberedFolder("three", 3);
    auto form = Open();
    form->resize(700, 500);
    // Fixes the grid's width, which decides the column count: 546 pixels give 5 columns, so 20
    // files fill 4 rows.
    form->findChild<QSplitter *>("splMain")->setSizes({ 150, 546 });
    QVERIFY(List(*form, twenty, 20));
    DrawGrid *grid = Grid(*form);
    QCOMPARE(grid->colCount(), 5);
    QVERIFY(grid->setCurrentCell(current.x(), current.y()));

    QVERIFY(List(*form, three, 3));
    QCOMPARE(grid->colCount(), 3);
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(QPoint(grid->col(), grid->row()), after);
    QCOMPARE(form->SelectedIndex(), after.x());
}

void TestMainForm::emptyCellsCannotBeSelected()
{
    const QString seven = NumberedFolder("seven", 7);
    auto form = Open();
    form->resize(500, 500);
    form->findChild<QSplitter *>("splMain")->setSizes({ 150, 346 });
    QVERIFY(List(*form, seven, 7));
    DrawGrid *grid = Grid(*form);
    QCOMPARE(grid->colCount(), 3);
    QCOMPARE(grid->rowCount(), 3);
    // Seven files in 3 columns leave only index 6, cell (0, 2), in the last row. Cell (1, 2) would
    // be index 7 and is refused; the click on (2, 2) must leave the current cell alone.
    QVERIFY(!grid->setCurrentCell(1, 2));
    QVERIFY(grid->setCurrentCell(0, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(2, 2).center());
    QCOMPARE(QPoint(grid->col(), grid->row()), QPoint(0, 2));
}

void TestMainForm::shortcutsFollowEnabledStates()
{
    const QString folder
        = MakeFolder("states", { { "a.raw", UniformRaw(10) }, { "b.ter", UniformTerrain(20) } });
    auto form = Open();
    QVERIFY(List(*form, folder, 2));
    DrawGrid *grid = Grid(*form);
    grid->setFocus();
    QSignalSpy information(Action(*form, "pmiInformation"), &QAction::triggered);
    QSignalSpy terragen(Action(*form, "pmiLoadWithTg"), &QAction::triggered);

    // Entry 0, a.raw, is current here, and both actions are disabled for a raw file, so neither
    // shortcut triggers.
    QTest::keyClick(grid, Qt::Key_F1);
    QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(information.count(), 0);
    QCOMPARE(terragen.count(), 0);

    // Moves to b.ter, for which both actions are enabled; nothing else changes between the two
    // rounds.
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(form->SelectedIndex(), 1);
    QTest::keyClick(grid, Qt::Key_F1);
    QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(information.count(), 1);
    QCOMPARE(terragen.count(), 1);
}

void TestMainForm::rightClickSelectsAndOpensMenuOnlyOnFiles()
{
    const QString folder = NumberedFolder("menu", 3);
    auto form = Open();
    QVERIFY(List(*form, folder, 3));
    DrawGrid *grid = Grid(*form);
    auto *menu = form->findChild<QMenu *>("pmuThumbs");
    int menusShown = 0;
    connect(menu, &QMenu::aboutToShow, this, [&] {
        ++menusShown;
        // Closes the menu as soon as the event loop runs again, so that an open menu cannot hold
        // up the click that opened it.
        QTimer::singleShot(0, menu, &QMenu::close);
    });

    // Past the last column, and on a cell without a file: nothing happens.
    QTest::mouseClick(
        grid->viewport(), Qt::RightButton, {}, QPoint(grid->cellRect(2, 0).right() + 20, 10));
    QCOMPARE(menusShown, 0);
    QCOMPARE(form->SelectedIndex(), 0);

    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->cellRect(2, 0).center());
    QCOMPARE(menusShown, 1);
    QCOMPARE(form->SelectedIndex(), 2);
}

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
