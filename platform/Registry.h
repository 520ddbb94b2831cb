#pragma once

#include <QString>

#include <stdexcept>

// The error of a failed settings read or write; what() is the message, UTF-8 encoded.
class ERegistryException : public std::runtime_error
{
public:
    using runtime_error::runtime_error;
};

// The key that holds all of Orvanel's settings.
inline const QString OrvanelKey = QStringLiteral("Software\\Orvanel");

// A typed key of the current user's settings, with the registry's operations, value types and
// errors. Key paths are relative to the current user's root (Software\Orvanel); value names
// match without regard to letter case. Nothing is cached: each operation reads or changes the
// store. On Windows the store is the registry itself; on Linux a .reg file (RegStore.h).
class TRegistry
{
public:
    TRegistry() = default;
    ~TRegistry() { CloseKey(); }
    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;

    bool KeyExists(const QString &key);
    bool OpenKey(const QString &key, bool canCreate);
    void CloseKey();
    bool ValueExists(const QString &name);
    QString ReadString(const QString &name);
    int ReadInteger(const QString &name);
    bool ReadBool(const QString &name);
    void WriteString(const QString &name, const QString &value);
    void WriteInteger(const QString &name, int value);
    void WriteBool(const QString &name, bool value);

private:
    void write(const QString &name, quint32 type, const QByteArray &data);

    QString m_key; // the open key's full path; empty while none is open
    void *m_handle = nullptr; // on Windows the open key's HKEY
};

// Once after a damaged settings file was renamed aside: the path it was kept at, for the user.
QString TakeDamagedSettingsNotice();
