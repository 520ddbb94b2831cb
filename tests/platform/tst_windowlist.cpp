#include "platform/WindowList.h"
#include "platform/XcbHandles.h"

#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// How a test window carries its title.
enum class TitleKind { NetWmName, WmName };

// The test's own connection to the display, making windows the way any X client does, so that
// the list is checked against windows that no toolkit has touched.
class TestDisplay
{
public:
    bool open()
    {
        m_c.reset(xcb_connect(nullptr, nullptr));
        if (xcb_connection_has_error(m_c.get()))
            return false;
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_c.get())).data;
        m_netWmName = atom("_NET_WM_NAME");
        m_utf8String = atom("UTF8_STRING");
        return true;
    }

    // A window of 100 × 100 pixels under `parent` (the root if none).
    xcb_window_t create(xcb_window_t parent = XCB_NONE)
    {
        const xcb_window_t id = xcb_generate_id(m_c.get());
        xcb_create_window(m_c.get(), XCB_COPY_FROM_PARENT, id,
            parent == XCB_NONE ? m_screen->root : parent, 0, 0, 100, 100, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, 0, nullptr);
        m_windows.push_back(id);
        return id;
    }

    void setTitle(xcb_window_t window, TitleKind kind, const QString &title)
    {
        const QByteArray bytes = kind == TitleKind::NetWmName ? title.toUtf8() : title.toLatin1();
        xcb_change_property(m_c.get(), XCB_PROP_MODE_REPLACE, window,
            kind == TitleKind::NetWmName ? m_netWmName : xcb_atom_t(XCB_ATOM_WM_NAME),
            kind == TitleKind::NetWmName ? m_utf8String : xcb_atom_t(XCB_ATOM_STRING), 8,
            uint32_t(bytes.size()), bytes.constData());
    }

    void map(xcb_window_t window) { xcb_map_window(m_c.get(), window); }

    // Waits until the server has carried out every request sent so far.
    void sync()
    {
        XcbReply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(m_c.get(), xcb_get_input_focus(m_c.get()), nullptr));
    }

    // Destroys every window made so far, so that the next test starts from a clean display.
    void destroyAll()
    {
        for (xcb_window_t window : m_windows)
            xcb_destroy_window(m_c.get(), window);
        m_windows.clear();
        sync();
    }

    // One titled top-level window, mapped or not.
    xcb_window_t topLevel(TitleKind kind, const QString &title, bool mapped)
    {
        const xcb_window_t window = create();
        setTitle(window, kind, title);
        if (mapped)
            map(window);
        sync();
        return window;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            m_c.get(), xcb_intern_atom(m_c.get(), 0, uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    std::unique_ptr<xcb_connection_t, Disconnect> m_c;
    xcb_screen_t *m_screen = nullptr;
    xcb_atom_t m_netWmName = XCB_ATOM_NONE;
    xcb_atom_t m_utf8String = XCB_ATOM_NONE;
    std::vector<xcb_window_t> m_windows;
};

} // namespace

class tst_WindowList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void titleIsListed_data();
    void titleIsListed();
    void similarTitlesComeBackExactly();
    void netWmNameWinsOverWmName();
    void windowInsideAFrameIsFound();
    void enumerationStopsWhenAsked();
    void noDisplayGivesNoWindows_data();
    void noDisplayGivesNoWindows();

private:
    TestDisplay m_display;
    bool m_haveDisplay = false;
};

void tst_WindowList::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return; // every test but the one without a display skips, in init()
    QVERIFY2(m_display.open(), "DISPLAY is set, but its X server does not answer");
    m_haveDisplay = true;
}

void tst_WindowList::init()
{
    if (!m_haveDisplay && qstrcmp(QTest::currentTestFunction(), "noDisplayGivesNoWindows") != 0)
        QSKIP("Needs an X display, and DISPLAY is unset: run the tests under Xvfb (xvfb-run)");
}

void tst_WindowList::cleanup()
{
    if (m_haveDisplay)
        m_display.destroyAll();
}

void tst_WindowList::titleIsListed_data()
{
    QTest::addColumn<TitleKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("mapped");
    QTest::newRow("_NET_WM_NAME, mapped") << TitleKind::NetWmName << "Terragen  - x" << true;
    QTest::newRow("_NET_WM_NAME, never mapped") << TitleKind::NetWmName << "Terragen  - x" << false;
    QTest::newRow("WM_NAME, mapped") << TitleKind::WmName << "Terragen  - x" << true;
    QTest::newRow("WM_NAME is Latin-1") << TitleKind::WmName << "Terragen  - Fjäll" << false;
    QTest::newRow("_NET_WM_NAME is UTF-8")
        << TitleKind::NetWmName << QString::fromUtf8("Terragen  - Fjäll \u5C71") << true;
}

