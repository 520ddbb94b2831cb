#include "platform/RegFile.h"

#include <QHash>
#include <QStringConverter>
#include <QStringList>
#include <QtEndian>

namespace {

const QString Header = QStringLiteral("Windows Registry Editor Version 5.00");
// Accepted on reading only; RegText puts Header on top whichever of the two was read.
const QString OldHeader = QStringLiteral("REGEDIT4");
constexpr int HexLineWidth = 78; // the registry editor's lines stay within 80 columns

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Carries only the reason, since the helpers that throw it don't know the line; ParseRegText adds
// the number from the parser.
struct ParseError
{
    QString message;
};

// Reads a quoted string starting at text[pos] == '"'; pos ends after the closing quote.
QString unquote(const QString &text, qsizetype &pos)
{
    QString result;
    for (++pos; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (c == u'"') {
            ++pos;
            return result;
        }
        if (c == u'\\') {
            // The increment steps onto the escaped character, so an escaped quote does not end the
            // string: `"a\"b"` gives a"b. A backslash as the last character is an error.
            if (++pos == text.size() || (text.at(pos) != u'\\' && text.at(pos) != u'"'))
                throw ParseError { QStringLiteral("unknown escape in a quoted string") };
            result += text.at(pos);
        } else {
            result += c;
        }
    }
    throw ParseError { QStringLiteral("a quoted string has no closing quote") };
}

// Quotes UTF-8 bytes as they are: a trip through QString would drop a byte-order mark at the start.
QByteArray quote(const QByteArray &text)
{
    QByteArray result = text;
    result.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + result + '"';
}

quint32 parseHexNumber(const QString &digits, const char *what)
{
    bool ok = false;
    const quint32 number = digits.toUInt(&ok, 16);
    // At most eight digits keeps the number within 32 bits, and the sign checks are needed because
    // toUInt takes a leading sign. Example: 0000000a gives 10.
    if (digits.isEmpty() || digits.size() > 8 || !ok || digits.startsWith(u'+')
        || digits.startsWith(u'-'))
        throw ParseError { QStringLiteral("bad %1").arg(QLatin1String(what)) };
    return number;
}

QByteArray parseHexBytes(const QString &list)
{
    QByteArray bytes;
    QStringList parts = list.split(u',');
    // "0a,00," splits into three parts, the last one empty, and still means two bytes. An empty
    // part in the middle stays and fails as a bad byte.
    if (parts.size() > 1 && parts.last().trimmed().isEmpty())
        parts.removeLast(); // a trailing comma
    // Splitting an empty list gives one empty part, which stands for a value without data and is
    // no error.
    if (parts.size() == 1 && parts.first().trimmed().isEmpty())
        return bytes;
    for (const QString &part : parts) {
        const QString digits = part.trimmed();
        if (digits.size() > 2)
            throw ParseError { QStringLiteral("bad byte") };
        bytes += char(parseHexNumber(digits, "byte"));
    }
    return bytes;
}

QByteArray utf16ToUtf8(const QByteArray &bytes)
{
    if (bytes.size() % 2 != 0)
        return bytes;
    // The length is passed explicitly, so zeros inside and at the end survive: 41 00 00 00 becomes
    // 41 00. A multi-string depends on this for its separators.
    return QString::fromUtf16(
        reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2)
        .toUtf8();
}

class Parser
{
public:
    Parser(const QStringList &lines, bool utf16)
        : m_lines(lines)
        , m_utf16(utf16)
    {
    }

    RegDocument parse()
    {
        if (m_lines.isEmpty()
            || (m_lines.first().trimmed() != Header && m_lines.first().trimmed() != OldHeader))
            throw ParseError { QStringLiteral("no .reg header") };
        RegKey *current = nullptr;
        for (m_line = 1; m_line < m_lines.size(); ++m_line) {
            const QString line = m_lines.at(m_line).trimmed();
            if (line.isEmpty() || line.startsWith(u';'))
                continue;
            if (line.startsWith(u'[')) {
                if (!line.endsWith(u']') || line.size() < 3 || line.at(1) == u'-')
                    throw ParseError { QStringLiteral("bad section") };
                current = &addKey(line.mid(1, line.size() - 2));
            } else if (line.startsWith(u'"') || line.startsWith(u'@')) {
                if (!current)
                    throw ParseError { QStringLiteral("a value before the first section") };
                setValue(*current, parseValue(line));
            } else {
                throw ParseError { QStringLiteral("not a section nor a value") };
            }
        }
        return m_document;
    }

