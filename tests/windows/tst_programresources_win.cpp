// What Windows reads from the programs' and the thumbnail DLL's resources: their version, the
// programs' icon (orvanel.exe's and orvanel-convert.exe's), and their manifests, whose settings
// Windows ignores silently when an element is misspelt or in the wrong namespace, and which stops
// the program from starting at all when it is not well-formed.
#include <QTest>
#include <QWidget>
#include <QXmlStreamReader>

#include <windows.h>

#include <algorithm>
#include <utility>

namespace {

const QString ProgramPath = QStringLiteral(PROGRAM_PATH);
const QString ConvertPath = QStringLiteral(CONVERT_PATH);
const QString ThumbnailsPath = QStringLiteral(THUMBNAILS_DLL_PATH);

// The pointer is borrowed from the string, so it is good only while that string lives unchanged. A
// temporary passed straight into a Windows call lasts until the call returns, but the result must
// not be kept in a variable beyond it.
LPCWSTR Wide(const QString &text)
{
    return reinterpret_cast<LPCWSTR>(text.utf16());
}

// A file's resources, loaded as data: nothing of it runs.
class Resources
{
public:
    explicit Resources(const QString &path)
        : m_module(::LoadLibraryExW(Wide(QDir::toNativeSeparators(path)), nullptr,
            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~Resources()
    {
        // A failed load leaves the handle null, and then there is nothing to free.
        if (m_module)
            ::FreeLibrary(m_module);
    }
    bool isLoaded() const { return m_module; }

    // Returns an empty array when the resource does not exist, so a caller tests for emptiness.
    // Note the order of arguments: type comes before name here, while FindResourceW takes the name
    // first.
    QByteArray resource(LPCWSTR type, LPCWSTR name) const
    {
        const HRSRC found = ::FindResourceW(m_module, name, type);
        if (!found)
            return {};
        const HGLOBAL loaded = ::LoadResource(m_module, found);
        // The bytes are copied out of the mapped file, so the result stays valid after this object
        // has freed the module.
        return QByteArray(static_cast<const char *>(::LockResource(loaded)),
            int(::SizeofResource(m_module, found)));
    }

private:
    HMODULE m_module;
};

// The file's fixed version and its string table's FileVersion.
struct FileVersion
{
    QString fixed, text, description;
};

// Gives three empty strings when the file has no version resource or cannot be read; the
// comparisons in versions() then fail with the expected text beside an empty one.
FileVersion VersionOf(const QString &path)
{
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const DWORD size = ::GetFileVersionInfoSizeW(name.c_str(), nullptr);
    QByteArray data(int(size), 0);
    if (size == 0 || !::GetFileVersionInfoW(name.c_str(), 0, size, data.data()))
        return {};
    FileVersion version;
    void *value = nullptr;
    UINT length = 0;
    // The path "\\" asks for the root block, the fixed part of the resource. The length is checked
    // before the cast so that a shorter block is never read as the structure.
    if (::VerQueryValueW(data.data(), L"\\", &value, &length)
        && length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
        version.fixed = QStringLiteral("%1.%2.%3.%4")
                            .arg(HIWORD(fixed->dwFileVersionMS))
                            .arg(LOWORD(fixed->dwFileVersionMS))
                            .arg(HIWORD(fixed->dwFileVersionLS))
                            .arg(LOWORD(fixed->dwFileVersionLS));
    }
    // Shares value and length with the query above, so each call overwrites what the last one
    // found. The text is read up to its terminating zero, and a missing key gives an empty string.
    const auto text = [&](const wchar_t *key) {
        return ::VerQueryValueW(data.data(), key, &value, &length) && length > 0
            ? QString::fromWCharArray(static_cast<const wchar_t *>(value))
            : QString();
    };
    // The eight digits select one language and code page block of the string table. Strings
    // compiled into a block of another name are not found and come back empty.
    version.text = text(L"\\StringFileInfo\\040904B0\\FileVersion");
    version.description = text(L"\\StringFileInfo\\040904B0\\FileDescription");
    return version;
}

// Every element of the manifest as "namespace element attribute=value" and
// "namespace element: text", in order.
QStringList ManifestFacts(const QByteArray &manifest, QString &error)
{
    QStringList facts;
    QXmlStreamReader xml(manifest);
    // Malformed XML ends the loop through Invalid, a complete document through atEnd().
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        const QString element = xml.namespaceUri().toString() + ' ' + xml.name().toString();
        // Attributes have to be collected before the text below, because readElementText() moves
        // the reader on to the closing tag. Namespace declarations are not among them.
        for (const QXmlStreamAttribute &attribute : xml.attributes())
            facts << element + ' ' + attribute.name().toString() + '='
                    + attribute.value().toString();
        // Text is recorded for these four elements alone. A new row in manifest_data() that checks
        // the text of another element needs its name added here.
        if (xml.name() == u"dpiAware" || xml.name() == u"dpiAwareness"
            || xml.name() == u"activeCodePage" || xml.name() == u"longPathAware")
            facts << element + ": " + xml.readElementText();
    }
    // The facts gathered before the error are still returned, so a caller must look at the error
    // before it trusts the list.
    if (xml.hasError())
        error = xml.errorString();
    return facts;
}

} // namespace

class TestProgramResources : public QObject
{
    Q_OBJECT

private slots:
    void versions_data();
    void versions();
    void iconHasEverySize_data();
    void iconHasEverySize();
    void windowsShowTheIcon();
    void manifest_data();
    void manifest();
};

void TestProgramResources::versions_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("description");
    QTest::newRow("orvanel.exe") << ProgramPath << "Orvanel, a browser of terrain heightfields";
    QTest::newRow("orvanel-convert.exe")
        << ConvertPath << "Orvanel's command that writes heightfields as Terragen terrains";
    QTest::newRow("orvanel-thumbnails.dll")
        << ThumbnailsPath << "Orvanel's thumbnails of Terragen terrains";
}

