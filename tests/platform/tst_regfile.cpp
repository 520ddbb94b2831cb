/*
 * Tests how ParseRegText turns registry text into a RegDocument and how RegText turns a document
 * back into text. The data tables pair one value line with the RegValue it stands for; parsesValue
 * checks the reading, while writesValue checks the writing and then parses the written text again.
 * Other tests take whole texts (repeated sections, malformed input, UTF-16, wrapped hex lists) or
 * a document built by hand. The comparison and printing functions at the top let QCOMPARE work on
 * RegValue.
 */
#include "platform/RegFile.h"

#include <QTest>

Q_DECLARE_METATYPE(RegValue)

bool operator==(const RegValue &a, const RegValue &b)
{
    // The name is compared with its letter case, so a test notices when a replaced value takes
    // over the new spelling instead of keeping the old one.
    return a.name == b.name && a.type == b.type && a.data == b.data;
}

namespace QTest {
template <> char *toString(const RegValue &value)
{
    // The bytes are shown as hex so that zeros and invalid UTF-8 stay visible: a dword of 10
    // prints as type 4 data 0a,00,00,00. qstrdup makes the heap copy that QTest releases after
    // printing.
    return qstrdup(QStringLiteral("\"%1\" type %2 data %3")
                       .arg(value.name)
                       .arg(value.type)
                       .arg(QString::fromLatin1(value.data.toHex(',')))
                       .toUtf8()
                       .constData());
}
} // namespace QTest

namespace {

const QByteArray Header = "Windows Registry Editor Version 5.00\n\n";
const QByteArray Section = "[HKEY_CURRENT_USER\\Software\\Orvanel]\n";
const QString KeyPath = QStringLiteral("HKEY_CURRENT_USER\\Software\\Orvanel");

QByteArray bytes(std::initializer_list<int> list)
{
    // Built byte by byte because the data holds zeros, at which a QByteArray made from a plain
    // string literal would end.
    QByteArray result;
    for (int b : list)
        result += char(b);
    return result;
}

QByteArray utf16(const QString &text)
{
    // The length is given in bytes, two for each QChar, because ASCII text in UTF-16 is full of
    // zeros. Nothing is validated on the way, which rejects_data needs for its lone surrogate.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

} // namespace

class TestRegFile : public QObject
{
    Q_OBJECT

private slots:
    void parsesValue_data();
    void parsesValue();
    void parsesSectionsCommentsAndLineEnds();
    void rejects_data();
    void rejects();
    void readsUtf16Export();
    void writesValue_data();
    void writesValue();
    void wrapsLongHexLists();
    void findsKeysAndValues();
};

void TestRegFile::parsesValue_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<RegValue>("expected");

    // The data of a string includes its terminating zero, so this value is four bytes: 43 3a 5c
    // 00.
    QTest::newRow("string with an escaped backslash") << QByteArray(
        R"("LastDir"="C:\\")") << RegValue { "LastDir", RegSz, "C:\\" + bytes({ 0 }) };
    QTest::newRow("string with escaped quotes") << QByteArray(
        R"("a"="say \"hi\"")") << RegValue { "a", RegSz, "say \"hi\"" + bytes({ 0 }) };
    QTest::newRow("empty string") << QByteArray(R"("a"="")")
                                  << RegValue { "a", RegSz, bytes({ 0 }) };
    QTest::newRow("string in UTF-8") << QByteArray("\"a\"=\"\xC3\xA4z\"")
                                     << RegValue { "a", RegSz, bytes({ 0xC3, 0xA4, 'z', 0 }) };
    // The digits give the highest byte first, the data holds the lowest first: 0000000a becomes 0a
    // 00 00 00.
    QTest::newRow("dword") << QByteArray("\"a\"=dword:0000000a")
                           << RegValue { "a", RegDword, bytes({ 10, 0, 0, 0 }) };
    QTest::newRow("negative dword, upper case") << QByteArray(
        "\"a\"=DWORD:FFFFFED4") << RegValue { "a", RegDword, bytes({ 0xD4, 0xFE, 0xFF, 0xFF }) };
    QTest::newRow("binary") << QByteArray("\"a\"=hex:01,ff")
                            << RegValue { "a", RegBinary, bytes({ 1, 0xFF }) };
    QTest::newRow("empty binary") << QByteArray("\"a\"=hex:") << RegValue { "a", RegBinary, {} };
    // A backslash at the end of a line continues the list, and the blanks that begin the next line
    // do not count. The seven bytes are %HOME% and the zero; nothing is expanded.
    QTest::newRow("expandable string over two lines")
        << QByteArray("\"a\"=hex(2):25,48,\\\n  4f,4d,45,25,00")
        << RegValue { "a", RegExpandSz, QByteArray("%HOME%") + bytes({ 0 }) };
    // The number in brackets is hexadecimal, so b is type 11.
    QTest::newRow("type of two hex digits")
        << QByteArray("\"a\"=hex(b):01,02,03,04,05,06,07,08")
        << RegValue { "a", 11, bytes({ 1, 2, 3, 4, 5, 6, 7, 8 }) };
    QTest::newRow("type 0 without data") << QByteArray("\"a\"=hex(0):") << RegValue { "a", 0, {} };
    QTest::newRow("default value")
        << QByteArray(R"(@="x")") << RegValue { "", RegSz, "x" + bytes({ 0 }) };
    QTest::newRow("name with escapes")
        << QByteArray(R"("a\\b \"c\""=dword:00000001)")
        << RegValue { "a\\b \"c\"", RegDword, bytes({ 1, 0, 0, 0 }) };
    QTest::newRow("spaces around the equals sign") << QByteArray(
        "  \"a\" = dword:00000001  ") << RegValue { "a", RegDword, bytes({ 1, 0, 0, 0 }) };
}

