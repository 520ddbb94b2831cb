// Explorer's thumbnails of terrains: orvanel-thumbnails.dll created through COM as Explorer creates
// it, from the class registered for .ter, given the file as a stream, asked for a picture.
#include "terrain/TerrainData.h"
#include "tests/thumbnailer/ThumbnailCases.h"
#include "thumbnailer/ThumbnailClass_win.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

#include <propsys.h>
#include <shlwapi.h>
#include <thumbcache.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

using namespace thumbnailcases;

namespace {

// Set by the installer's test: the class is the one the installer registered, and the test
// neither registers nor removes it.
bool RegisteredByInstaller()
{
    // Only the variable's presence counts: set to 0 or to nothing, it still means that the
    // installer registered the class.
    return qEnvironmentVariableIsSet("ORVANEL_THUMBNAILS_INSTALLED");
}

// Owns one reference to a COM object and releases it at the end of its scope, so the early returns
// and failed checks in these tests leave no object alive. That matters to
// unloadsOnlyWhenNothingIsAlive(), which expects the DLL to hold none.
template <typename Interface> struct ComPointer
{
    Interface *pointer = nullptr;
    ComPointer() = default;
    // A copy would release the same reference a second time.
    ComPointer(const ComPointer &) = delete;
    ~ComPointer()
    {
        if (pointer)
            pointer->Release();
    }
    Interface *operator->() const { return pointer; }
    // For the output argument of calls that create or query an object. It must be used on an empty
    // pointer only, as what it held before would be overwritten without a release.
    void **out() { return reinterpret_cast<void **>(&pointer); }
};

// A stream of a terrain file as large as Terragen writes them, made up as it is read: a header for
// side × side points whose first half of rows has grey level 30, the rest 200. Each
// read delivers at most 4000 bytes, as a stream from a network may; the bytes delivered are
// counted.
class MadeUpTerrainStream final : public IStream
{
public:
    explicit MadeUpTerrainStream(int side)
        : m_side(side)
        , m_header(TerrainBytes(
              side, side, [](int, int) { return 0; }, 0))
    {
    }

    // The header and two bytes per point: a side of 9 adds 162 bytes to the header. The
    // multiplication is done in 64 bits so that a large side cannot overflow.
    std::int64_t size() const { return m_header.size() + 2 * std::int64_t(m_side) * m_side; }
    std::int64_t delivered() const { return m_delivered; }

