// Random sequences of folder changes, refreshes, Raw Files toggles, deletes and renames, some of
// them run inside a thumbnail load. After each sequence the browser must show exactly one
// thumbnail per entry, each the picture of its own file, and no file may have been lost but
// those whose delete was confirmed. The same seeds run every time, so that a failure can be
// repeated; ORVANEL_RANDOM_SEED=<seed> runs that seed alone, ORVANEL_RANDOM_SEED=new a new one.

#include "tests/common/BrowserDriver.h"
#include "tests/common/MessageBoxAnswerer.h"
#include "tests/common/SettingsSandbox.h"
#include "tests/common/TerrainFixtures.h"
#include "tests/common/ThumbnailLevel.h"

#include "browser/FolderScan.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

using namespace fixtures;

namespace {

// Each seed's sequences run one after another in one browser, as a user keeps it open.
constexpr uint Seeds[] = { 1, 2, 3, 4 };
constexpr int SequencesPerSeed = 50;
constexpr int MaxSteps = 8;

// The grey level that the entry on disk stands for, read without the code under test: every
// fixture is one level throughout, a terrain's grid starting at offset 80, a raw file's at 0.
// What cannot be read (a folder named like a terrain) is grey as a terrain, black as a raw file.
int LevelOnDisk(const QString &path)
{
    const bool terrain = path.endsWith(".ter", Qt::CaseInsensitive);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return terrain ? 128 : 0;
    const QByteArray bytes = file.read(82);
    if (terrain)
        return bytes.size() == 82 ? (uchar(bytes[81]) ^ 0x80) : -1;
    return bytes.isEmpty() ? -1 : uchar(bytes[0]);
}

} // namespace

