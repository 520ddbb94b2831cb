#include "dialogs/SaveTerrainCommand.h"
#include "dialogs/SaveTerrainForm.h"
#include "dialogs/WriteAside.h"
#include "terrain/TerrainElevationRows.h"
#include "tests/common/AnswersIndication.h"
#include "tests/common/MessageBoxAnswerer.h"
#include "tests/common/SmallFileSystem.h"
#include "tests/common/TerrainFixtures.h"
#include "tests/common/UnansweredWindows.h"
#include "translations/ProgramLanguage.h"
#ifdef ORVANEL_TEST_GDAL
#include "tests/heightfield/GdalFixtures.h"
#endif

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <optional>

namespace {

// The test's user at the dialog: once it shows, acts on it (types, picks) and then presses one
// of its buttons, noting what it said first.
class AnswersDialog : public QObject
{
public:
    using Act = std::function<QDialogButtonBox::StandardButton(TfrmSaveTerrain &)>;

    AnswersDialog(TfrmSaveTerrain &dialog, Act act)
        : m_dialog(dialog)
        , m_answers(dialog)
        , m_act(std::move(act))
    {
        dialog.installEventFilter(this);
    }
    bool shown = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            shown = true;
            QTimer::singleShot(0, &m_dialog, [this] {
                const auto button = m_act(m_dialog);
                m_dialog.findChild<QDialogButtonBox *>()->button(button)->click();
            });
        }
        return false;
    }

private:
    TfrmSaveTerrain &m_dialog;
    AnswersWindow m_answers;
    Act m_act;
};

// The test's user at a file dialog: once it shows, looks at it, then closes it with Cancel.
class AnswersFileDialog : public QObject
{
public:
    using Look = std::function<void(QFileDialog &)>;

    explicit AnswersFileDialog(Look look)
        : m_look(std::move(look))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *files = qobject_cast<QFileDialog *>(watched);
        if (event->type() != QEvent::Show || !files)
            return false;
        files->setProperty(TestAnswersProperty, files->property(TestAnswersProperty).toInt() + 1);
        QTimer::singleShot(0, files, [this, files] {
            m_look(*files);
            files->reject();
        });
        return false;
    }

private:
    Look m_look;
};

} // namespace

// Save as Terrain: the dialog's choices and its line, the terrain written where the user chose,
// the questions before a file is replaced, and a write that the user stops.
class TestSaveTerrain : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QString path(const QString &name) const { return m_folder.filePath(name); }

    static QString Summary(TfrmSaveTerrain &dialog)
    {
        return dialog.findChild<QLabel *>("lblSummary")->text();
    }
    static void PickSize(TfrmSaveTerrain &dialog, int size)
    {
        auto *sizes = dialog.findChild<QComboBox *>("cbxSize");
        sizes->setCurrentIndex(sizes->findData(size));
    }

private slots:
    void initTestCase();
    void dialogOffersAndDescribes();
    void dialogTakesTypedNames_data();
    void dialogTakesTypedNames();
    void savesAsChosen();
#ifdef ORVANEL_TEST_GDAL
    void offersTheDatasetsName();
#endif
    void asksBeforeReplacing_data();
    void asksBeforeReplacing();
    void keepOfferedWhereTheFormatKeepsIt();
    void fullDiskSaysWhy();
    void refusesTheHeightfieldItself_data();
    void refusesTheHeightfieldItself();
    void unreadableSaysWhy();
    void stoppedWriteIsWaitedFor();
    void browseListsTheFormatsFiles_data();
    void browseListsTheFormatsFiles();
};

void TestSaveTerrain::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(fixtures::WriteFile(path("hills.ter"),
        fixtures::TerrainBytes(
            17, 9, [](int row, int column) { return row * 3000 - column * 700; })));
}

