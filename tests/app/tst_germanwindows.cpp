#include "app/ProgramWindows.h"
#include "browser/MainForm.h"
#include "dialogs/InfoForm.h"
#include "dialogs/RenameForm.h"
#include "dialogs/SaveTerrainForm.h"
#include "dialogs/WarningForm.h"
#include "landscape/LandscapeForm.h"
#include "tests/common/HeightfieldInfoFixtures.h"
#include "tests/common/SettingsSandbox.h"
#include "translations/ProgramLanguage.h"
#include "viewer/ViewerForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Every text a window shows or gives a screen reader as it is made, by the object and the
// property that hold it.
using WindowTexts = QMap<QString, QString>;

void Add(WindowTexts &texts, const QObject &holder, const char *property, const QString &text)
{
    if (!text.trimmed().isEmpty())
        texts.insert(holder.objectName() + u'.' + QLatin1String(property), text);
}

WindowTexts TextsOf(const QWidget &window)
{
    WindowTexts texts;
    Add(texts, window, "windowTitle", window.windowTitle());
    // The browser owns the other windows: each keeps to its own widgets.
    QList<const QWidget *> widgets { &window };
    for (const QWidget *child : window.findChildren<QWidget *>()) {
        if (child->window() == &window)
            widgets.append(child);
    }
    for (const QWidget *widget : widgets) {
        Add(texts, *widget, "accessibleName", widget->accessibleName());
        Add(texts, *widget, "accessibleDescription", widget->accessibleDescription());
        Add(texts, *widget, "toolTip", widget->toolTip());
        if (auto *label = qobject_cast<const QLabel *>(widget))
            Add(texts, *label, "text", label->text());
        if (auto *button = qobject_cast<const QAbstractButton *>(widget))
            Add(texts, *button, "text", button->text());
        if (auto *group = qobject_cast<const QGroupBox *>(widget))
            Add(texts, *group, "title", group->title());
        if (auto *box = qobject_cast<const QComboBox *>(widget)) {
            for (int i = 0; i < box->count(); ++i)
                Add(texts, *box, qPrintable(QStringLiteral("item%1").arg(i)), box->itemText(i));
        }
    }
    for (const QAction *action : window.findChildren<QAction *>()) {
        auto *owner = qobject_cast<const QWidget *>(action->parent());
        if (owner && owner->window() == &window)
            Add(texts, *action, "text", action->text());
    }
    return texts;
}

QMap<QString, QWidget *> WindowsByName(const ProgramWindows &windows)
{
    return { { "browser", &windows.Main() }, { "viewer", &windows.Viewer() },
        { "information", &windows.Info() }, { "warning", &windows.Warning() },
        { "rename", &windows.Rename() }, { "perspective", &windows.Landscape() },
        { "save as terrain", &windows.SaveTerrain() } };
}

// The windows as a first start makes them.
QMap<QString, WindowTexts> ProgramTexts()
{
    const SettingsSandbox settings;
    if (!settings.isValid())
        qFatal("no settings of the test's own");
    const ProgramWindows windows;
    QMap<QString, WindowTexts> texts;
    const QMap<QString, QWidget *> shown = WindowsByName(windows);
    for (auto window = shown.cbegin(); window != shown.cend(); ++window)
        texts.insert(window.key(), TextsOf(*window.value()));
    return texts;
}

// Texts German writes as English does, and the browser's title: the program's name and version.
const QStringList SameInGerman { "OK", "X:", "Y:", "Z:", "CRad:", "Crvm:", "NoData:", "Terrain" };
const QRegularExpression ProgramTitle(QStringLiteral("^Orvanel [0-9.]+$"));

} // namespace

// The windows as a user meets them: the information window with a terrain's header or another
// heightfield's values in it, each other window as it opens.
enum class Content { None, TerrainHeader, Heightfield };

Q_DECLARE_METATYPE(Content)