void TestProgramResources::versions()
{
    QFETCH(QString, path);
    QFETCH(QString, description);

    const FileVersion version = VersionOf(path);
    const QString project = QStringLiteral(ORVANEL_VERSION);
    QString fourNumbers = project;
    for (qsizetype parts = project.count('.') + 1; parts < 4; ++parts)
        fourNumbers += ".0";
    QCOMPARE(version.fixed, fourNumbers);
    QCOMPARE(version.text, project);
    QCOMPARE(version.description, description);
}

void TestProgramResources::iconHasEverySize_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("orvanel.exe") << ProgramPath;
    QTest::newRow("orvanel-convert.exe") << ConvertPath;
}

void TestProgramResources::iconHasEverySize()
{
    QFETCH(QString, path);
    const Resources program(path);
    QVERIFY(program.isLoaded());
    // A group icon: a 6-byte header whose last word counts the entries, then 14 bytes per entry
    // starting with its width (0 for 256).
    const QByteArray group = program.resource(RT_GROUP_ICON, L"IDI_ICON1");
    QVERIFY(group.size() >= 6);
    const int count = uchar(group[4]) | uchar(group[5]) << 8;
    QCOMPARE(group.size(), 6 + 14 * count);
    QList<int> widths;
    for (int i = 0; i < count; ++i)
        widths << (uchar(group[6 + 14 * i]) == 0 ? 256 : uchar(group[6 + 14 * i]));
    for (const int size : { 16, 20, 24, 32, 40, 48, 64, 96, 128, 256 })
        QVERIFY2(widths.contains(size), qPrintable(QStringLiteral("no %1 px picture").arg(size)));
}