void TestSaveTerrain::dialogOffersAndDescribes()
{
    TfrmSaveTerrain dialog;
    QList<SavedFormat> asked;
    dialog.Prepare(
        path("dem.tif"),
        [&](int size, SavedFormat format) {
            asked << format;
            TerrainPlan plan;
            plan.columns = size ? size : 1201;
            plan.rows = size ? size : 1201;
            plan.spacingX = plan.spacingY = size ? 30.9 * 1200 / (size - 1) : 30.9;
            plan.lowest = -12;
            plan.highest = 4634;
            if (size == 8193)
                plan.problem = QStringLiteral("Too tall.");
            return plan;
        },
        true);
    QCOMPARE(dialog.findChild<QLineEdit *>("edtFileName")->text(),
        QDir::toNativeSeparators(path("dem.ter")));
    QStringList sizes;
    auto *combo = dialog.findChild<QComboBox *>("cbxSize");
    for (int i = 0; i < combo->count(); ++i)
        sizes << combo->itemText(i);
    QCOMPARE(sizes,
        (QStringList { "Its own, 1,201 × 1,201 points", "129 × 129 points", "257 × 257 points",
            "513 × 513 points", "1,025 × 1,025 points", "2,049 × 2,049 points",
            "4,097 × 4,097 points", "8,193 × 8,193 points" }));
    QCOMPARE(
        Summary(dialog), QStringLiteral("1,201 × 1,201 points, 30.9 m apart, -12 m to 4,634 m"));
    auto *save = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save);
    PickSize(dialog, 257);
    QCOMPARE(Summary(dialog), QStringLiteral("257 × 257 points, 144.8 m apart, -12 m to 4,634 m"));
    QVERIFY(save->isEnabled());
    PickSize(dialog, 8193);
    QCOMPARE(Summary(dialog), QStringLiteral("Too tall."));
    QVERIFY(!save->isEnabled());
    QVERIFY(dialog.findChild<QRadioButton *>("rdoFill")->isEnabled());

    // Another format: the name takes its extension, and the line its plan.
    auto *formats = dialog.findChild<QComboBox *>("cbxFormat");
    QCOMPARE(formats->count(), 4);
    PickSize(dialog, 257);
    asked.clear();
    formats->setCurrentIndex(formats->findData(int(SavedFormat::GreyPng)));
    QCOMPARE(dialog.findChild<QLineEdit *>("edtFileName")->text(),
        QDir::toNativeSeparators(path("dem.png")));
    QCOMPARE(asked, QList<SavedFormat> { SavedFormat::GreyPng });
    QCOMPARE(dialog.Choice().target, path("dem.png"));
    formats->setCurrentIndex(formats->findData(int(SavedFormat::Raw16)));
    QCOMPARE(dialog.Choice().target, path("dem.r16"));

    // A terrain has no points without data; its copy beside it has a name of its own.
    dialog.Prepare(
        path("hills.ter"),
        [](int, SavedFormat) {
            return TerrainPlan { {}, 17, 9 };
        },
        false);
    QCOMPARE(dialog.findChild<QLineEdit *>("edtFileName")->text(),
        QDir::toNativeSeparators(path("hills copy.ter")));
    QVERIFY(!dialog.findChild<QRadioButton *>("rdoFill")->isEnabled());
    QVERIFY(!dialog.findChild<QRadioButton *>("rdoLowest")->isEnabled());
    QCOMPARE(dialog.Choice().size, 0);
}

void TestSaveTerrain::dialogTakesTypedNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("target");
    QTest::newRow("a name alone") << "valley"
                                  << "valley.ter";
    QTest::newRow("with its extension") << "Valley.TER"
                                        << "Valley.TER";
    QTest::newRow("in a folder beside") << "out/valley"
                                        << "out/valley.ter";
    QTest::newRow("another format's extension") << "valley.TIF"
                                                << "valley.TIF";
    QTest::newRow("no format's extension") << "valley.bmp"
                                           << "valley.bmp.ter";
}

