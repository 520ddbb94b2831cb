#include "translations/ProgramLanguage.h"

#include <QCoreApplication>
#include <QTest>

// The user's languages decide which texts the program shows: the first one it speaks, unless
// English comes before it; Qt's own buttons follow the program's language.
class tst_ProgramLanguage : public QObject
{
    Q_OBJECT

private slots:
    void firstLanguageSpoken_data();
    void firstLanguageSpoken();
    void textsAndQtButtonsInGerman();
    void englishAgainWhenGone();
};

void tst_ProgramLanguage::firstLanguageSpoken_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("language");

    QTest::newRow("German") << QStringList { "de" } << "de";
    QTest::newRow("German of Austria") << QStringList { "de-AT", "en" } << "de";
    QTest::newRow("French first, unspoken") << QStringList { "fr-FR", "de-CH" } << "de";
    QTest::newRow("English before German") << QStringList { "en-GB", "de" } << "";
    QTest::newRow("English alone") << QStringList { "en-US" } << "";
    QTest::newRow("C locale") << QStringList { "C" } << "";
    QTest::newRow("no language spoken") << QStringList { "fr", "ja" } << "";
    QTest::newRow("none given") << QStringList {} << "";
}

void tst_ProgramLanguage::firstLanguageSpoken()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, language);

    const ProgramLanguage chosen(uiLanguages);
    QCOMPARE(chosen.language().left(2), language);
    QCOMPARE(chosen.qtTexts(), !language.isEmpty());
}

void tst_ProgramLanguage::textsAndQtButtonsInGerman()
{
    const ProgramLanguage german(QStringList { "de-DE" });
    QCOMPARE(QCoreApplication::translate("TfrmMain", "&Delete"), QStringLiteral("&Löschen"));
    // Qt's standard buttons, as message boxes and button boxes show them.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

void tst_ProgramLanguage::englishAgainWhenGone()
{
    {
        const ProgramLanguage german(QStringList { "de" });
    }
    QCOMPARE(QCoreApplication::translate("TfrmMain", "&Delete"), QStringLiteral("&Delete"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

QTEST_GUILESS_MAIN(tst_ProgramLanguage)
#include "tst_programlanguage.moc"
