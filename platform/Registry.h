#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

struct RegValue;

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
// match without regard to letter case. On Windows the store is the registry itself; on Linux a
// .reg file (RegStore.h).
//
// Reads always see the store as it is now, and this key's own writes. On Linux the values written
// to an open key are stored together when the key is closed, in one durable change of the file,
// as the registry writes a key's values out lazily: CloseKey reports a failure to store them as
// the failure of the first of them; the destructor, which cannot report it, closes the key too.
class TRegistry
{
public:
    TRegistry() = default;
    ~TRegistry();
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

    struct PendingValue
    {
        QString name;
        quint32 type;
        QByteArray data;
    };
    PendingValue *pending(const QString &name);
    std::optional<RegValue> findValue(const QString &name); // on Linux

    QString m_key; // the open key's full path; empty while none is open
    [[maybe_unused]] void *m_handle = nullptr; // on Windows the open key's HKEY
    QList<PendingValue> m_pending; // on Linux the values written since the key was opened
};

// Once after a damaged settings file was renamed aside: the path it was kept at, for the user.
QString TakeDamagedSettingsNotice();