void TestRegFile::parsesValue()
{
    QFETCH(QByteArray, line);
    QFETCH(RegValue, expected);

    QString error;
    const std::optional<RegDocument> document
        = ParseRegText(Header + Section + line + '\n', &error);
    QVERIFY2(document, qPrintable(error));
    QCOMPARE(document->keys.size(), 1);
    QCOMPARE(document->keys.first().path, KeyPath);
    QCOMPARE(document->keys.first().values, QList<RegValue> { expected });
}

void TestRegFile::parsesSectionsCommentsAndLineEnds()
{
    const QByteArray text = "Windows Registry Editor Version 5.00\r\n"
                            "\r\n"
                            "; written by hand\r\n"
                            "[HKEY_CURRENT_USER\\Software\\Orvanel]\r\n"
                            "\"x\"=dword:00000001\r\n"
                            "\"Y\"=dword:00000002\r\n"
                            "\r\n"
                            "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
                            "\r\n"
                            "[hkey_current_user\\software\\orvanel]\r\n"
                            "\"y\"=\"later\"\r\n";
    QString error;
    const std::optional<RegDocument> document = ParseRegText(text, &error);
    QVERIFY2(document, qPrintable(error));
    // A section met again adds to the first one, and a value given again replaces the earlier.
    QCOMPARE(document->keys.size(), 2);
    // The y of the third section meets Y from the first: the value keeps its place and its
    // spelling but takes the new type and data. The section's path differs only in letter case, so
    // no third key appears.
    QCOMPARE(document->keys.at(0).values,
        (QList<RegValue> {
            { "x", RegDword, bytes({ 1, 0, 0, 0 }) }, { "Y", RegSz, "later" + bytes({ 0 }) } }));
    QCOMPARE(document->keys.at(1).path, QStringLiteral("HKEY_CURRENT_USER\\Software\\Other"));
    QVERIFY(document->keys.at(1).values.isEmpty());
}

void TestRegFile::rejects_data()
{
    QTest::addColumn<QByteArray>("text");

    // A valid beginning, so that in the rows that use it the added text alone is the reason for
    // the refusal.
    const QByteArray start = Header + Section;
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("no header") << Section + "\"a\"=dword:00000001\n";
    QTest::newRow("value before any section") << Header + "\"a\"=dword:00000001\n";
    QTest::newRow("string without its closing quote") << start + "\"a\"=\"text\n";
    QTest::newRow("string over two lines") << start + "\"a\"=\"one\ntwo\"\n";
    // The text holds a backslash and the letter n here, not a line break.
    QTest::newRow("unknown escape") << start + "\"a\"=\"\\n\"\n";
    QTest::newRow("text after a string") << start + "\"a\"=\"x\" y\n";
    QTest::newRow("dword of nine digits") << start + "\"a\"=dword:000000001\n";
    QTest::newRow("dword without digits") << start + "\"a\"=dword:\n";
    QTest::newRow("dword not hexadecimal") << start + "\"a\"=dword:0000000g\n";
    QTest::newRow("byte of three digits") << start + "\"a\"=hex:123\n";
    QTest::newRow("byte not hexadecimal") << start + "\"a\"=hex:zz\n";
    QTest::newRow("type not hexadecimal") << start + "\"a\"=hex(q):00\n";
    QTest::newRow("hex list going on past the end") << start + "\"a\"=hex:00,\\\n";
    // The registry editor's syntax for deletions is an error here and is not skipped, neither for
    // a value nor, in the next row, for a key.
    QTest::newRow("value deletion") << start + "\"a\"=-\n";
    QTest::newRow("key deletion") << Header + "[-HKEY_CURRENT_USER\\Software\\Orvanel]\n";
    QTest::newRow("stray line") << start + "hello\n";
    QTest::newRow("bytes that are not UTF-8") << start + "\"a\"=\"\xFF\"\n";
    // After the mark come W as two bytes and a single x: three bytes, which cannot be split into
    // 16-bit units.
    QTest::newRow("UTF-16 of odd length") << QByteArray("\xFF\xFE", 2) + utf16("W") + 'x';
    QTest::newRow("UTF-16 with a lone surrogate") << QByteArray("\xFF\xFE", 2)
            + utf16(QString::fromLatin1(Header + "[HKEY_CURRENT_USER\\") + QChar(0xD800) + "]\n");
}