    STDMETHODIMP QueryInterface(REFIID iid, void **object) override
    {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(ISequentialStream)
            || iid == __uuidof(IStream)) {
            *object = static_cast<IStream *>(this);
            // Each successful query hands out a reference that the caller must release;
            // references() would otherwise not return to 1.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The test owns the stream; references only need to balance.
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    // Reaching 0 deletes nothing, since the streams are local variables of the tests. The count
    // starts at 1 for the test itself, so 1 afterwards means that everything taken was given back.
    STDMETHODIMP_(ULONG) Release() override { return --m_references; }
    ULONG references() const { return m_references; }

    STDMETHODIMP Read(void *buffer, ULONG wanted, ULONG *got) override
    {
        // The least of what is left, what was asked for and 4000. At a position beyond the end the
        // remainder is negative, and the lower bound makes it 0.
        const std::int64_t count
            = std::clamp<std::int64_t>(size() - m_position, 0, std::min<ULONG>(wanted, 4000));
        auto *bytes = static_cast<char *>(buffer);
        // The position moves along with each byte, so one read may begin in the header and end
        // among the points.
        for (std::int64_t i = 0; i < count; ++i, ++m_position) {
            if (m_position < m_header.size()) {
                bytes[i] = m_header[int(m_position)];
            } else {
                // The high byte of a point gives its level: (e + 32768) / 256.
                const std::int64_t point = (m_position - m_header.size()) / 2;
                // point / m_side is the row. With a side of 16385, rows 0 to 8191 get level 30 and
                // the rest, from 8192 on, 200.
                const int level = point / m_side < m_side / 2 ? 30 : 200;
                // Points are little-endian 16-bit numbers, so the odd byte after the header is the
                // high one.
                const bool high = (m_position - m_header.size()) % 2 == 1;
                // Flipping the top bit undoes the + 32768. Level 30 is 0x1E and gives the high
                // byte 0x9E; 0x9E00 is -25088, and (-25088 + 32768) / 256 is 30 again. The low
                // byte stays 0.
                bytes[i] = char(high ? level ^ 0x80 : 0);
            }
        }
        m_delivered += count;
        *got = ULONG(count);
        // A short read answers S_FALSE, which is still a success code. A reader that wants more
        // than 4000 bytes has to go by the count and ask again.
        return ULONG(count) == wanted ? S_OK : S_FALSE;
    }
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER *position) override
    {
        // Only seeks from the beginning are supported, so code that reads this stream must work
        // with absolute positions.
        if (origin != STREAM_SEEK_SET)
            return E_NOTIMPL;
        m_position = move.QuadPart;
        if (position)
            position->QuadPart = ULONGLONG(m_position);
        return S_OK;
    }
    STDMETHODIMP Stat(STATSTG *status, DWORD) override
    {
        *status = {};
        status->type = STGTY_STREAM;
        // The size is reported without any point being made. The name in the cleared structure
        // stays null, so the caller has none to free.
        status->cbSize.QuadPart = ULONGLONG(size());
        return S_OK;
    }
    STDMETHODIMP Write(const void *, ULONG, ULONG *) override { return STG_E_ACCESSDENIED; }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
    STDMETHODIMP CopyTo(IStream *, ULARGE_INTEGER, ULARGE_INTEGER *, ULARGE_INTEGER *) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP Commit(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Clone(IStream **) override { return E_NOTIMPL; }

private:
    int m_side;
    QByteArray m_header;
    std::int64_t m_position = 0;
    std::int64_t m_delivered = 0;
    ULONG m_references = 1;
};

// What GetThumbnail answered, and its picture as grey levels when it gave one.
struct Thumbnail
{
    HRESULT result = E_FAIL;
    QImage levels;
    WTS_ALPHATYPE alpha = WTSAT_UNKNOWN;
    // Every pixel opaque and grey (blue, green and red alike).
    bool opaqueGrey = false;
};

// The bitmap's pixels as grey levels. Explorer takes a 32-bit DIB section; its rows are read
// back top-down whichever way it holds them.
Thumbnail Levels(HBITMAP bitmap, Thumbnail thumbnail)
{
    // Only a DIB section fills the whole DIBSECTION; for an ordinary bitmap GetObjectW returns the
    // size of the smaller BITMAP, and the picture counts as a failure.
    DIBSECTION section {};
    if (::GetObjectW(bitmap, sizeof section, &section) != sizeof section
        || section.dsBm.bmBitsPixel != 32) {
        thumbnail.result = E_FAIL;
        return thumbnail;
    }
    const int width = section.dsBm.bmWidth;
    const int height = section.dsBm.bmHeight;
    BITMAPINFO topDown {};
    // The negative height asks for the top row first. At 32 bits a pixel the rows need no padding,
    // so pixel (x, y) is simply at y * width + x.
    topDown.bmiHeader = { sizeof topDown.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    std::vector<quint32> pixels(size_t(width) * height);
    const HDC screen = ::GetDC(nullptr);
    const int rows
        = ::GetDIBits(screen, bitmap, 0, UINT(height), pixels.data(), &topDown, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    // Fewer rows than asked for would leave zeros in the buffer that pass for black pixels.
    if (rows != height) {
        thumbnail.result = E_FAIL;
        return thumbnail;
    }
    thumbnail.levels = QImage(width, height, QImage::Format_Grayscale8);
    thumbnail.opaqueGrey = true;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const quint32 pixel = pixels[size_t(y) * width + x];
            const int blue = pixel & 0xFF, green = pixel >> 8 & 0xFF, red = pixel >> 16 & 0xFF;
            // A single pixel that is transparent or coloured clears the flag for the whole
            // picture. 0xFF1E1E1E passes as opaque grey 30.
            thumbnail.opaqueGrey &= pixel >> 24 == 0xFF && blue == green && green == red;
            // Blue stands for the grey level, which means something only while opaqueGrey holds;
            // tests that rely on exact levels check that flag too.
            thumbnail.levels.scanLine(y)[x] = uchar(blue);
        }
    }
    return thumbnail;
}

// Asks a new provider for the thumbnail of the stream, cx pixels on its longer side.
Thumbnail ThumbnailOf(IStream *stream, UINT cx)
{
    ComPointer<IInitializeWithStream> initialize;
    Thumbnail thumbnail;
    thumbnail.result = ::CoCreateInstance(ThumbnailClass(), nullptr, CLSCTX_INPROC_SERVER,
        __uuidof(IInitializeWithStream), initialize.out());
    if (FAILED(thumbnail.result))
        return thumbnail;
    thumbnail.result = initialize->Initialize(stream, STGM_READ);
    if (FAILED(thumbnail.result))
        return thumbnail;
    ComPointer<IThumbnailProvider> provider;
    thumbnail.result = initialize->QueryInterface(__uuidof(IThumbnailProvider), provider.out());
    if (FAILED(thumbnail.result))
        return thumbnail;
    // A marker that is no real bitmap. A provider that fails has to set it to null; if the 1 is
    // still there, the failure is reported as E_UNEXPECTED below.
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
    thumbnail.result = provider->GetThumbnail(cx, &bitmap, &thumbnail.alpha);
    if (FAILED(thumbnail.result)) {
        if (bitmap)
            thumbnail.result = E_UNEXPECTED; // a failure must not hand out a bitmap
        return thumbnail;
    }
    // Passing the thumbnail in carries its result and alpha type over. The pixels are copied, so
    // the bitmap, which belongs to the caller, can be deleted straight after.
    thumbnail = Levels(bitmap, thumbnail);
    ::DeleteObject(bitmap);
    return thumbnail;
}

Thumbnail ThumbnailOf(const QString &path, UINT cx)
{
    ComPointer<IStream> stream;
    Thumbnail thumbnail;
    // The file is opened for reading, and others are kept from writing to it while the stream
    // lives.
    thumbnail.result = ::SHCreateStreamOnFileEx(reinterpret_cast<LPCWSTR>(path.utf16()),
        STGM_READ | STGM_SHARE_DENY_WRITE, FILE_ATTRIBUTE_NORMAL, FALSE, nullptr,
        reinterpret_cast<IStream **>(stream.out()));
    if (FAILED(thumbnail.result))
        return thumbnail;
    // The stream's own reference is released on return, after the provider inside the call has
    // gone.
    return ThumbnailOf(stream.pointer, cx);
}

// Lets a failed comparison print a code as it is usually written, such as 80070057. The unsigned
// cast keeps failure codes, which are negative, from getting a minus sign.
QString Hex(HRESULT result)
{
    return QString::number(quint32(result), 16);
}

} // namespace

class TestThumbnailProvider : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // The DLL as loaded by initTestCase(). It stays null when the installer registered the class,
    // so tests that use Export must skip in that case.
    HMODULE server = nullptr;

    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir::toNativeSeparators(dir.filePath(name));
        // Not the Windows function of that name: this one takes a path and the bytes to store
        // there.
        if (!WriteFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Gives null for a name the DLL does not export, so callers check the pointer before they call
    // it.
    template <typename Function> Function Export(const char *name)
    {
        return reinterpret_cast<Function>(reinterpret_cast<void *>(::GetProcAddress(server, name)));
    }

private slots:
    void initTestCase();
    void sizes_data();
    void sizes();
    void orientation_data();
    void orientation();
    void pixelsAreTheBrowsersDrawing_data();
    void pixelsAreTheBrowsersDrawing();
    void refusesDamagedFiles_data();
    void refusesDamagedFiles();
    void refusesSizesOutOfRange_data();
    void refusesSizesOutOfRange();
    void readsALargeTerrainSparingly();
    void callsOutOfOrder();
    void unloadsOnlyWhenNothingIsAlive();
    // Qt Test runs the functions in the order they are declared. This one has to stay behind all
    // that create a provider, since the class is gone after it.
    void unregisterRemovesWhatRegisterAdded();
    void cleanupTestCase();
};

void TestThumbnailProvider::initTestCase()
{
    QVERIFY(dir.isValid());
    // CoCreateInstance and CoGetClassObject need COM on this thread; cleanupTestCase() ends it
    // again.
    QVERIFY(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    if (RegisteredByInstaller())
        return;
    // Registered as regsvr32 registers it, from the DLL the build made.
    server = ::LoadLibraryW(reinterpret_cast<LPCWSTR>(
        QDir::toNativeSeparators(QStringLiteral(THUMBNAILS_DLL_PATH)).utf16()));
    QVERIFY(server);
    const auto registerServer = Export<HRESULT(WINAPI *)()>("DllRegisterServer");
    QVERIFY(registerServer);
    // From here on ThumbnailClass() can be created through COM, which every later test depends on.
    QCOMPARE(Hex(registerServer()), Hex(S_OK));
}

void TestThumbnailProvider::sizes_data()
{
    QTest::addColumn<QByteArray>("terrain");
    QTest::addColumn<int>("cx");
    QTest::addColumn<QSize>("expected");

    QTest::newRow("square") << UniformTerrain(100, 257) << 256 << QSize(256, 256);
    // The longer side becomes cx and the other follows in proportion: 257 * 96 / 513 is 48.1, so
    // 48.
    QTest::newRow("wide") << QuarterTerrain(513, 257) << 96 << QSize(96, 48);
    // Here the height is the longer side: 50 * 128 / 300 is 21.3, so 21.
    QTest::newRow("tall") << QuarterTerrain(50, 300) << 128 << QSize(21, 128);
    // 2 * 32 / 1000 is less than a tenth of a pixel, yet the picture must not lose its height.
    QTest::newRow("a sliver keeps one pixel") << QuarterTerrain(1000, 2) << 32 << QSize(32, 1);
    QTest::newRow("raw heightmap") << UniformRaw(30) << 48 << QSize(48, 48);
    // 4096 is the last size accepted; refusesSizesOutOfRange() has 4097 refused. The terrain's 33
    // points a side are enlarged to fill it.
    QTest::newRow("the largest") << UniformTerrain(100, 33) << 4096 << QSize(4096, 4096);
}

void TestThumbnailProvider::sizes()
{
    QFETCH(QByteArray, terrain);
    QFETCH(int, cx);
    QFETCH(QSize, expected);

    const Thumbnail thumbnail = ThumbnailOf(Write("size.ter", terrain), UINT(cx));
    QCOMPARE(Hex(thumbnail.result), Hex(S_OK));
    QCOMPARE(thumbnail.levels.size(), expected);
    // WTSAT_RGB tells Explorer that there is no transparency to blend.
    QCOMPARE(thumbnail.alpha, WTSAT_RGB);
    QVERIFY(thumbnail.opaqueGrey);
}

void TestThumbnailProvider::orientation_data()
{
    AddOrientationRows();
}

void TestThumbnailProvider::orientation()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, terrain);

