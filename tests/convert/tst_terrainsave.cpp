#include "convert/TerrainSave.h"
#include "terrain/TerrainElevationRows.h"
#include "tests/convert/TableRows.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Saving rows as a Terragen terrain: every point within half a height step of its elevation,
// north up, at its spacing or resampled to a Terragen size, and the file written whole or not at
// all.
class TestTerrainSave : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    QString path(const QString &name) const { return m_folder.filePath(name); }

    // Half the written file's height step, with room for its 32-bit scale.
    static double HalfStep(const TerrainHeader &header)
    {
        return double(header.ScalZ) * header.HeightScale / 65536.0 / 2 * (1 + 1e-6);
    }

    // Every point read back from the terrain, against the elevation it was written from.
    static void CompareTerrain(
        const QString &terrain, const TerrainPlan &plan, const TableRows::Elevation &expected)
    {
        auto read = OpenTerrainRows(terrain.toStdString());
        QCOMPARE(read->columns(), plan.columns);
        QCOMPARE(read->rows(), plan.rows);
        QCOMPARE(read->spacingX(), double(float(plan.spacingX)));
        QCOMPARE(read->spacingY(), double(float(plan.spacingY)));
        const double tolerance = HalfStep(plan.header);
        std::vector<double> row(size_t(plan.columns));
        for (int y = 0; y < plan.rows; ++y) {
            QVERIFY(read->readRow(y, row.data()));
            for (int x = 0; x < plan.columns; ++x) {
                const double want = expected(y, x);
                QVERIFY2(std::abs(row[size_t(x)] - want) <= tolerance,
                    qPrintable(QStringLiteral("row %1 column %2: %3 for %4 (half a step %5)")
                                   .arg(y)
                                   .arg(x)
                                   .arg(row[size_t(x)])
                                   .arg(want)
                                   .arg(tolerance)));
            }
        }
    }

    QStringList entries() const
    {
        return QDir(m_folder.path())
            .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase();
    void cleanup();
    void ownSize_data();
    void ownSize();
    void resampled_data();
    void resampled();
    void pointsWithoutData();
    void describes();
    void refuses_data();
    void refuses();
    void neverReplacesUnlessAsked();
    void stoppedOrFailedLeavesNothing();
};

void TestTerrainSave::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestTerrainSave::cleanup()
{
    for (const QString &name : entries())
        QFile::remove(path(name));
}

void TestTerrainSave::ownSize_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("spacingX");
    QTest::addColumn<double>("spacingY");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("a mountain at 30 m") << 33 << 29 << 30.0 << 30.0 << -12.0 << 4634.0;
    QTest::newRow("a strip at 40 m") << 20 << 41 << 40.0 << 40.0 << 100.0 << 350.0;
    QTest::newRow("a lidar lawn") << 64 << 3 << 0.5 << 0.5 << 10.0 << 10.4;
    QTest::newRow("deep sea") << 2 << 2 << 900.0 << 900.0 << -10900.0 << -20.0;
    QTest::newRow("flat") << 5 << 5 << 30.0 << 30.0 << 77.0 << 77.0;
}

void TestTerrainSave::ownSize()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(double, spacingX);
    QFETCH(double, spacingY);
    QFETCH(double, low);
    QFETCH(double, high);
    // Rising to the north-east corner, unevenly, so that a turned or mirrored terrain differs.
    const TableRows::Elevation elevation = [&](int y, int x) {
        const double t
            = (std::pow(double(x) / (columns - 1), 1.3) + double(rows - 1 - y) / (rows - 1)) / 2;
        return low + (high - low) * t;
    };
    TableRows source(columns, rows, spacingX, spacingY, elevation);
    const TerrainSaveResult saved = SaveTerrain(source, path("out.ter"), 0, false);
    QVERIFY2(saved.saved, qPrintable(saved.error));
    QCOMPARE(saved.plan.columns, columns);
    QCOMPARE(saved.plan.rows, rows);
    QCOMPARE(saved.plan.spacingX, spacingX);
    QCOMPARE(saved.plan.spacingY, spacingY);
    CompareTerrain(path("out.ter"), saved.plan, elevation);
    // The finest step: the range over 65535 steps, rounded up to a whole height scale, and one
    // unit more at most for a whole base height.
    const double step = 2 * HalfStep(saved.plan.header);
    QVERIFY(step <= (high - low) / 65535 + 2 * double(saved.plan.header.ScalZ) / 65536 * 1.001);
    // Every chunk in place and the end marker last.
    QFile file(path("out.ter"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.size() % 4, 0);
    QVERIFY(bytes.startsWith("TERRAGENTERRAIN SIZE"));
    QVERIFY(bytes.endsWith("EOF "));
    QCOMPARE(bytes.size(), 80 + 2 * columns * rows + ((columns * rows) % 2 ? 6 : 4));
}

