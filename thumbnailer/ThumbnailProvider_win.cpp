/*
 * Turns a terrain stream into a 32-bit bitmap for Explorer. Initialize must come first and keeps
 * the stream; GetThumbnail then takes its size, has TerrainThumbnail draw it in grey and copies
 * the levels into a bitmap. The reference count decides when a provider goes, and s_alive counts
 * those that remain.
 */
#include "ThumbnailProvider_win.h"

#include "StreamReader_win.h"
#include "TerrainThumbnail.h"

#include <new>
#include <string>

namespace {

// A top-down 32-bit bitmap of the grey picture, every pixel opaque.
HBITMAP OpaqueBitmap(const GreyPicture &picture)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    // The negative height puts the top row first in memory, the order of picture.levels; a
    // positive one would show the picture upside down.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    const HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    auto *pixel = static_cast<DWORD *>(bits);
    // Red, green and blue get the same level under an alpha of 255: 0x80 becomes 0xFF808080. Rows
    // of 32-bit pixels have no padding, so one running pointer crosses them all.
    for (const unsigned char level : picture.levels)
        *pixel++ = 0xFF000000u | level << 16 | level << 8 | level;
    return bitmap;
}

} // namespace

ThumbnailProvider::ThumbnailProvider()
{
    ++s_alive;
}

ThumbnailProvider::~ThumbnailProvider()
{
    if (m_stream)
        m_stream->Release();
    --s_alive;
}

STDMETHODIMP ThumbnailProvider::QueryInterface(REFIID iid, void **object)
{
    if (!object)
        return E_POINTER;
    // Both bases derive from IUnknown; COM identity needs the same pointer for it each time, so
    // one base is fixed.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IInitializeWithStream))
        *object = static_cast<IInitializeWithStream *>(this);
    else if (iid == __uuidof(IThumbnailProvider))
        *object = static_cast<IThumbnailProvider *>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) ThumbnailProvider::AddRef()
{
    return ++m_references;
}

STDMETHODIMP_(ULONG) ThumbnailProvider::Release()
{
    // Kept in a local, as m_references is gone after the delete.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP ThumbnailProvider::Initialize(IStream *stream, DWORD)
{
    if (!stream)
        return E_INVALIDARG;
    if (m_stream)
        return HRESULT_FROM_WIN32(ERROR_ALREADY_INITIALIZED);
    m_stream = stream;
    m_stream->AddRef();
    return S_OK;
}

STDMETHODIMP ThumbnailProvider::GetThumbnail(UINT cx, HBITMAP *bitmap, WTS_ALPHATYPE *alpha)
{
    if (!bitmap || !alpha)
        return E_POINTER;
    *bitmap = nullptr;
    if (!m_stream)
        return E_UNEXPECTED;
    if (cx < 1 || cx > UINT(LargestThumbnail))
        return E_INVALIDARG;
    STATSTG status {};
    const HRESULT stat = m_stream->Stat(&status, STATFLAG_NONAME);
    if (FAILED(stat))
        return stat;
    try {
        std::string error;
        const GreyPicture picture = TerrainThumbnail(
            StreamReader(m_stream), std::int64_t(status.cbSize.QuadPart), int(cx), error);
        // The HRESULT cannot carry the text in error, so each refusal becomes this one code.
        if (picture.isNull())
            return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
        *bitmap = OpaqueBitmap(picture);
        if (!*bitmap)
            return E_OUTOFMEMORY;
        *alpha = WTSAT_RGB;
        return S_OK;
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
}
