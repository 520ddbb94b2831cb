#include "platform/Registry.h"

#include "platform/RegFile.h"
#include "platform/RegStore.h"

#include <QCoreApplication>
#include <QtEndian>

#include <optional>

namespace {

QString fullPath(const QString &key)
{
    QString path = key;
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    while (path.endsWith(u'\\'))
        path.chop(1);
    const QString root = QStringLiteral("HKEY_CURRENT_USER");
    return path.isEmpty() ? root : root + u'\\' + path;
}

// The value as stored now; nothing when the key lacks the value.
std::optional<RegValue> storedValue(const QString &keyPath, const QString &name)
{
    const RegDocument document = RegStore::Read();
    const RegKey *key = document.key(keyPath);
    const RegValue *value = key ? key->value(name) : nullptr;
    return value ? std::optional<RegValue>(*value) : std::nullopt;
}

// The file holds one name or key path per line, and the text format has no escape for a line break.
bool fitsOnALine(const QString &text)
{
    return !text.contains(u'\n') && !text.contains(u'\r');
}

// The format is marked with QT_TRANSLATE_NOOP in this file's context; %1 is the value's name.
[[noreturn]] void fail(const char *format, const QString &name)
{
    throw ERegistryException(
        QCoreApplication::translate("Registry", format).arg(name).toStdString());
}

} // namespace

TRegistry::~TRegistry()
{
    try {
        CloseKey();
    } catch (const ERegistryException &) {
        // Nobody is left to tell; whoever needs to know closes the key first.
    }
}

bool TRegistry::KeyExists(const QString &key)
{
    return RegStore::Read().hasKey(fullPath(key));
}

bool TRegistry::OpenKey(const QString &key, bool canCreate)
{
    CloseKey();
    const QString path = fullPath(key);
    bool exists = RegStore::Read().hasKey(path);
    if (!exists && canCreate && fitsOnALine(path)) {
        exists = RegStore::Update([&](RegDocument &document) {
            if (document.hasKey(path))
                return false;
            document.addKey(path);
            return true;
        });
    }
    if (exists)
        m_key = path;
    return exists;
}

void TRegistry::CloseKey()
{
    const QString key = std::exchange(m_key, QString());
    const QList<PendingValue> values = std::exchange(m_pending, {});
    if (values.isEmpty())
        return;
    bool keyFound = false;
    const bool written = RegStore::Update([&](RegDocument &document) {
        // A key removed since it was opened takes no values.
        keyFound = document.hasKey(key);
        if (keyFound) {
            RegKey &stored = document.addKey(key);
            for (const PendingValue &value : values)
                stored.setValue(RegValue { value.name, value.type, value.data });
        }
        return keyFound;
    });
    if (!written || !keyFound)
        //: %1 is the name of a setting
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to set data for '%1'"), values.first().name);
}

TRegistry::PendingValue *TRegistry::pending(const QString &name)
{
    for (PendingValue &value : m_pending) {
        if (value.name.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    }
    return nullptr;
}

std::optional<RegValue> TRegistry::findValue(const QString &name)
{
    if (m_key.isEmpty())
        return std::nullopt;
    if (const PendingValue *value = pending(name))
        return RegValue { value->name, value->type, value->data };
    return storedValue(m_key, name);
}

bool TRegistry::ValueExists(const QString &name)
{
    return findValue(name).has_value();
}

QString TRegistry::ReadString(const QString &name)
{
    const std::optional<RegValue> value = findValue(name);
    if (!value || value->data.isEmpty())
        return {};
    if (value->type != RegSz && value->type != RegExpandSz)
        //: %1 is the name of a setting
        fail(QT_TRANSLATE_NOOP("Registry", "Invalid data type for '%1'"), name);
    // Nothing is expanded, and the text ends at its first zero byte.
    const qsizetype end = value->data.indexOf('\0');
    return QString::fromUtf8(end < 0 ? value->data : value->data.left(end));
}

int TRegistry::ReadInteger(const QString &name)
{
    const std::optional<RegValue> value = findValue(name);
    // The data is fetched into four bytes before its type is looked at, so anything longer fails
    // to be fetched at all, whatever its type.
    if (!value || value->data.size() > 4)
        //: %1 is the name of a setting
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to get data for '%1'"), name);
    if (value->type != RegDword)
        fail(QT_TRANSLATE_NOOP("Registry", "Invalid data type for '%1'"), name);
    QByteArray bytes = value->data;
    bytes.resize(4, '\0');
    return qFromLittleEndian<qint32>(bytes.constData());
}

bool TRegistry::ReadBool(const QString &name)
{
    return ReadInteger(name) != 0;
}

void TRegistry::WriteString(const QString &name, const QString &value)
{
    write(name, RegSz, RegStringData(value));
}

void TRegistry::WriteInteger(const QString &name, int value)
{
    QByteArray data(4, '\0');
    qToLittleEndian<qint32>(value, data.data());
    write(name, RegDword, data);
}

void TRegistry::WriteBool(const QString &name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

void TRegistry::write(const QString &name, quint32 type, const QByteArray &data)
{
    // What can be known now fails now: no key open, a name the file cannot hold, a key removed
    // since it was opened. The value itself is stored when the key closes.
    if (m_key.isEmpty() || !fitsOnALine(name) || !RegStore::Read().hasKey(m_key))
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to set data for '%1'"), name);
    if (PendingValue *value = pending(name))
        *value = PendingValue { value->name, type, data };
    else
        m_pending.append(PendingValue { name, type, data });
}

QString TakeDamagedSettingsNotice()
{
    return RegStore::TakeDamagedNotice();
}