    const Thumbnail thumbnail = ThumbnailOf(Write(name, terrain), 64);
    QCOMPARE(Hex(thumbnail.result), Hex(S_OK));
    CompareCorners(thumbnail.levels);
}

void TestThumbnailProvider::pixelsAreTheBrowsersDrawing_data()
{
    AddBrowserDrawingRows();
}

void TestThumbnailProvider::pixelsAreTheBrowsersDrawing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, terrain);
    QFETCH(int, size);

    const QString path = Write(name, terrain);
    const Thumbnail thumbnail = ThumbnailOf(path, UINT(size));
    QCOMPARE(Hex(thumbnail.result), Hex(S_OK));
    QVERIFY(thumbnail.opaqueGrey);

    // The expected picture takes its size from the thumbnail, so this test compares pixels alone;
    // wrong dimensions are for sizes() to catch.
    QImage expected(thumbnail.levels.size(), QImage::Format_Grayscale8);
    TerrainHeader header {};
    if (name.endsWith(".raw"))
        DrawRawTerrain(path, header, expected, true);
    else
        DrawTerTerrain(path, header, expected);
    QCOMPARE(thumbnail.levels, expected);
}

void TestThumbnailProvider::refusesDamagedFiles_data()
{
    AddDamagedRows();
}

void TestThumbnailProvider::refusesDamagedFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);

    const Thumbnail thumbnail = ThumbnailOf(Write(name, bytes), 96);
    // The exact code matters, not just any failure: a file that could not be opened or a class
    // that is not registered would fail with another one.
    QCOMPARE(Hex(thumbnail.result), Hex(HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)));
}