void TestSaveTerrain::dialogTakesTypedNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, target);
    TfrmSaveTerrain dialog;
    dialog.Prepare(
        path("dem.tif"),
        [](int, SavedFormat) {
            return TerrainPlan { {}, 3, 3 };
        },
        true);
    dialog.findChild<QLineEdit *>("edtFileName")->setText(typed);
    dialog.findChild<QRadioButton *>("rdoLowest")->setChecked(true);
    PickSize(dialog, 513);
    const TerrainSaveChoice choice = dialog.Choice();
    QCOMPARE(choice.target, path(target));
    QCOMPARE(choice.size, 513);
    QVERIFY(choice.noData == NoDataPoints::Lowest);
}

void TestSaveTerrain::savesAsChosen()
{
    TfrmSaveTerrain dialog;
    QString summary;
    {
        AnswersDialog user(dialog, [&](TfrmSaveTerrain &shown) {
            PickSize(shown, 129);
            summary = Summary(shown);
            return QDialogButtonBox::Save;
        });
        QCOMPARE(SaveAsTerrain(nullptr, dialog, path("hills.ter")), path("hills copy.ter"));
    }
    QCOMPARE(summary, QStringLiteral("129 × 65 points, 3.75 m apart, -3,163 m to 4,893 m"));
    {
        // Closed before the file is removed, as Windows needs.
        const auto written = OpenTerrainRows(path("hills copy.ter").toStdString());
        QCOMPARE(written->columns(), 129);
        QCOMPARE(written->rows(), 65);
    }

    // Cancelled, nothing is written.
    QVERIFY(QFile::remove(path("hills copy.ter")));
    AnswersDialog cancels(dialog, [](TfrmSaveTerrain &) { return QDialogButtonBox::Cancel; });
    QCOMPARE(SaveAsTerrain(nullptr, dialog, path("hills.ter")), QString());
    QVERIFY(!QFile::exists(path("hills copy.ter")));
}

void TestSaveTerrain::asksBeforeReplacing_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("No keeps it") << QMessageBox::No;
    QTest::newRow("Yes replaces it") << QMessageBox::Yes;
}

void TestSaveTerrain::asksBeforeReplacing()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QVERIFY(fixtures::WriteFile(path("taken.ter"), "mine"));
    TfrmSaveTerrain dialog;
    AnswersDialog user(dialog, [&](TfrmSaveTerrain &shown) {
        shown.findChild<QLineEdit *>("edtFileName")->setText("taken");
        return QDialogButtonBox::Save;
    });
    QList<MessageBoxRequest> asked;
    MessageBoxAnswerer boxes([&](const MessageBoxRequest &request) {
        asked << request;
        return answer;
    });
    const QString saved = SaveAsTerrain(nullptr, dialog, path("hills.ter"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, QMessageBox::Warning);
    QCOMPARE(asked[0].title, QStringLiteral("Save as Terrain"));
    QCOMPARE(asked[0].text,
        QDir::toNativeSeparators(path("taken.ter"))
            + " already exists.\rDo you want to replace it?");
    QCOMPARE(asked[0].defaultButton, QMessageBox::No);
    if (answer == QMessageBox::No) {
        QCOMPARE(saved, QString());
        QCOMPARE(fixtures::ReadAll(path("taken.ter")), QByteArray("mine"));
    } else {
        QCOMPARE(saved, path("taken.ter"));
        QCOMPARE(OpenTerrainRows(path("taken.ter").toStdString())->columns(), 17);
    }
}