void tst_WindowList::titleIsListed()
{
    QFETCH(TitleKind, kind);
    QFETCH(QString, title);
    QFETCH(bool, mapped);
    m_display.topLevel(kind, title, mapped);
    // A window manager may reparent a mapped window a moment later: the title stays in reach (a
    // window already inside a frame is windowInsideAFrameIsFound's case). Listed once, it stays
    // listed when the server has handled all that was asked of it.
    QTRY_VERIFY2(TopLevelWindowTitles().contains(title), qPrintable(title));
    m_display.sync();
    QVERIFY(TopLevelWindowTitles().contains(title));
}

// Which of them counts as Terragen is the browser's business: the list keeps each title as it is.
void tst_WindowList::similarTitlesComeBackExactly()
{
    const QStringList titles { "Terragen  - x", "Terragen - x", "terragen  - x" };
    for (const QString &title : titles)
        m_display.topLevel(TitleKind::NetWmName, title, true);
    QTRY_VERIFY(TopLevelWindowTitles().contains(titles[0]));
    const QStringList listed = TopLevelWindowTitles();
    for (const QString &title : titles)
        QVERIFY2(listed.contains(title), qPrintable(title));
}

void tst_WindowList::netWmNameWinsOverWmName()
{
    const xcb_window_t window = m_display.create();
    m_display.setTitle(window, TitleKind::WmName, "Terragen  - old name");
    m_display.setTitle(window, TitleKind::NetWmName, "Terragen  - new name");
    m_display.sync();
    const QStringList listed = TopLevelWindowTitles();
    QVERIFY(listed.contains("Terragen  - new name"));
    QVERIFY(!listed.contains("Terragen  - old name"));
}

// As a reparenting window manager does it: the titled client sits inside an untitled frame.
void tst_WindowList::windowInsideAFrameIsFound()
{
    const xcb_window_t frame = m_display.create();
    const xcb_window_t client = m_display.create(frame);
    m_display.setTitle(client, TitleKind::NetWmName, "Terragen  - inner");
    const xcb_window_t grandchild = m_display.create(client);
    m_display.setTitle(grandchild, TitleKind::WmName, "Terragen  - innermost");
    m_display.sync();

    const QStringList listed = TopLevelWindowTitles();
    const qsizetype inner = listed.indexOf("Terragen  - inner");
    const qsizetype innermost = listed.indexOf("Terragen  - innermost");
    QVERIFY(inner >= 0);
    QVERIFY(innermost >= 0);
    QVERIFY2(inner < innermost, "a window comes before its children");
}

void tst_WindowList::enumerationStopsWhenAsked()
{
    m_display.topLevel(TitleKind::NetWmName, "Terragen  - one", false);
    m_display.topLevel(TitleKind::NetWmName, "Terragen  - two", false);
    const QStringList all = TopLevelWindowTitles();
    QVERIFY(all.size() >= 2);

    for (int stopAt = 0; stopAt < 2; ++stopAt) {
        QStringList seen;
        EnumWindowTitles([&](const QString &title) {
            seen.append(title);
            return seen.size() <= stopAt;
        });
        QCOMPARE(seen, all.mid(0, stopAt + 1));
    }
}

void tst_WindowList::noDisplayGivesNoWindows_data()
{
    QTest::addColumn<bool>("unset");
    QTest::addColumn<QByteArray>("display");
    QTest::newRow("DISPLAY unset") << true << QByteArray();
    QTest::newRow("DISPLAY empty") << false << QByteArray();
    QTest::newRow("no server there") << false << QByteArray("unix:64999");
    QTest::newRow("malformed") << false << QByteArray("not a display");
}

void tst_WindowList::noDisplayGivesNoWindows()
{
    QFETCH(bool, unset);
    QFETCH(QByteArray, display);
    const QByteArray saved = qgetenv("DISPLAY");
    const bool wasSet = qEnvironmentVariableIsSet("DISPLAY");
    if (unset)
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", display);

    const QStringList titles = TopLevelWindowTitles();
    int calls = 0;
    EnumWindowTitles([&calls](const QString &) { return ++calls, true; });

    if (wasSet)
        qputenv("DISPLAY", saved);
    else
        qunsetenv("DISPLAY");
    QVERIFY2(titles.isEmpty(), qPrintable(titles.join(", ")));
    QCOMPARE(calls, 0);
}

QTEST_GUILESS_MAIN(tst_WindowList)
#include "tst_windowlist.moc"
