#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The registry's `.reg` export text: a header line, then sections `[ROOT\Key\Path]` holding values
// `"Name"="text"`, `"Name"=dword:0000000a` or `"Name"=hex(N):0a,00,...`, `@` naming the default
// value.

// Value types, numbered as the registry numbers them; any other number is kept as it is.
constexpr quint32 RegSz = 1;
constexpr quint32 RegExpandSz = 2;
constexpr quint32 RegBinary = 3;
constexpr quint32 RegDword = 4;
constexpr quint32 RegMultiSz = 7;

struct RegValue
{
    QString name; // empty for the key's default value
    quint32 type = 0;
    QByteArray data;
};

struct RegKey
{
    QString path; // with its root: HKEY_CURRENT_USER\Software\Orvanel
    QList<RegValue> values;

    // Names are matched without regard to letter case, as the registry matches them.
    const RegValue *value(const QString &name) const;
    // Replaces the value of that name, whatever its type, keeping its place; else appends it.
    void setValue(const RegValue &value);
};

struct RegDocument
{
    QList<RegKey> keys;

    const RegKey *key(const QString &path) const;
    RegKey &addKey(const QString &path); // the existing section when there is one
    // A key exists when it has a section of its own or a subkey has one.
    bool hasKey(const QString &path) const;
};

// A string's data: its UTF-8 bytes and one terminating zero byte, which the stored length counts.
QByteArray RegStringData(const QString &text);

// Reads UTF-8 text (a byte-order mark is skipped) or UTF-16LE text with its byte-order mark, as the
// registry editor exports it. In UTF-16 files the bytes of hex(1), hex(2) and hex(7) strings are
// UTF-16 too; they are turned into UTF-8 so that every string's data is UTF-8 once read.
// Nothing when the text is not a .reg file; error then says why and on which line.
std::optional<RegDocument> ParseRegText(const QByteArray &bytes, QString *error = nullptr);

// UTF-8 text with LF line ends. Plain strings are written as "text"; a string that the quoted form
// cannot carry exactly (a zero inside, no terminating zero, a line break) is written as hex(1).
QByteArray RegText(const RegDocument &document);