// Keeping points without data is offered for the formats that keep them, and taken for them
// until the user chooses; filling them in for the others. The name's extension speaks for the
// format where it names one.
void TestSaveTerrain::keepOfferedWhereTheFormatKeepsIt()
{
    TfrmSaveTerrain dialog;
    const auto plan = [](int, SavedFormat) { return TerrainPlan { {}, 3, 3 }; };
    dialog.Prepare(path("dem.tif"), plan, true);
    auto *formats = dialog.findChild<QComboBox *>("cbxFormat");
    auto *name = dialog.findChild<QLineEdit *>("edtFileName");
    auto *keep = dialog.findChild<QRadioButton *>("rdoKeep");
    auto *fill = dialog.findChild<QRadioButton *>("rdoFill");
    auto *lowest = dialog.findChild<QRadioButton *>("rdoLowest");
    const auto pick
        = [&](SavedFormat format) { formats->setCurrentIndex(formats->findData(int(format))); };
    QVERIFY(!keep->isEnabled());
    QVERIFY(fill->isChecked());
    QVERIFY(dialog.Choice().noData == NoDataPoints::FillFromNearest);
    for (const SavedFormat format : { SavedFormat::GreyPng, SavedFormat::FloatGeoTiff }) {
        pick(format);
        QVERIFY(keep->isEnabled());
        QVERIFY(keep->isChecked());
        QVERIFY(dialog.Choice().noData == NoDataPoints::Keep);
    }
    pick(SavedFormat::Raw16);
    QVERIFY(!keep->isEnabled());
    QVERIFY(fill->isChecked());

    // A typed terrain's name, whatever the list says.
    pick(SavedFormat::FloatGeoTiff);
    name->setText("valley.ter");
    QVERIFY(!keep->isEnabled());
    QVERIFY(dialog.Choice().noData == NoDataPoints::FillFromNearest);
    QCOMPARE(dialog.Choice().target, path("valley.ter"));

    // The user's choice stays wherever it is offered; a kept one gives way where it cannot be.
    name->setText("valley");
    QVERIFY(keep->isChecked());
    lowest->click();
    pick(SavedFormat::GreyPng);
    QVERIFY(lowest->isChecked());
    pick(SavedFormat::Terrain);
    QVERIFY(dialog.Choice().noData == NoDataPoints::Lowest);
    pick(SavedFormat::FloatGeoTiff);
    keep->click();
    pick(SavedFormat::Terrain);
    QVERIFY(fill->isChecked());

    // A heightfield that cannot lack data is offered no choice, and a new one starts afresh.
    dialog.Prepare(path("hills.ter"), plan, false);
    pick(SavedFormat::GreyPng);
    QVERIFY(!keep->isEnabled());
    QVERIFY(!fill->isEnabled());
    dialog.Prepare(path("dem.tif"), plan, true);
    pick(SavedFormat::GreyPng);
    QVERIFY(keep->isChecked());
}

// Replacing a terrain on a full disk: the error says the system's reason, and the old terrain
// is as it was.
void TestSaveTerrain::fullDiskSaysWhy()
{
    const SmallFileSystem disk(400);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.whyNot()));
    QVERIFY(fixtures::WriteFile(path("large.ter"),
        fixtures::TerrainBytes(
            513, 513, [](int row, int column) { return (row * 7919 + column * 104729) % 9000; })));
    const QString target = disk.filePath("taken.ter");
    QVERIFY(fixtures::WriteFile(target, "mine"));
    QVERIFY(disk.fillLeaving(8 * 1024));
    TfrmSaveTerrain dialog;
    AnswersDialog user(dialog, [&](TfrmSaveTerrain &shown) {
        shown.findChild<QLineEdit *>("edtFileName")->setText(QDir::toNativeSeparators(target));
        return QDialogButtonBox::Save;
    });
    QList<MessageBoxRequest> asked;
    MessageBoxAnswerer boxes([&](const MessageBoxRequest &request) {
        asked << request;
        return request.buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
    });
    QCOMPARE(SaveAsTerrain(nullptr, dialog, path("large.ter")), QString());
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[1].icon, QMessageBox::Critical);
    QCOMPARE(asked[1].text,
        "The terrain could not be saved: " + target
            + " could not be written: No space left on device");
    QCOMPARE(fixtures::ReadAll(target), QByteArray("mine"));
    QCOMPARE(QDir(disk.filePath(QString()))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({ "filler", "taken.ter" }));
}

void TestSaveTerrain::refusesTheHeightfieldItself_data()
{
    QTest::addColumn<QDialogButtonBox::StandardButton>("then");
    QTest::addColumn<QString>("saved");
    QTest::newRow("then another name") << QDialogButtonBox::Save << "hills 2.ter";
    QTest::newRow("then Cancel") << QDialogButtonBox::Cancel << QString();
}