class TestBrowserRandom : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsSandbox> config;
    std::unique_ptr<MessageBoxAnswerer> answerer;
    QRandomGenerator random;
    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<Browser> browser;
    QStringList folders;
    QStringList log; // what the sequence did, shown when it fails
    int initialFiles = 0;
    int deleted = 0; // confirmed deletes that removed their file
    int unnamed = 0;
    // The delete under way: its path, whether the file was there when it was confirmed, and
    // whether it was confirmed.
    QString deleting;
    bool deletingExisted = false;
    bool deleteConfirmed = false;
    QStringList unexpectedBoxes;
    // One rename dialog at a time: the user cannot start a second while the first is open.
    bool renaming = false;
    // Files renamed from another folder into the one on show: the list need not show them until
    // it is made again, since the rename updates only entries it holds.
    QSet<QString> arrivals;

    int Pick(int bound) { return bound > 0 ? int(random.bounded(bound)) : 0; }

    // Three folders of terrains and raw files, each file of a level no other file has; a fourth
    // folder empty.
    void MakeFixture()
    {
        root = std::make_unique<QTemporaryDir>();
        folders = { root->filePath("one"), root->filePath("two"), root->filePath("three"),
            root->filePath("empty") };
        const QStringList extensions { ".ter", ".raw", ".TER", ".Raw" };
        int level = 1;
        initialFiles = 0;
        for (int f = 0; f < 3; ++f) {
            QDir().mkpath(folders[f]);
            const int count = 2 + Pick(7);
            for (int i = 0; i < count; ++i, ++level, ++initialFiles) {
                if (level == 128)
                    ++level; // the level of a terrain that cannot be read
                const QString extension = extensions[Pick(4)];
                const QString name = QString("%1%2").arg(QChar('a' + Pick(26))).arg(level);
                const bool raw = !extension.endsWith("er", Qt::CaseInsensitive);
                WriteFile(folders[f] + '/' + name + extension,
                    raw ? UniformRaw(level) : UniformTerrain(level, 3 + Pick(20)));
            }
        }
        QDir().mkpath(folders[3]);
        // A sub-folder named like a terrain is listed too.
        QDir().mkpath(folders[0] + "/old.ter");
    }

    bool ShowRaw() { return browser->main.findChild<QAction *>("pmiShowRaw")->isChecked(); }

    // The listing is that of the folder selected now, and complete.
    bool Settled()
    {
        // A folder change still waiting for its delay is to come.
        if (browser->tree()->isLoading()
            || browser->tree()->findChild<QTimer *>("changeTimer")->isActive())
            return false;
        QStringList scanned = ScanTerrainFolder(browser->tree()->selectedPath(), ShowRaw());
        scanned.removeIf([this](const QString &path) {
            return arrivals.contains(path) && !browser->main.Files().contains(path);
        });
        return browser->main.Files() == scanned
            && browser->main.Thumbnails().count() == browser->main.Files().size();
    }

    void ChangeFolder(bool nested)
    {
        const QString folder = folders[Pick(int(folders.size()))];
        log << "folder " + QFileInfo(folder).fileName();
        browser->tree()->setSelectedPath(folder);
        // Steps waiting to run inside a load may change the folder again meanwhile.
        if (!nested)
            static_cast<void>(QTest::qWaitFor([&] { return Settled(); }));
    }

    void Delete()
    {
        const int index = Pick(int(browser->main.Files().size()) + 1);
        browser->select(index);
        deleting = browser->main.Files().value(browser->main.SelectedIndex());
        deleteConfirmed = false;
        log << QString("delete %1 (%2)").arg(index).arg(QFileInfo(deleting).fileName());
        browser->trigger("pmiDelete");
        if (deleteConfirmed && deletingExisted) {
            if (QFileInfo::exists(deleting))
                unexpectedBoxes << "a confirmed delete left " + deleting;
            ++deleted;
        }
        deleting.clear();
    }

    // The name to type: one taken already, one not, or one with a character that is refused.
    QString NameToType()
    {
        const QStringList taken = QDir(browser->tree()->selectedPath()).entryList(QDir::Files);
        switch (Pick(4)) {
        case 0:
            if (!taken.isEmpty())
                return taken[Pick(int(taken.size()))].chopped(4);
            [[fallthrough]];
        case 1:
            return QStringLiteral("bad*%1").arg(++unnamed);
        default:
            return QStringLiteral("n%1").arg(++unnamed);
        }
    }

    void Rename()
    {
        const int index = Pick(int(browser->main.Files().size()) + 1);
        browser->select(index);
        log << QString("rename %1 (%2)")
                   .arg(index)
                   .arg(QFileInfo(browser->main.Files().value(browser->main.SelectedIndex()))
                            .fileName());
        const QString path = browser->main.Files().value(browser->main.SelectedIndex());
        QString target;
        renaming = true;
        RenameDriver driver(browser->rename, [&](TfrmRename &) {
            // After a refusal the user tries again or gives up.
            if (Pick(3) == 0)
                return QString();
            const QString typed = NameToType();
            log << "  typed " + typed;
            target = browser->tree()->selectedPath() + '/' + typed + path.right(4);
            return typed;
        });
        browser->trigger("pmiRename");
        renaming = false;
        if (!path.isEmpty() && !QFileInfo::exists(path) && QFileInfo::exists(target)
            && QFileInfo(target).path() != QFileInfo(path).path())
            arrivals.insert(target);
    }

    void Trigger(const char *action)
    {
        log << action;
        browser->trigger(action);
    }

    void Step(bool nested)
    {
        switch (Pick(nested ? 7 : 8)) {
        case 0:
            return ChangeFolder(nested);
        case 1:
            return Trigger("pmiRefresh");
        case 2:
            return Trigger("pmiShowRaw");
        case 3:
            return Trigger("pmiFlipVert");
        case 4:
        case 5:
            return Delete();
        case 6:
            return renaming ? Trigger("pmiRefresh") : Rename();
        case 7: {
            // Steps that run inside the load of the listing triggered next.
            const int steps = 1 + Pick(3);
            log << QString("%1 steps inside the next load:").arg(steps);
            QTimer::singleShot(0, &browser->main, [this, steps] {
                for (int i = 0; i < steps; ++i)
                    Step(true);
                log << "end of the steps inside the load";
            });
            const char *listings[] = { "pmiRefresh", "pmiShowRaw", "pmiFlipVert" };
            return Trigger(listings[Pick(3)]);
        }
        }
    }

    // The invariants; a message naming the first broken one, or empty.
    QString Broken()
    {
        const QStringList &files = browser->main.Files();
        if (browser->main.Thumbnails().count() != files.size())
            return QString("%1 thumbnails for %2 entries")
                .arg(browser->main.Thumbnails().count())
                .arg(files.size());
        for (int i = 0; i < files.size(); ++i) {
            const int shown = ThumbnailLevel(browser->main.Thumbnails().image(i));
            if (shown != LevelOnDisk(files[i]))
                return QString("entry %1 (%2) shows level %3, its file is level %4")
                    .arg(i)
                    .arg(files[i])
                    .arg(shown)
                    .arg(LevelOnDisk(files[i]));
        }
        if (!Settled())
            return "the list is not the folder's: " + files.join(", ");
        // No file lost or duplicated: every level once, all but the deleted ones.
        QSet<int> levels;
        QDirIterator all(root->path(), QDir::Files, QDirIterator::Subdirectories);
        while (all.hasNext()) {
            const int level = LevelOnDisk(all.next());
            if (levels.contains(level))
                return QString("level %1 is on disk twice").arg(level);
            levels.insert(level);
        }
        if (levels.size() != initialFiles - deleted)
            return QString("%1 files on disk; %2 were made and %3 deleted")
                .arg(levels.size())
                .arg(initialFiles)
                .arg(deleted);
        if (!unexpectedBoxes.isEmpty())
            return unexpectedBoxes.join("; ");
        return {};
    }