void TestTerrainSave::resampled_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("spacingX");
    QTest::addColumn<double>("spacingY");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("plannedColumns");
    QTest::addColumn<int>("plannedRows");
    QTest::addColumn<double>("spacing");
    QTest::newRow("40 × 25 up to 129")
        << 40 << 25 << 30.0 << 20.0 << 129 << 129 << 54 << 1170.0 / 128;
    QTest::newRow("300 × 280 down to 257")
        << 300 << 280 << 30.0 << 30.0 << 257 << 257 << 240 << 8970.0 / 256;
    QTest::newRow("2 × 2 up to 129") << 2 << 2 << 30.0 << 30.0 << 129 << 129 << 129 << 30.0 / 128;
    // At their own size, points further apart one way are laid at the finer spacing.
    QTest::newRow("40 m × 20 m points") << 20 << 41 << 40.0 << 20.0 << 0 << 39 << 41 << 20.0;
    QTest::newRow("an SRTM tile's 21.5 m × 30.9 m")
        << 181 << 181 << 21.5 << 30.9 << 0 << 181 << 260 << 21.5;
    QTest::newRow("the same at 257")
        << 181 << 181 << 21.5 << 30.9 << 257 << 179 << 257 << 180 * 30.9 / 256;
    // Not past the largest Terragen size, where the finer spacing would take more points.
    QTest::newRow("held within 8193 points")
        << 300 << 3000 << 10.0 << 30.0 << 0 << 273 << 8193 << 89970.0 / 8192;
}

// Resampled onto square points over the same ground, at a size or at the finer of two spacings:
// a tilted plane, which bilinear resampling keeps exactly at every point.
void TestTerrainSave::resampled()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(double, spacingX);
    QFETCH(double, spacingY);
    QFETCH(int, size);
    QFETCH(int, plannedColumns);
    QFETCH(int, plannedRows);
    QFETCH(double, spacing);
    const auto plane = [](double y, double x) { return 500 + 3.5 * x - 2.25 * y; };
    TableRows source(columns, rows, spacingX, spacingY, [&](int y, int x) { return plane(y, x); });
    const TerrainPlan plan = PlanTerrain(source, size);
    QCOMPARE(plan.columns, plannedColumns);
    QCOMPARE(plan.rows, plannedRows);
    QCOMPARE(plan.spacingX, spacing);
    QCOMPARE(plan.spacingY, spacing);
    QCOMPARE(plan.header.ScalX, float(spacing));
    QCOMPARE(plan.header.ScalY, float(spacing));
    QCOMPARE(plan.header.ScalZ, float(spacing));
    if (qint64(plannedColumns) * plannedRows > 1 << 20)
        return;
    const TerrainSaveResult saved = SaveTerrain(source, path("out.ter"), size, false);
    QVERIFY2(saved.saved, qPrintable(saved.error));
    CompareTerrain(path("out.ter"), saved.plan, [&](int y, int x) {
        return plane(double(y) * (rows - 1) / (plannedRows - 1),
            double(x) * (columns - 1) / (plannedColumns - 1));
    });
    // Each source row is read once.
    QCOMPARE(source.rowsRead, rows);
}

void TestTerrainSave::pointsWithoutData()
{
    // A hole in the middle, and a resampled point beside it takes the neighbours that hold data.
    const TableRows::Elevation elevation
        = [](int y, int x) { return (x == 2 && y == 2) ? std::nan("") : 100.0 + x + 10 * y; };
    TableRows source(5, 5, 30, 30, elevation);
    TerrainSaveResult saved = SaveTerrain(source, path("own.ter"), 0, false);
    QVERIFY2(saved.saved, qPrintable(saved.error));
    QCOMPARE(saved.plan.lowest, 100.0);
    CompareTerrain(path("own.ter"), saved.plan,
        [&](int y, int x) { return std::isnan(elevation(y, x)) ? 100.0 : elevation(y, x); });

    // At 129 points, the hole is a single point of the source: the points around it are made of
    // the three others of their cell, and the one right on it takes the lowest elevation.
    saved = SaveTerrain(source, path("resampled.ter"), 129, false);
    QVERIFY2(saved.saved, qPrintable(saved.error));
    auto read = OpenTerrainRows(path("resampled.ter").toStdString());
    std::vector<double> row(129);
    QVERIFY(read->readRow(64, row.data()));
    QVERIFY(std::abs(row[64] - 100.0) <= HalfStep(saved.plan.header));
    QVERIFY(row[63] > 120 && row[65] > 120);
}