// The name of the heightfield itself is refused with a box over the dialog, which stays open for
// another name, the name's own part selected to be typed over.
void TestSaveTerrain::refusesTheHeightfieldItself()
{
    QFETCH(QDialogButtonBox::StandardButton, then);
    QFETCH(QString, saved);
    TfrmSaveTerrain dialog;
    bool openAfterTheBox = false;
    QString selectedAfterTheBox;
    bool nameHasTheFocus = false;
    AnswersDialog user(dialog, [&](TfrmSaveTerrain &shown) {
        auto *name = shown.findChild<QLineEdit *>("edtFileName");
        name->setText(QDir::toNativeSeparators(path("hills.ter")));
        shown.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->click();
        openAfterTheBox = shown.isVisible();
        selectedAfterTheBox = name->selectedText();
        nameHasTheFocus = shown.focusWidget() == name;
        name->setText("hills 2");
        return then;
    });
    QList<MessageBoxRequest> asked;
    QList<QWidget *> over;
    MessageBoxAnswerer boxes([&](const MessageBoxRequest &request) {
        asked << request;
        over << QApplication::activeModalWidget()->parentWidget();
        return QMessageBox::Ok;
    });
    const QByteArray before = fixtures::ReadAll(path("hills.ter"));
    const QString written = SaveAsTerrain(nullptr, dialog, path("hills.ter"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, QMessageBox::Critical);
    QCOMPARE(asked[0].title, QStringLiteral("Save as Terrain"));
    QCOMPARE(asked[0].text,
        QDir::toNativeSeparators(path("hills.ter"))
            + " is the heightfield itself: save the terrain under another name.");
    QCOMPARE(over, QList<QWidget *> { &dialog });
    QVERIFY(openAfterTheBox);
    QCOMPARE(selectedAfterTheBox, QStringLiteral("hills"));
    QVERIFY(nameHasTheFocus);
    QCOMPARE(fixtures::ReadAll(path("hills.ter")), before);
    QCOMPARE(written, saved.isEmpty() ? QString() : path(saved));
    if (!saved.isEmpty()) {
        QCOMPARE(OpenTerrainRows(path(saved).toStdString())->columns(), 17);
        QVERIFY(QFile::remove(path(saved)));
    }
}

void TestSaveTerrain::unreadableSaysWhy()
{
    // A terrain with a single row: the dialog shows, but offers no Save.
    QVERIFY(fixtures::WriteFile(
        path("strip.ter"), fixtures::TerrainBytes(17, 1, [](int, int column) { return column; })));
    TfrmSaveTerrain dialog;
    bool saveOffered = true;
    AnswersDialog user(dialog, [&](TfrmSaveTerrain &shown) {
        saveOffered
            = shown.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->isEnabled();
        return QDialogButtonBox::Cancel;
    });
    QCOMPARE(SaveAsTerrain(nullptr, dialog, path("strip.ter")), QString());
    QVERIFY(user.shown);
    QVERIFY(!saveOffered);
    QCOMPARE(Summary(dialog),
        QStringLiteral(
            "It has fewer than two points along a side: a terrain needs at least two each way."));
}

void TestSaveTerrain::stoppedWriteIsWaitedFor()
{
    // Work that goes on until its progress says stop; Cancel on the bar stops it, and WriteAside
    // returns only once the work has ended.
    std::atomic<bool> ended = false;
    bool barShown = false;
    AnswersIndication answers;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        auto *bar = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!bar || !bar->isVisible())
            return;
        cancel.stop();
        barShown = bar->labelText() == QStringLiteral("Writing big.ter") && bar->maximum() > 0;
        bar->findChild<QPushButton *>()->click();
    });
    cancel.start(20);
    const bool done = WriteAside(
        [&](const WorkProgress &progress) {
            qint64 step = 0;
            // Bounded, so that a fault fails the test rather than hangs it.
            while (progress(step % 100, 100) && step < 20000) {
                QThread::msleep(1);
                ++step;
            }
            ended = true;
            return false;
        },
        QStringLiteral("Writing big.ter"), nullptr);
    QVERIFY(!done);
    QVERIFY(barShown);
    QVERIFY(ended);
}