// This test is built with the program's resource script: its windows take the icon as the
// program's do, from the name Qt loads when it registers their window class.
void TestProgramResources::windowsShowTheIcon()
{
    QWidget window;
    const auto classIcon
        = reinterpret_cast<HICON>(::GetClassLongPtrW(HWND(window.winId()), GCLP_HICON));
    QVERIFY(classIcon);
    // What a window shows when its program has no icon of its own.
    QVERIFY(classIcon != ::LoadIconW(nullptr, IDI_APPLICATION));
}

// What each program's manifest holds, and what the console command's leaves out: it opens no
// window to draw at a screen's scale or in the system's controls.
void TestProgramResources::manifest_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fact");
    QTest::addColumn<bool>("held");
    const QString v1 = "urn:schemas-microsoft-com:asm.v1 ";
    const QString v3 = "urn:schemas-microsoft-com:asm.v3 ";
    const QString commonControls = v1 + "assemblyIdentity name=Microsoft.Windows.Common-Controls";
    const QString perMonitor
        = "http://schemas.microsoft.com/SMI/2016/WindowsSettings dpiAwareness: "
          "PerMonitorV2, PerMonitor";
    const QString perMonitorBefore1703
        = "http://schemas.microsoft.com/SMI/2005/WindowsSettings dpiAware: true/pm";
    const struct
    {
        const char *row;
        QString fact;
    } everyProgram[] = {
        { "Windows 10 and 11",
            "urn:schemas-microsoft-com:compatibility.v1 supportedOS "
            "Id={8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" },
        { "long paths",
            "http://schemas.microsoft.com/SMI/2016/WindowsSettings longPathAware: true" },
        { "UTF-8", "http://schemas.microsoft.com/SMI/2019/WindowsSettings activeCodePage: UTF-8" },
        { "no elevation", v3 + "requestedExecutionLevel level=asInvoker" },
    };
    for (const auto &[program, path] : { std::pair { "orvanel.exe", ProgramPath },
             std::pair { "orvanel-convert.exe", ConvertPath } }) {
        for (const auto &[row, fact] : everyProgram)
            QTest::addRow("%s: %s", program, row) << path << fact << true;
    }
    QTest::newRow("orvanel.exe: common controls 6") << ProgramPath << commonControls << true;
    QTest::newRow("orvanel.exe: common controls version")
        << ProgramPath << v1 + "assemblyIdentity version=6.0.0.0" << true;
    QTest::newRow("orvanel.exe: per-monitor v2") << ProgramPath << perMonitor << true;
    QTest::newRow("orvanel.exe: per-monitor before 1703")
        << ProgramPath << perMonitorBefore1703 << true;
    // Left out: no such element at all, whatever its value.
    QTest::newRow("orvanel-convert.exe: no common controls")
        << ConvertPath << commonControls << false;
    QTest::newRow("orvanel-convert.exe: no DPI awareness")
        << ConvertPath << "http://schemas.microsoft.com/SMI/2016/WindowsSettings dpiAwareness"
        << false;
    QTest::newRow("orvanel-convert.exe: no DPI awareness before 1703")
        << ConvertPath << "http://schemas.microsoft.com/SMI/2005/WindowsSettings dpiAware" << false;
}

void TestProgramResources::manifest()
{
    QFETCH(QString, path);
    QFETCH(QString, fact);
    QFETCH(bool, held);

    const Resources program(path);
    QVERIFY(program.isLoaded());
    const QByteArray manifest = program.resource(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
    QVERIFY(!manifest.isEmpty());
    QString error;
    const QStringList facts = ManifestFacts(manifest, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // A fact left out counts only in a manifest that holds the others.
    QVERIFY2(facts.contains(QStringLiteral("http://schemas.microsoft.com/SMI/2016/WindowsSettings "
                                           "longPathAware: true")),
        qPrintable(facts.join('\n')));
    const bool found = std::any_of(
        facts.begin(), facts.end(), [&](const QString &each) { return each.startsWith(fact); });
    QVERIFY2(found == held, qPrintable(facts.join('\n')));
}

QTEST_MAIN(TestProgramResources)
#include "tst_programresources_win.moc"