    int lineNumber() const { return int(m_line) + 1; }

private:
    // RegDocument::addKey and RegKey::setValue, found by name in one step rather than by a walk
    // through every key and value: a file of many values parses in one pass.
    RegKey &addKey(const QString &path)
    {
        const QString name = path.toCaseFolded();
        auto known = m_keyIndex.constFind(name);
        if (known == m_keyIndex.cend()) {
            known = m_keyIndex.insert(name, m_document.keys.size());
            m_document.keys.append(RegKey { path, {} });
        }
        return m_document.keys[*known];
    }
    void setValue(RegKey &key, const RegValue &value)
    {
        QHash<QString, qsizetype> &names = m_valueIndex[&key - m_document.keys.data()];
        const QString name = value.name.toCaseFolded();
        const auto known = names.constFind(name);
        if (known == names.cend()) {
            names.insert(name, key.values.size());
            key.values.append(value);
            return;
        }
        key.values[*known].type = value.type;
        key.values[*known].data = value.data;
    }

    RegValue parseValue(const QString &line)
    {
        RegValue value;
        qsizetype pos = 0;
        if (line.at(0) == u'@')
            pos = 1;
        else
            value.name = unquote(line, pos);
        while (pos < line.size() && line.at(pos).isSpace())
            ++pos;
        if (pos == line.size() || line.at(pos) != u'=')
            throw ParseError { QStringLiteral("no '=' after the value's name") };
        const QString rest = line.mid(pos + 1).trimmed();

        if (rest.startsWith(u'"')) {
            // Starts at the opening quote and comes back just past the closing one. As rest is
            // trimmed, anything still left after it is an error, a comment included.
            qsizetype end = 0;
            value.type = RegSz;
            value.data = RegStringData(unquote(rest, end));
            if (end != rest.size())
                throw ParseError { QStringLiteral("text after a quoted string") };
        } else if (rest.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            value.type = RegDword;
            value.data.resize(4);
            // Stored low byte first, as ReadInteger expects: 0000000a becomes 0a 00 00 00.
            qToLittleEndian(parseHexNumber(rest.mid(6), "dword"), value.data.data());
        } else if (rest.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            qsizetype colon = rest.indexOf(u':');
            if (colon < 0)
                throw ParseError { QStringLiteral("no ':' after hex") };
            // What stands between "hex" and the colon: nothing for `hex:`, "(2)" for `hex(2):`.
            // The number in the brackets is hexadecimal too, so `hex(b)` is type 11.
            const QString kind = rest.left(colon).mid(3);
            if (kind.isEmpty())
                value.type = RegBinary;
            else if (kind.startsWith(u'(') && kind.endsWith(u')'))
                value.type = parseHexNumber(kind.mid(1, kind.size() - 2), "type");
            else
                throw ParseError { QStringLiteral("bad hex type") };
            value.data = parseHexBytes(joinContinuations(rest.mid(colon + 1)));
            // Quoted strings need no such step: they were decoded with the whole text and
            // RegStringData stored them as UTF-8.
            if (m_utf16
                && (value.type == RegSz || value.type == RegExpandSz || value.type == RegMultiSz))
                value.data = utf16ToUtf8(value.data);
        } else {
            throw ParseError { QStringLiteral("unknown kind of value") };
        }
        return value;
    }

    // A hex list goes on over the next lines while a line ends in a backslash.
    QString joinContinuations(QString list)
    {
        list = list.trimmed();
        while (list.endsWith(u'\\')) {
            list.chop(1);
            // Moving m_line itself makes parse() go on after the list instead of reading its later
            // lines again. An error found in the joined bytes therefore names the list's last
            // line.
            if (++m_line == m_lines.size() || m_lines.at(m_line).trimmed().isEmpty())
                throw ParseError { QStringLiteral("a hex list breaks off") };
            list += m_lines.at(m_line).trimmed();
        }
        return list;
    }