// With German chosen, every window shows German: no text the windows hold stays English, but for
// the few that German writes alike.
class tst_GermanWindows : public QObject
{
    Q_OBJECT

private slots:
    void everyTextInGerman_data();
    void everyTextInGerman();
    void textsFitTheirControls_data();
    void textsFitTheirControls();
    void germanTypography();
    void germanTranslationsTypography();

private:
    QMap<QString, WindowTexts> english;
    QMap<QString, WindowTexts> german;
};

void tst_GermanWindows::everyTextInGerman_data()
{
    english = ProgramTexts();
    {
        const ProgramLanguage language(QStringList { "de" });
        QCOMPARE(language.language().left(2), QStringLiteral("de"));
        german = ProgramTexts();
    }
    QTest::addColumn<QString>("window");
    for (const QString &window : english.keys())
        QTest::newRow(qPrintable(window)) << window;
}

void tst_GermanWindows::everyTextInGerman()
{
    QFETCH(QString, window);
    const WindowTexts &inEnglish = english.value(window);
    const WindowTexts &inGerman = german.value(window);
    QVERIFY(!inEnglish.isEmpty());
    QCOMPARE(inGerman.keys(), inEnglish.keys());
    QStringList stillEnglish;
    for (auto text = inEnglish.cbegin(); text != inEnglish.cend(); ++text) {
        if (inGerman.value(text.key()) == text.value() && !SameInGerman.contains(text.value())
            && !ProgramTitle.match(text.value()).hasMatch())
            stillEnglish << text.key() + u'=' + text.value();
    }
    QVERIFY2(stillEnglish.isEmpty(), qPrintable(stillEnglish.join(u'\n')));
}

void tst_GermanWindows::textsFitTheirControls_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("window");
    QTest::addColumn<Content>("content");
    const QList<std::pair<const char *, Content>> windows { { "browser", Content::None },
        { "viewer", Content::None }, { "information", Content::TerrainHeader },
        { "information", Content::Heightfield }, { "warning", Content::None },
        { "rename", Content::None }, { "perspective", Content::None },
        { "save as terrain", Content::None } };
    for (const char *language : { "en", "de" }) {
        for (const auto &[window, content] : windows) {
            QTest::addRow("%s %s%s", language, window,
                content == Content::Heightfield ? " of a heightfield" : "")
                << QString(language) << QString(window) << content;
        }
    }
}

namespace {

// Whether the control shows its whole text: a push button's width is at least the style's
// minimum, whatever its text, so its text is measured alone.
bool ShowsWholeText(const QWidget &widget, const QString &text)
{
    if (auto *label = qobject_cast<const QLabel *>(&widget); label && label->wordWrap())
        return label->heightForWidth(label->width()) <= label->height();
    if (auto *button = qobject_cast<const QPushButton *>(&widget)) {
        QString shown = text;
        shown.remove(u'&');
        return button->fontMetrics().horizontalAdvance(shown) < button->width();
    }
    return widget.sizeHint().width() <= widget.width();
}

} // namespace

// German runs longer than English: each text, shown, has the room it needs, none cut off.
void tst_GermanWindows::textsFitTheirControls()
{
    QFETCH(QString, language);
    QFETCH(QString, window);
    QFETCH(Content, content);
    const SettingsSandbox settings;
    QVERIFY(settings.isValid());
    const ProgramLanguage chosen(QStringList { language });
    const ProgramWindows windows;
    if (content == Content::TerrainHeader) {
        windows.Info().SetHeader({ 512, 513, 513, 30, 30, 30, 6370, 0, 33, 13 });
        windows.Info().SetFileName(QStringLiteral("/home/ann/Terrains/RealisticTerrain.ter"));
    } else if (content == Content::Heightfield) {
        windows.Info().SetHeightfieldInfo(fixtures::SrtmTileInfo());
        windows.Info().SetFileName(QStringLiteral("/data/srtm/N45E006.hgt"));
    }
    QWidget &form = *WindowsByName(windows).value(window);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QStringList cut;
    for (const QWidget *widget : form.findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->window() != &form)
            continue;
        const auto *label = qobject_cast<const QLabel *>(widget);
        const auto *button = qobject_cast<const QAbstractButton *>(widget);
        const QString text = label ? label->text() : button ? button->text() : QString();
        if (!text.isEmpty() && !ShowsWholeText(*widget, text)) {
            cut << QStringLiteral("%1 \"%2\": needs %3, has %4 × %5")
                       .arg(widget->objectName(), text)
                       .arg(widget->sizeHint().width())
                       .arg(widget->width())
                       .arg(widget->height());
        }
    }
    form.hide();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