void TestTerrainSave::describes()
{
    TableRows square(1201, 1201, 30.87, 30.87, [](int y, int x) { return -12 + (x + y) * 1.93; });
    QCOMPARE(DescribeTerrainPlan(PlanTerrain(square, 0)),
        QStringLiteral("1,201 × 1,201 points, 30.9 m apart, -12 m to 4,620 m"));
    TableRows uneven(181, 181, 21.5, 30.9, [](int, int x) { return x; });
    QCOMPARE(DescribeTerrainPlan(PlanTerrain(uneven, 0)),
        QStringLiteral("181 × 260 points, resampled to square points 21.5 m apart, 0 m to 180 m"));
    QCOMPARE(DescribeTerrainPlan(PlanTerrain(uneven, 257)),
        QStringLiteral("179 × 257 points, resampled to square points 21.7 m apart, 0 m to 180 m"));
    TableRows unknown(10, 10, 0, 0, [](int, int) { return 1.0; });
    QCOMPARE(DescribeTerrainPlan(PlanTerrain(unknown, 0)),
        QStringLiteral("10 × 10 points, 30.0 m apart (assumed), 1 m to 1 m"));
}

void TestTerrainSave::refuses_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a single row") << 30 << 1 << 0 << 30.0
                                  << "It has fewer than two points along a side: a terrain needs "
                                     "at least two each way.";
    QTest::newRow("wider than a terrain") << 70000 << 2 << 0 << 30.0
                                          << "A terrain holds at most 65535 points a side; "
                                             "choose a smaller size.";
    QTest::newRow("a span too tall for its spacing")
        << 3 << 3 << 0 << 0.005
        << "Its elevations span too far for a terrain at this point spacing.";
}

void TestTerrainSave::refuses()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, size);
    QFETCH(double, spacing);
    QFETCH(QString, problem);
    TableRows source(columns, rows, spacing, spacing, [](int y, int x) { return x * 100.0 + y; });
    const TerrainSaveResult saved = SaveTerrain(source, path("out.ter"), size, false);
    QVERIFY(!saved.saved);
    QCOMPARE(saved.error, problem);
    QCOMPARE(entries(), QStringList());
}

void TestTerrainSave::neverReplacesUnlessAsked()
{
    QFile existing(path("taken.ter"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();
    TableRows source(3, 3, 30, 30, [](int y, int x) { return x + y; });

    TerrainSaveResult saved = SaveTerrain(source, path("taken.ter"), 0, false);
    QVERIFY(!saved.saved);
    QCOMPARE(saved.error, path("taken.ter") + QStringLiteral(" already exists."));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("mine"));
    existing.close();
    QCOMPARE(entries(), QStringList { "taken.ter" });

    saved = SaveTerrain(source, path("taken.ter"), 0, true);
    QVERIFY2(saved.saved, qPrintable(saved.error));
    CompareTerrain(path("taken.ter"), saved.plan, [](int y, int x) { return x + y; });
    QCOMPARE(entries(), QStringList { "taken.ter" });
#ifndef Q_OS_WIN
    // Readable by others, as a file the user saves anywhere else.
    QVERIFY(QFile::permissions(path("taken.ter")) & QFileDevice::ReadOther);
#endif
}

void TestTerrainSave::stoppedOrFailedLeavesNothing()
{
    // Told between batches of rows of 1 MiB: here 262 rows of 2000 points.
    TableRows source(2000, 600, 30, 30, [](int y, int x) { return x + y; });
    QList<int> asked;
    int told = 0;
    TerrainSaveResult saved
        = SaveTerrain(source, path("stopped.ter"), 0, false, [&](int written, int rows) {
              told = rows;
              asked << written;
              return written < 200;
          });
    QVERIFY(!saved.saved);
    QVERIFY(saved.stopped);
    QCOMPARE(asked, (QList<int> { 0, 262 }));
    QCOMPARE(told, 600);
    QCOMPARE(source.rowsRead, 262);
    QCOMPARE(saved.error, QStringLiteral("Stopped before the terrain was written whole."));
    QCOMPARE(entries(), QStringList());

    source.failingRow = 30;
    saved = SaveTerrain(source, path("failed.ter"), 0, false);
    QVERIFY(!saved.saved);
    QCOMPARE(saved.error, QStringLiteral("The disk went away."));
    QCOMPARE(entries(), QStringList());

    TableRows other(50, 50, 30, 30, [](int y, int x) { return x * y; });
    saved = SaveTerrain(other, path("no such folder/out.ter"), 0, false);
    QVERIFY(!saved.saved);
    QVERIFY2(saved.error.contains(path("no such folder")), qPrintable(saved.error));
    QCOMPARE(entries(), QStringList());
}

QTEST_GUILESS_MAIN(TestTerrainSave)
#include "tst_terrainsave.moc"