void TestRegFile::rejects()
{
    QFETCH(QByteArray, text);
    QString error;
    QVERIFY(!ParseRegText(text, &error));
    QVERIFY(!error.isEmpty());
}

// The registry editor exports UTF-16LE with a byte-order mark and CRLF line ends; the bytes of its
// hex(2) strings are UTF-16 too.
void TestRegFile::readsUtf16Export()
{
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                        "[HKEY_CURRENT_USER\\Software\\Orvanel]\r\n"
                                        "\"LastDir\"=\"C:\\\\Program Files\\\\\u00e4\"\r\n"
                                        "\"ShowRaw\"=dword:00000001\r\n"
                                        "\"Temp\"=hex(2):25,00,54,00,4d,00,50,00,25,00,00,00\r\n"
                                        "\"Blob\"=hex:25,00\r\n\r\n");
    QString error;
    const std::optional<RegDocument> document
        = ParseRegText(QByteArray("\xFF\xFE", 2) + utf16(text), &error);
    QVERIFY2(document, qPrintable(error));
    QCOMPARE(document->keys.size(), 1);
    // The 12 bytes of Temp become the six of %TMP% and its zero, while Blob, plain binary, keeps
    // its 25,00: whether the bytes are converted depends on the type.
    QCOMPARE(document->keys.first().values,
        (QList<RegValue> {
            { "LastDir", RegSz,
                QStringLiteral("C:\\Program Files\\\u00e4").toUtf8() + bytes({ 0 }) },
            { "ShowRaw", RegDword, bytes({ 1, 0, 0, 0 }) },
            { "Temp", RegExpandSz, "%TMP%" + bytes({ 0 }) },
            { "Blob", RegBinary, bytes({ 0x25, 0 }) } }));

    // A byte-order mark in front of UTF-8 text is accepted too and must not count as part of the
    // header line.
    const std::optional<RegDocument> withUtf8Bom
        = ParseRegText("\xEF\xBB\xBF" + Header + Section + "\"a\"=\"b\"\n", &error);
    QVERIFY2(withUtf8Bom, qPrintable(error));
    QCOMPARE(withUtf8Bom->keys.first().values.size(), 1);
}

void TestRegFile::writesValue_data()
{
    QTest::addColumn<RegValue>("value");
    QTest::addColumn<QByteArray>("line");

    // A string is written in quotes only when that form gives back the same bytes. The rows below
    // with an inner zero, no final zero, a line break or invalid UTF-8 use hex(1), the list form
    // of the same type.
    QTest::newRow("string") << RegValue { "LastDir", RegSz, "C:\\" + bytes({ 0 }) }
                            << QByteArray(R"("LastDir"="C:\\")");
    QTest::newRow("string with quotes in its name and text")
        << RegValue { "a\"b", RegSz, "\"q\"" + bytes({ 0 }) } << QByteArray(R"("a\"b"="\"q\"")");
    QTest::newRow("empty string") << RegValue { "a", RegSz, bytes({ 0 }) }
                                  << QByteArray(R"("a"="")");
    QTest::newRow("string in UTF-8")
        << RegValue { "a", RegSz, bytes({ 0xC3, 0xA4, 0 }) } << QByteArray("\"a\"=\"\xC3\xA4\"");
    QTest::newRow("string with a zero inside") << RegValue { "a", RegSz, bytes({ 'a', 0, 'b', 0 }) }
                                               << QByteArray("\"a\"=hex(1):61,00,62,00");
    QTest::newRow("string without its terminating zero")
        << RegValue { "a", RegSz, "ab" } << QByteArray("\"a\"=hex(1):61,62");
    QTest::newRow("string with a line break")
        << RegValue { "a", RegSz, bytes({ 'a', '\n', 0 }) } << QByteArray("\"a\"=hex(1):61,0a,00");
    // Inside a value the mark is plain text and has to survive. The literal is split because b is
    // a hex digit and would otherwise be read as part of the escape before it.
    QTest::newRow("string that begins with a byte-order mark")
        << RegValue { "a", RegSz, bytes({ 0xEF, 0xBB, 0xBF, 'b', 0 }) }
        << QByteArray("\"a\"=\"\xEF\xBB\xBF"
                      "b\"");
    QTest::newRow("string that is not UTF-8")
        << RegValue { "a", RegSz, bytes({ 0xFF, 0 }) } << QByteArray("\"a\"=hex(1):ff,00");
    QTest::newRow("integer") << RegValue { "GlobalWaterLevel", RegDword,
        bytes({ 0xD4, 0xFE, 0xFF, 0xFF }) }
                             << QByteArray("\"GlobalWaterLevel\"=dword:fffffed4");
    // The dword form stands for exactly four bytes, so another length is written as a list with
    // the type number 4.
    QTest::newRow("dword of two bytes")
        << RegValue { "a", RegDword, bytes({ 1, 0 }) } << QByteArray("\"a\"=hex(4):01,00");
    QTest::newRow("expandable string") << RegValue { "a", RegExpandSz, "%H%" + bytes({ 0 }) }
                                       << QByteArray("\"a\"=hex(2):25,48,25,00");
    QTest::newRow("binary") << RegValue { "a", RegBinary, bytes({ 1, 0xFF }) }
                            << QByteArray("\"a\"=hex:01,ff");
    QTest::newRow("type of two hex digits")
        << RegValue { "a", 11, bytes({ 1, 2 }) } << QByteArray("\"a\"=hex(b):01,02");
    QTest::newRow("type 0 without data") << RegValue { "a", 0, {} } << QByteArray("\"a\"=hex(0):");
    QTest::newRow("default value")
        << RegValue { "", RegSz, "x" + bytes({ 0 }) } << QByteArray("@=\"x\"");
}