namespace {

// What German typography does not write: a decimal point between digits (German writes a comma),
// a name in straight quotes (German quotes „so“), two spaces after a full stop.
QString TypographyFault(const QString &text)
{
    static const QRegularExpression decimalPoint(QStringLiteral("\\d\\.\\d"));
    static const QRegularExpression straightQuotes(QStringLiteral("'[^' ][^']*'"));
    if (text.contains(decimalPoint))
        return QStringLiteral("a decimal point");
    if (text.contains(straightQuotes))
        return QStringLiteral("straight quotes");
    if (text.contains(QLatin1String("  ")))
        return QStringLiteral("a double space");
    return {};
}

} // namespace

// Every window in German, with German numbers, as a user meets it: a terrain viewed, its header
// and another heightfield's values in Information.
void tst_GermanWindows::germanTypography()
{
    const ProgramLanguage chosen(QStringList { "de" });
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QStringList faults;
    for (const Content content : { Content::TerrainHeader, Content::Heightfield }) {
        const SettingsSandbox settings;
        QVERIFY(settings.isValid());
        const ProgramWindows windows;
        if (content == Content::TerrainHeader)
            windows.Info().SetHeader({ 512, 513, 513, 30, 30, 30, 6370, 0, 33, 13 });
        else
            windows.Info().SetHeightfieldInfo(fixtures::SrtmTileInfo());
        const QMap<QString, QWidget *> shown = WindowsByName(windows);
        for (auto window = shown.cbegin(); window != shown.cend(); ++window) {
            const WindowTexts texts = TextsOf(*window.value());
            for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
                const QString fault = TypographyFault(text.value());
                if (!fault.isEmpty() && !ProgramTitle.match(text.value()).hasMatch())
                    faults << QStringLiteral("%1 %2 \"%3\": %4")
                                  .arg(window.key(), text.key(), text.value(), fault);
            }
        }
        // The status bars' panels, which hold texts the labels above do not.
        for (const QLabel *panel : windows.Viewer().findChildren<QLabel *>()) {
            const QString fault = TypographyFault(panel->text());
            if (!fault.isEmpty())
                faults << QStringLiteral("viewer panel \"%1\": %2").arg(panel->text(), fault);
        }
    }
    QLocale::setDefault(QLocale::c());
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// Every German text, message boxes' and the command's too, as the translation file holds it:
// no straight quotes around a name, no double space.
void tst_GermanWindows::germanTranslationsTypography()
{
#ifdef Q_OS_WIN
    QSKIP("the translation file is one for both systems, and read where it was built");
#else
    QFile file(QStringLiteral(ORVANEL_GERMAN_TRANSLATIONS));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QXmlStreamReader xml(&file);
    QStringList faults;
    int read = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("translation"))
            continue;
        ++read;
        // A plural's forms stand a line each, indented.
        const QStringList forms = xml.readElementText(QXmlStreamReader::IncludeChildElements)
                                      .split(u'\n', Qt::SkipEmptyParts);
        for (const QString &form : forms) {
            const QString text = form.trimmed();
            // Decimal points are the numbers' own: they come from the locale, not from here.
            const QString fault = TypographyFault(text);
            if (!fault.isEmpty() && fault != QLatin1String("a decimal point"))
                faults << QStringLiteral("\"%1\": %2").arg(text, fault);
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(read > 200);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
#endif
}

QTEST_MAIN(tst_GermanWindows)
#include "tst_germanwindows.moc"
