// The settings in the Windows registry itself, under HKEY_CURRENT_USER, with the registry's own
// value types and the same three errors as on Linux.
#include "platform/Registry.h"

#include <QCoreApplication>

#include <windows.h>

#include <vector>

namespace {

std::wstring Wide(const QString &text)
{
    return text.toStdWString();
}

// A key path relative to HKEY_CURRENT_USER, without leading or trailing backslashes.
std::wstring KeyPath(const QString &key)
{
    QString path = key;
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    while (path.endsWith(u'\\'))
        path.chop(1);
    return Wide(path);
}

// The format is marked with QT_TRANSLATE_NOOP in this file's context; %1 is the value's name.
[[noreturn]] void Fail(const char *format, const QString &name)
{
    throw ERegistryException(
        QCoreApplication::translate("Registry_win", format).arg(name).toStdString());
}

} // namespace

TRegistry::~TRegistry()
{
    CloseKey();
}

// A key that can be read but not written does not count: the first start then fails at its first
// write, where the user learns why.
bool TRegistry::KeyExists(const QString &key)
{
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath(key).c_str(), 0, KEY_ALL_ACCESS, &handle)
        != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(handle);
    return true;
}

bool TRegistry::OpenKey(const QString &key, bool canCreate)
{
    CloseKey();
    HKEY handle = nullptr;
    const std::wstring path = KeyPath(key);
    const LSTATUS status = canCreate
        ? ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
            KEY_ALL_ACCESS, nullptr, &handle, nullptr)
        : ::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &handle);
    if (status != ERROR_SUCCESS)
        return false;
    m_handle = handle;
    m_key = QString::fromStdWString(path);
    return true;
}

void TRegistry::CloseKey()
{
    if (m_handle)
        ::RegCloseKey(static_cast<HKEY>(m_handle));
    m_handle = nullptr;
    m_key.clear();
}

bool TRegistry::ValueExists(const QString &name)
{
    return m_handle
        && ::RegQueryValueExW(
               static_cast<HKEY>(m_handle), Wide(name).c_str(), nullptr, nullptr, nullptr, nullptr)
        == ERROR_SUCCESS;
}

QString TRegistry::ReadString(const QString &name)
{
    DWORD type = 0;
    DWORD size = 0;
    const std::wstring valueName = Wide(name);
    if (!m_handle
        || ::RegQueryValueExW(
               static_cast<HKEY>(m_handle), valueName.c_str(), nullptr, &type, nullptr, &size)
            != ERROR_SUCCESS
        || size == 0)
        return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        //: %1 is the name of a setting
        Fail(QT_TRANSLATE_NOOP("Registry_win", "Invalid data type for '%1'"), name);
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    if (::RegQueryValueExW(static_cast<HKEY>(m_handle), valueName.c_str(), nullptr, &type,
            reinterpret_cast<BYTE *>(text.data()), &size)
        != ERROR_SUCCESS)
        //: %1 is the name of a setting
        Fail(QT_TRANSLATE_NOOP("Registry_win", "Failed to get data for '%1'"), name);
    // Nothing is expanded, and the text ends at its first zero.
    return QString::fromWCharArray(text.data());
}

int TRegistry::ReadInteger(const QString &name)
{
    // The data is fetched into four bytes before its type is looked at, so anything longer fails
    // to be fetched at all, whatever its type. A string's length counts one byte per character and
    // its terminating zero, as on Linux and as a program of single-byte strings fetches it: "800"
    // is four bytes and only of the wrong type, "1234" too long.
    // One query: the registry reports a longer value's type and size, with ERROR_MORE_DATA.
    DWORD type = 0;
    qint32 value = 0;
    DWORD size = sizeof value;
    const LSTATUS status = m_handle
        ? ::RegQueryValueExW(static_cast<HKEY>(m_handle), Wide(name).c_str(), nullptr, &type,
            reinterpret_cast<BYTE *>(&value), &size)
        : ERROR_INVALID_HANDLE;
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA)
        Fail(QT_TRANSLATE_NOOP("Registry_win", "Failed to get data for '%1'"), name);
    const bool text = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
    if ((text ? size / sizeof(wchar_t) : size) > sizeof(qint32))
        Fail(QT_TRANSLATE_NOOP("Registry_win", "Failed to get data for '%1'"), name);
    if (type != REG_DWORD)
        Fail(QT_TRANSLATE_NOOP("Registry_win", "Invalid data type for '%1'"), name);
    return value;
}

bool TRegistry::ReadBool(const QString &name)
{
    return ReadInteger(name) != 0;
}

void TRegistry::WriteString(const QString &name, const QString &value)
{
    const std::wstring text = Wide(value);
    write(name, REG_SZ,
        QByteArray(reinterpret_cast<const char *>(text.c_str()),
            qsizetype((text.size() + 1) * sizeof(wchar_t))));
}

void TRegistry::WriteInteger(const QString &name, int value)
{
    const qint32 data = value;
    write(name, REG_DWORD, QByteArray(reinterpret_cast<const char *>(&data), sizeof data));
}

void TRegistry::WriteBool(const QString &name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

void TRegistry::write(const QString &name, quint32 type, const QByteArray &data)
{
    if (!m_handle
        || ::RegSetValueExW(static_cast<HKEY>(m_handle), Wide(name).c_str(), 0, type,
               reinterpret_cast<const BYTE *>(data.constData()), DWORD(data.size()))
            != ERROR_SUCCESS)
        //: %1 is the name of a setting
        Fail(QT_TRANSLATE_NOOP("Registry_win", "Failed to set data for '%1'"), name);
}

QString TakeDamagedSettingsNotice()
{
    // The registry keeps itself whole; there is no settings file to be damaged.
    return {};
}
