#pragma once

#include <windows.h>

#include <propsys.h>
#include <thumbcache.h>

#include <atomic>

// The thumbnail of a .ter file for Explorer: Explorer hands it the file's stream
// (IInitializeWithStream) and asks for a picture of a size (IThumbnailProvider). The picture is
// the one orvanel-thumbnailer draws, grey and opaque; a file that is not a whole terrain gives an
// error, and Explorer shows its own icon instead.
class ThumbnailProvider final : public IInitializeWithStream, public IThumbnailProvider
{
public:
    ThumbnailProvider();

    // The providers alive in this process: the DLL may be unloaded only when there are none.
    static long Alive() { return s_alive; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void **object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IInitializeWithStream: holds the stream until the provider goes.
    STDMETHODIMP Initialize(IStream *stream, DWORD mode) override;
    // IThumbnailProvider: cx is the longer side of the picture, from 1 to 4096.
    STDMETHODIMP GetThumbnail(UINT cx, HBITMAP *bitmap, WTS_ALPHATYPE *alpha) override;

private:
    ~ThumbnailProvider();

    static inline std::atomic<long> s_alive = 0;
    std::atomic<ULONG> m_references = 1;
    IStream *m_stream = nullptr;
};