void TestSaveTerrain::browseListsTheFormatsFiles_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<SavedFormat>("format");
    QTest::addColumn<QString>("listed");
    const QList<std::pair<SavedFormat, const char *>> formats { { SavedFormat::Terrain, "a.ter" },
        { SavedFormat::GreyPng, "b.png" }, { SavedFormat::FloatGeoTiff, "c.tif" },
        { SavedFormat::Raw16, "d.r16" } };
    for (const char *language : { "en", "de" }) {
        for (const auto &[format, listed] : formats)
            QTest::addRow("%s %s", language, listed) << language << format << listed;
    }
}

// Browse... lists the folder's files of the format chosen, and only those.
void TestSaveTerrain::browseListsTheFormatsFiles()
{
    QFETCH(QString, language);
    QFETCH(SavedFormat, format);
    QFETCH(QString, listed);
    const ProgramLanguage chosen(QStringList { language });
    QVERIFY(language == u"en" || chosen.language().startsWith(language));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char *name : { "a.ter", "b.png", "c.tif", "d.r16", "e.txt" })
        QVERIFY(fixtures::WriteFile(folder.filePath(name), "x"));
    TfrmSaveTerrain dialog;
    dialog.Prepare(
        folder.filePath("dem.tif"),
        [](int, SavedFormat) {
            return TerrainPlan { {}, 17, 9 };
        },
        false);
    auto *formats = dialog.findChild<QComboBox *>("cbxFormat");
    formats->setCurrentIndex(formats->findData(int(format)));

    // The file dialog's own list, once it has read the folder: the names it offers to pick.
    QStringList shown;
    QString filter;
    AnswersFileDialog user([&](QFileDialog &files) {
        filter = files.selectedNameFilter();
        const auto *view = files.findChild<QListView *>("listView");
        const auto offered = [&] {
            QStringList names;
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row) {
                const QModelIndex name = view->model()->index(row, 0, root);
                if (name.flags().testFlag(Qt::ItemIsEnabled))
                    names << name.data().toString();
            }
            return names;
        };
        // The folder is read aside: wait until it is, or long enough to know that it is not so.
        if (!QTest::qWaitFor([&] { return offered() == QStringList { listed }; }))
            qWarning("the file dialog offers %s", qPrintable(offered().join(u' ')));
        shown = offered();
    });
    dialog.findChild<QPushButton *>("btnBrowse")->click();
    QCOMPARE(shown, QStringList { listed });
    QVERIFY2(filter.startsWith(formats->currentText().section(u'(', 0, 0)), qPrintable(filter));
}

#ifdef ORVANEL_TEST_GDAL
// A zipped SRTM tile is offered the name of the tile inside it: N45E006.ter, not N45E006.hgt.ter.
void TestSaveTerrain::offersTheDatasetsName()
{
    gdalfixtures::SetUp();
    gdalfixtures::Raster tile;
    tile.width = tile.height = 1201;
    tile.pixelSize = 1.0 / 1200;
    tile.originX = 6 - 0.5 / 1200;
    tile.originY = 46 + 0.5 / 1200;
    tile.reference = "EPSG:4326";
    const QString zip = path("N45E006.hgt.zip");
    QVERIFY(gdalfixtures::Write("/vsizip/" + zip + "/N45E006.hgt", "SRTMHGT", tile));
    TfrmSaveTerrain dialog;
    QString offered;
    AnswersDialog user(dialog, [&](TfrmSaveTerrain &shown) {
        offered = shown.findChild<QLineEdit *>("edtFileName")->text();
        return QDialogButtonBox::Cancel;
    });
    QCOMPARE(SaveAsTerrain(nullptr, dialog, zip), QString());
    QCOMPARE(offered, QDir::toNativeSeparators(path("N45E006.ter")));
}
#endif

QTEST_MAIN(TestSaveTerrain)
#include "tst_saveterrain.moc"