void TestThumbnailProvider::refusesSizesOutOfRange_data()
{
    QTest::addColumn<int>("cx");
    QTest::newRow("0") << 0;
    QTest::newRow("4097") << 4097;
    // Converted to UINT this is 4294967295, far above the limit, and must not slip through as a
    // negative number.
    QTest::newRow("-1 as unsigned") << -1;
}

void TestThumbnailProvider::refusesSizesOutOfRange()
{
    QFETCH(int, cx);
    // The terrain is a good one, so the size is the only possible reason for a refusal.
    const Thumbnail thumbnail = ThumbnailOf(Write("fine.ter", UniformTerrain(100, 9)), UINT(cx));
    QCOMPARE(Hex(thumbnail.result), Hex(E_INVALIDARG));
}

void TestThumbnailProvider::readsALargeTerrainSparingly()
{
    // 16385² points, half a gigabyte: a thumbnail reads only the rows and columns it shows.
    MadeUpTerrainStream stream(16385);
    const Thumbnail thumbnail = ThumbnailOf(&stream, 256);
    QCOMPARE(Hex(thumbnail.result), Hex(S_OK));
    QCOMPARE(thumbnail.levels.size(), QSize(256, 256));
    // The file's first rows are the bottom of the picture.
    QCOMPARE(thumbnail.levels.pixelColor(100, 255).red(), 30);
    // The rows after the first half have level 200 and end up at the top.
    QCOMPARE(thumbnail.levels.pixelColor(100, 0).red(), 200);
    // The limit is a fiftieth of the file, about 10.7 million bytes. Reading 256 whole rows of
    // 32770 bytes takes about 8.4 million and would still pass; reading a large share of the file
    // would not.
    QVERIFY2(stream.delivered() < stream.size() / 50,
        qPrintable(
            QStringLiteral("%1 of %2 bytes read").arg(stream.delivered()).arg(stream.size())));
    // The provider let go of the stream when it went.
    QCOMPARE(stream.references(), ULONG(1));
}

