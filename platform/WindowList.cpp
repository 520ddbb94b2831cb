#include "platform/WindowList.h"

#include "platform/XcbHandles.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A title is read up to this many 32-bit words, 4 KiB: far past the 255 characters that the
// browser looks at.
constexpr uint32_t TitleWords = 1024;

class TreeWalk
{
public:
    TreeWalk(xcb_connection_t *c, const std::function<bool(const QString &)> &callback)
        : m_c(c)
        , m_callback(callback)
    {
        // Looked up without creating them: where _NET_WM_NAME does not exist, no window has it.
        const xcb_intern_atom_cookie_t netWmName = internAtom("_NET_WM_NAME");
        const xcb_intern_atom_cookie_t utf8String = internAtom("UTF8_STRING");
        m_netWmName = atom(netWmName);
        m_utf8String = atom(utf8String);
    }

    // Walks the whole tree below `root`, the root itself left out; false once the callback
    // said stop.
    bool walk(xcb_window_t root) { return walkChildren(xcb_query_tree(m_c, root)); }

private:
    // The requests for one window, sent before any reply is awaited.
    struct Pending
    {
        std::optional<xcb_get_property_cookie_t> netName; // none where the atom does not exist
        xcb_get_property_cookie_t name {};
        xcb_query_tree_cookie_t children {};
    };

    Pending request(xcb_window_t window)
    {
        Pending p;
        if (m_netWmName != XCB_ATOM_NONE)
            p.netName = xcb_get_property(m_c, 0, window, m_netWmName, m_utf8String, 0, TitleWords);
        p.name = xcb_get_property(
            m_c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, TitleWords);
        p.children = xcb_query_tree(m_c, window);
        return p;
    }

    // Titles and children of a group of siblings all travel in one round trip.
    bool walkChildren(xcb_query_tree_cookie_t treeCookie)
    {
        XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(m_c, treeCookie, nullptr));
        if (!tree) // the window went away while we walked
            return true;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());

        std::vector<Pending> pending;
        pending.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            pending.push_back(request(children[i]));
        for (const Pending &p : pending) {
            const QString title = titleOf(p);
            if (!title.isEmpty() && !m_callback(title))
                return false; // the replies still due are dropped with the connection
            if (!walkChildren(p.children))
                return false;
        }
        return true;
    }

    QString titleOf(const Pending &p)
    {
        // Both replies are taken, so that none is left waiting in the connection.
        XcbReply<xcb_get_property_reply_t> netName(
            p.netName ? xcb_get_property_reply(m_c, *p.netName, nullptr) : nullptr);
        XcbReply<xcb_get_property_reply_t> name(xcb_get_property_reply(m_c, p.name, nullptr));
        const QString utf8 = text(netName.get(), true);
        if (!utf8.isEmpty())
            return utf8;
        // WM_NAME is STRING (Latin-1) by the ICCCM; some clients store UTF-8 there instead.
        // COMPOUND_TEXT is read as Latin-1, which it equals for titles without escapes.
        return text(name.get(), name && name->type == m_utf8String);
    }

    static QString text(const xcb_get_property_reply_t *reply, bool utf8)
    {
        if (!reply || reply->format != 8 || reply->type == XCB_ATOM_NONE)
            return {};
        const auto *data = static_cast<const char *>(xcb_get_property_value(reply));
        const int length = xcb_get_property_value_length(reply);
        return utf8 ? QString::fromUtf8(data, length) : QString::fromLatin1(data, length);
    }

    xcb_intern_atom_cookie_t internAtom(const char *name)
    {
        return xcb_intern_atom(m_c, 1, uint16_t(std::strlen(name)), name);
    }

    xcb_atom_t atom(xcb_intern_atom_cookie_t cookie)
    {
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_c, cookie, nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_connection_t *m_c;
    const std::function<bool(const QString &)> &m_callback;
    xcb_atom_t m_netWmName = XCB_ATOM_NONE;
    xcb_atom_t m_utf8String = XCB_ATOM_NONE;
};

} // namespace

void EnumWindowTitles(const std::function<bool(const QString &title)> &callback)
{
    Connection c(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(c.get()))
        return;
    TreeWalk walk(c.get(), callback);
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(c.get())); screen.rem;
         xcb_screen_next(&screen)) {
        if (!walk.walk(screen.data->root))
            return;
    }
}