private slots:
    void initTestCase()
    {
        answerer = std::make_unique<MessageBoxAnswerer>([this](const MessageBoxRequest &request) {
            if (request.title == "Confirm File Delete") {
                deletingExisted = QFileInfo(deleting).isFile();
                deleteConfirmed = Pick(4) != 0;
                log << (deleteConfirmed ? "  yes" : "  no");
                return deleteConfirmed ? QMessageBox::Yes : QMessageBox::No;
            }
            if (request.title == "Unable to Delete File") {
                if (deletingExisted)
                    unexpectedBoxes << "the delete of an existing file failed: " + deleting;
                deleteConfirmed = false;
            } else if (request.title != "Error Renaming File") {
                unexpectedBoxes << request.title + ": " + request.text;
            }
            return QMessageBox::Ok;
        });
    }

    void cleanupTestCase()
    {
        browser.reset();
        answerer.reset();
    }

    void sequences_data()
    {
        QTest::addColumn<uint>("seed");
        const QString asked = qEnvironmentVariable("ORVANEL_RANDOM_SEED");
        bool given = false;
        const uint seed = asked.toUInt(&given);
        if (given) {
            QTest::addRow("seed %u", seed) << seed;
        } else if (asked == "new") {
            const uint fresh = QRandomGenerator::global()->generate();
            QTest::addRow("seed %u", fresh) << fresh;
        } else {
            QVERIFY2(asked.isEmpty(), "ORVANEL_RANDOM_SEED is a seed, \"new\" or unset");
            for (const uint fixed : Seeds)
                QTest::addRow("seed %u", fixed) << fixed;
        }
    }

    // One browser for all of a seed's sequences: each sequence moves it to a fresh fixture, with
    // whatever Raw Files options the last one left.
    void sequences()
    {
        QFETCH(uint, seed);
        random.seed(seed);
        // Settings of their own, so that a seed run alone starts as it does among the others.
        config.reset();
        config = std::make_unique<SettingsSandbox>();
        QVERIFY(config->isValid());
        browser = OpenBrowser();
        // Folder changes still reach the browser through the tree's timer, only sooner.
        browser->tree()->findChild<QTimer *>("changeTimer")->setInterval(1);
        for (int sequence = 0; sequence < SequencesPerSeed; ++sequence) {
            MakeFixture();
            deleted = 0;
            unexpectedBoxes.clear();
            arrivals.clear();
            log = QStringList { QString("seed %1 (ORVANEL_RANDOM_SEED=%1 repeats it), sequence %2")
                                    .arg(seed)
                                    .arg(sequence) };
            ChangeFolder(false);

            const int steps = 1 + Pick(MaxSteps);
            for (int step = 0; step < steps; ++step)
                Step(false);
            // Let a folder change still waiting for its delay happen, then the load it starts.
            static_cast<void>(QTest::qWaitFor([&] { return Settled(); }, 10000));

            const QString broken = Broken();
            QVERIFY2(broken.isEmpty(), qPrintable(broken + "\n" + log.join("\n")));
        }
        browser.reset();
    }
};

QTEST_MAIN(TestBrowserRandom)
#include "tst_browserrandom.moc"