void TestThumbnailProvider::callsOutOfOrder()
{
    ComPointer<IInitializeWithStream> initialize;
    QCOMPARE(Hex(::CoCreateInstance(ThumbnailClass(), nullptr, CLSCTX_INPROC_SERVER,
                 __uuidof(IInitializeWithStream), initialize.out())),
        Hex(S_OK));
    ComPointer<IThumbnailProvider> provider;
    QCOMPARE(
        Hex(initialize->QueryInterface(__uuidof(IThumbnailProvider), provider.out())), Hex(S_OK));
    HBITMAP bitmap = nullptr;
    WTS_ALPHATYPE alpha {};
    // Asked before it has a stream.
    QCOMPARE(Hex(provider->GetThumbnail(64, &bitmap, &alpha)), Hex(E_UNEXPECTED));
    // Refusing a null stream must not count as the one initialization, since the next call has to
    // succeed.
    QCOMPARE(Hex(initialize->Initialize(nullptr, STGM_READ)), Hex(E_INVALIDARG));
    MadeUpTerrainStream first(9), second(9);
    QCOMPARE(Hex(initialize->Initialize(&first, STGM_READ)), Hex(S_OK));
    // A provider draws one file.
    QCOMPARE(Hex(initialize->Initialize(&second, STGM_READ)),
        Hex(HRESULT_FROM_WIN32(ERROR_ALREADY_INITIALIZED)));
    // Nowhere to put the bitmap. This refusal too leaves the provider usable, as the next call
    // shows.
    QCOMPARE(Hex(provider->GetThumbnail(64, nullptr, &alpha)), Hex(E_POINTER));
    QCOMPARE(Hex(provider->GetThumbnail(64, &bitmap, &alpha)), Hex(S_OK));
    ::DeleteObject(bitmap);
    ComPointer<IUnknown> other;
    QCOMPARE(
        Hex(initialize->QueryInterface(__uuidof(IClassFactory), other.out())), Hex(E_NOINTERFACE));
    // The stream that was turned away must not have been kept: its count is back at the test's own
    // reference.
    QCOMPARE(second.references(), ULONG(1));
}