    const QStringList &m_lines;
    const bool m_utf16;
    qsizetype m_line = 0;
    RegDocument m_document;
    // Each key's place in m_document.keys, and each of its values' place in it, by the name in
    // the letter case the registry compares names in.
    QHash<QString, qsizetype> m_keyIndex;
    QHash<qsizetype, QHash<QString, qsizetype>> m_valueIndex;
};

QString decode(const QByteArray &bytes, bool &utf16)
{
    static const QByteArray Utf16Bom("\xFF\xFE", 2);
    static const QByteArray Utf8Bom("\xEF\xBB\xBF", 3);
    utf16 = bytes.startsWith(Utf16Bom);
    QByteArray body = bytes;
    if (utf16)
        body.remove(0, Utf16Bom.size());
    else if (body.startsWith(Utf8Bom))
        body.remove(0, Utf8Bom.size());
    if (utf16 && body.size() % 2 != 0)
        throw ParseError { QStringLiteral("UTF-16 text of odd length") };
    // Stateless makes a sequence cut off at the end an error at once, not something kept for a
    // next call.
    QStringDecoder decoder(
        utf16 ? QStringDecoder::Utf16LE : QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(body);
    // A lone surrogate decodes without error from UTF-16 but cannot be written back as UTF-8: a
    // name holding one would change at the next write.
    if (decoder.hasError() || !QStringView(text).isValidUtf16())
        throw ParseError { QStringLiteral("bytes that are not valid %1")
                               .arg(utf16 ? QLatin1String("UTF-16") : QLatin1String("UTF-8")) };
    return text;
}

// The quoted form carries exactly the text's UTF-8 bytes and one terminating zero.
bool isPlainString(const QByteArray &data)
{
    // Exactly one zero, in last place: "A" with its zero passes, while empty data or a second zero
    // sends the value to the hex form.
    if (!data.endsWith('\0') || data.indexOf('\0') != data.size() - 1)
        return false;
    const QByteArray body = data.chopped(1);
    if (body.contains('\n') || body.contains('\r'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString is what runs the decoder; without it hasError() would have nothing
    // to report.
    const QString text = decoder(body);
    return !decoder.hasError();
}

// Appends the bytes to line, which comes in holding the name and the `hex:` part, and breaks where
// needed. A full continuation line holds 25 bytes: two spaces and 25 times three characters make
// 77, and the next byte would pass 78. The backslash comes on top of that width.
QByteArray hexList(QByteArray line, const QByteArray &data)
{
    QByteArray out;
    for (qsizetype i = 0; i < data.size(); ++i) {
        // Without the cast, a byte from 80 up would be sign-extended where char is signed and
        // print more than two digits.
        QByteArray byte = QByteArray::number(quint8(data.at(i)), 16).rightJustified(2, '0');
        if (i + 1 < data.size())
            byte += ',';
        // The first byte stays beside the prefix however long the name is, so a break comes only
        // after a comma.
        if (i > 0 && line.size() + byte.size() > HexLineWidth) {
            out += line + "\\\n";
            line = "  ";
        }
        line += byte;
    }
    return out + line;
}

QByteArray valueLine(const RegValue &value)
{
    QByteArray line = value.name.isEmpty() ? QByteArray("@") : quote(value.name.toUtf8());
    line += '=';
    if (value.type == RegSz && isPlainString(value.data))
        return line + quote(value.data.chopped(1));
    // A number whose data is not four bytes long falls through to `hex(4)`, which keeps its bytes
    // as they are.
    if (value.type == RegDword && value.data.size() == 4)
        return line + "dword:"
            + QByteArray::number(qFromLittleEndian<quint32>(value.data.constData()), 16)
                  .rightJustified(8, '0');
    line += value.type == RegBinary ? QByteArray("hex:")
                                    : "hex(" + QByteArray::number(value.type, 16) + "):";
    return hexList(line, value.data);
}

} // namespace

// The pointer leads into values and holds only until that list changes. An empty name finds the
// default value.
const RegValue *RegKey::value(const QString &name) const
{
    for (const RegValue &v : values)
        if (sameName(v.name, name))
            return &v;
    return nullptr;
}

void RegKey::setValue(const RegValue &value)
{
    for (RegValue &v : values) {
        if (sameName(v.name, value.name)) {
            // The name is left alone, so the spelling stored first survives a write in other
            // letter case.
            v.type = value.type;
            v.data = value.data;
            return;
        }
    }
    values.append(value);
}

const RegKey *RegDocument::key(const QString &path) const
{
    for (const RegKey &k : keys)
        if (sameName(k.path, path))
            return &k;
    return nullptr;
}

// The reference is good only until the next key is appended. Parent keys get no section of their
// own; hasKey finds them through their subkeys.
RegKey &RegDocument::addKey(const QString &path)
{
    for (RegKey &k : keys)
        if (sameName(k.path, path))
            return k;
    keys.append(RegKey { path, {} });
    return keys.last();
}

bool RegDocument::hasKey(const QString &path) const
{
    // The backslash keeps a mere common beginning from matching: `Software\Orv` does not exist
    // because `Software\Orvanel` does.
    const QString prefix = path + u'\\';
    for (const RegKey &k : keys)
        if (sameName(k.path, path) || k.path.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

QByteArray RegStringData(const QString &text)
{
    return text.toUtf8() + '\0';
}

std::optional<RegDocument> ParseRegText(const QByteArray &bytes, QString *error)
{
    QStringList lines;
    bool utf16 = false;
    try {
        lines = decode(bytes, utf16).split(u'\n');
    } catch (const ParseError &e) {
        if (error)
            *error = e.message;
        return std::nullopt;
    }
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // Declared outside the try block so that the handler can still ask it for the line reached. A
    // decoding error above has no line to name.
    Parser parser(lines, utf16);
    try {
        return parser.parse();
    } catch (const ParseError &e) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(parser.lineNumber()).arg(e.message);
        return std::nullopt;
    }
}

// Paths and names go out without any escape for line breaks, so callers must keep these out, as
// TRegistry does with fitsOnALine. An empty document gives just the header, which reads back as
// empty.
QByteArray RegText(const RegDocument &document)
{
    QByteArray text = Header.toUtf8() + "\n\n";
    for (const RegKey &key : document.keys) {
        text += '[' + key.path.toUtf8() + "]\n";
        for (const RegValue &value : key.values)
            text += valueLine(value) + '\n';
        text += '\n';
    }
    return text;
}