void TestRegFile::writesValue()
{
    QFETCH(RegValue, value);
    QFETCH(QByteArray, line);

    const RegDocument document { { RegKey { KeyPath, { value } } } };
    const QByteArray text = RegText(document);
    QCOMPARE(text, Header + Section + line + "\n\n");

    // Reading the text back must give the value unchanged, with its type and final zero. The error
    // argument may be left out.
    const std::optional<RegDocument> back = ParseRegText(text);
    QVERIFY(back);
    QCOMPARE(back->keys.first().values, QList<RegValue> { value });
}

void TestRegFile::wrapsLongHexLists()
{
    QByteArray data;
    for (int i = 0; i < 300; ++i)
        data += char(i);
    const RegValue value { "Long", RegBinary, data };
    const QByteArray text = RegText(RegDocument { { RegKey { KeyPath, { value } } } });

    const QList<QByteArray> lines = text.split('\n');
    // Unwrapped, the split would give only 6 pieces. The 300 bytes need about 900 characters, so
    // at 80 to a line the data alone takes at least 12 lines.
    QVERIFY(lines.size() > 10);
    for (const QByteArray &line : lines)
        QVERIFY2(line.size() <= 80, line.constData());
    const std::optional<RegDocument> back = ParseRegText(text);
    QVERIFY(back);
    QCOMPARE(back->keys.first().values, QList<RegValue> { value });
}

void TestRegFile::findsKeysAndValues()
{
    RegDocument document;
    document.addKey("HKEY_CURRENT_USER\\Software\\Orvanel\\Sub");
    // The reference points into document.keys, so it is taken after the last new key was added.
    // The later addKey for the same path in other letter case adds nothing and leaves it valid.
    RegKey &key = document.addKey("HKEY_CURRENT_USER\\Software\\Other");
    key.setValue({ "Width", RegDword, bytes({ 1, 0, 0, 0 }) });
    key.setValue({ "Height", RegDword, bytes({ 2, 0, 0, 0 }) });

    // A key exists through a subkey's section; a mere prefix of a key's name is no key.
    QVERIFY(document.hasKey("hkey_current_user\\software\\orvanel"));
    QVERIFY(!document.hasKey("HKEY_CURRENT_USER\\Software\\Orv"));
    QVERIFY(!document.hasKey("HKEY_CURRENT_USER\\Software\\Orvanel\\Sub\\Deeper"));
    // hasKey also counts a key that merely lies on the path to a section; key finds only one that
    // has a section of its own.
    QVERIFY(!document.key("HKEY_CURRENT_USER\\Software\\Orvanel"));
    QCOMPARE(&document.addKey("HKEY_CURRENT_USER\\SOFTWARE\\OTHER"), &document.keys[1]);

    // A value given in other letter case is the same value: it is replaced in its place, with
    // its type, and keeps the name it had.
    QVERIFY(key.value("WIDTH"));
    key.setValue({ "width", RegSz, "w" + bytes({ 0 }) });
    QCOMPARE(key.values,
        (QList<RegValue> { { "Width", RegSz, "w" + bytes({ 0 }) },
            { "Height", RegDword, bytes({ 2, 0, 0, 0 }) } }));
}

QTEST_GUILESS_MAIN(TestRegFile)
#include "tst_regfile.moc"