void TestThumbnailProvider::unloadsOnlyWhenNothingIsAlive()
{
    if (RegisteredByInstaller())
        QSKIP("the installer's test uses the DLL through COM alone");
    const auto canUnloadNow = Export<HRESULT(WINAPI *)()>("DllCanUnloadNow");
    QVERIFY(canUnloadNow);
    // This also proves that the tests before it left no provider behind, as a leaked one would
    // make the answer S_FALSE.
    QCOMPARE(Hex(canUnloadNow()), Hex(S_OK));
    {
        // The inner scope releases the provider at its closing brace, before the DLL is asked
        // again.
        ComPointer<IThumbnailProvider> provider;
        QCOMPARE(Hex(::CoCreateInstance(ThumbnailClass(), nullptr, CLSCTX_INPROC_SERVER,
                     __uuidof(IThumbnailProvider), provider.out())),
            Hex(S_OK));
        QCOMPARE(Hex(canUnloadNow()), Hex(S_FALSE));
    }
    QCOMPARE(Hex(canUnloadNow()), Hex(S_OK));

    ComPointer<IClassFactory> factory;
    QCOMPARE(Hex(::CoGetClassObject(ThumbnailClass(), CLSCTX_INPROC_SERVER, nullptr,
                 __uuidof(IClassFactory), factory.out())),
        Hex(S_OK));
    // A lock has to keep the DLL loaded even when no provider exists.
    QCOMPARE(Hex(factory->LockServer(TRUE)), Hex(S_OK));
    QCOMPARE(Hex(canUnloadNow()), Hex(S_FALSE));
    QCOMPARE(Hex(factory->LockServer(FALSE)), Hex(S_OK));
    // The factory is still held here, so the answer shows that holding one does not count by
    // itself; only providers and locks keep the DLL in memory.
    QCOMPARE(Hex(canUnloadNow()), Hex(S_OK));
}

void TestThumbnailProvider::unregisterRemovesWhatRegisterAdded()
{
    if (RegisteredByInstaller())
        QSKIP("the installer removes what it registered");
    const auto unregisterServer = Export<HRESULT(WINAPI *)()>("DllUnregisterServer");
    QVERIFY(unregisterServer);
    QCOMPARE(Hex(unregisterServer()), Hex(S_OK));
    ComPointer<IInitializeWithStream> initialize;
    // COM itself must no longer find the class, which shows that the registration is really gone
    // and not merely that the DLL reported success.
    QCOMPARE(Hex(::CoCreateInstance(ThumbnailClass(), nullptr, CLSCTX_INPROC_SERVER,
                 __uuidof(IInitializeWithStream), initialize.out())),
        Hex(REGDB_E_CLASSNOTREG));
    // .ter held nothing else in this fresh registry: its key goes too.
    HKEY key = nullptr;
    // This holds only where nothing else has registered anything for .ter, so the test needs a
    // registry of its own.
    QCOMPARE(::RegOpenKeyExW(HKEY_CLASSES_ROOT, L".ter", 0, KEY_READ, &key),
        LSTATUS(ERROR_FILE_NOT_FOUND));
    // Unregistering twice is no error.
    QCOMPARE(Hex(unregisterServer()), Hex(S_OK));
}

void TestThumbnailProvider::cleanupTestCase()
{
    ::CoUninitialize();
}

QTEST_GUILESS_MAIN(TestThumbnailProvider)
#include "tst_thumbnailprovider_win.moc"
