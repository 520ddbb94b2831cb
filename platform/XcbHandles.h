#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// xcb hands out replies and errors allocated with malloc, for the caller to free.
struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

struct Disconnect
{
    void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;
