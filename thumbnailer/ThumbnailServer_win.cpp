// orvanel-thumbnails.dll, the in-process COM server that gives Explorer its .ter thumbnails: the
// class factory, the four exports every COM server has, and its registration.
#include "ThumbnailClass_win.h"
#include "ThumbnailProvider_win.h"

#include <olectl.h>

#include <atomic>
#include <new>
#include <string>

namespace {

HMODULE s_module = nullptr;
std::atomic<long> s_locks = 0;

// The handler that Explorer asks a file type's ShellEx key for its thumbnails.
constexpr wchar_t ThumbnailHandler[] = L"{e357fccd-a995-4576-b01f-234630154e96}";
const std::wstring ClassKey = std::wstring(L"Software\\Classes\\CLSID\\") + ThumbnailClassText;
const std::wstring HandlerKey
    = std::wstring(L"Software\\Classes\\.ter\\ShellEx\\") + ThumbnailHandler;

class ClassFactory final : public IClassFactory
{
public:
    STDMETHODIMP QueryInterface(REFIID iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        if (iid != __uuidof(IUnknown) && iid != __uuidof(IClassFactory)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IClassFactory *>(this);
        return S_OK;
    }
    // The one factory lives as long as the DLL: LockServer, not its references, keeps it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP CreateInstance(IUnknown *outer, REFIID iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto *provider = new (std::nothrow) ThumbnailProvider;
        if (!provider)
            return E_OUTOFMEMORY;
        const HRESULT result = provider->QueryInterface(iid, object);
        provider->Release();
        return result;
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        s_locks += lock ? 1 : -1;
        return S_OK;
    }
};

ClassFactory s_factory;

LSTATUS SetText(const std::wstring &key, const wchar_t *name, const std::wstring &value)
{
    return ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, REG_SZ, value.c_str(),
        DWORD((value.size() + 1) * sizeof(wchar_t)));
}

// Deletes the key when nothing is left in it.
void DeleteIfEmpty(const std::wstring &key)
{
    HKEY open = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &open) != ERROR_SUCCESS)
        return;
    DWORD keys = 0, values = 0;
    const bool empty = ::RegQueryInfoKeyW(open, nullptr, nullptr, nullptr, &keys, nullptr, nullptr,
                           &values, nullptr, nullptr, nullptr, nullptr)
            == ERROR_SUCCESS
        && keys == 0 && values == 0;
    ::RegCloseKey(open);
    if (empty)
        ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str());
}

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void *)
{
    if (reason == DLL_PROCESS_ATTACH) {
        s_module = module;
        ::DisableThreadLibraryCalls(module);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID id, REFIID iid, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (id != ThumbnailClass())
        return CLASS_E_CLASSNOTAVAILABLE;
    return s_factory.QueryInterface(iid, object);
}

STDAPI DllCanUnloadNow()
{
    return ThumbnailProvider::Alive() == 0 && s_locks == 0 ? S_OK : S_FALSE;
}

// Registers the class and makes it .ter's thumbnail handler, for this machine. The installer
// writes the same keys itself; this serves regsvr32 and a copy without the installer.
STDAPI DllRegisterServer()
{
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(s_module, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH)
        return SELFREG_E_CLASS;
    const std::wstring server = ClassKey + L"\\InprocServer32";
    for (const LSTATUS status : { SetText(ClassKey, nullptr, L"Orvanel terrain thumbnails"),
             SetText(server, nullptr, path), SetText(server, L"ThreadingModel", L"Apartment"),
             SetText(HandlerKey, nullptr, ThumbnailClassText) }) {
        if (status != ERROR_SUCCESS)
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

// Removes what DllRegisterServer added: the handler key only while it still names this class,
// and .ter's keys only when nothing else is left in them.
STDAPI DllUnregisterServer()
{
    wchar_t handler[64] = L"";
    DWORD size = sizeof handler;
    if (::RegGetValueW(
            HKEY_LOCAL_MACHINE, HandlerKey.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, handler, &size)
            == ERROR_SUCCESS
        && ::lstrcmpiW(handler, ThumbnailClassText) == 0) {
        ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, HandlerKey.c_str());
        DeleteIfEmpty(L"Software\\Classes\\.ter\\ShellEx");
        DeleteIfEmpty(L"Software\\Classes\\.ter");
    }
    const LSTATUS status = ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, ClassKey.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}

} // extern "C"
