#include "app/ProgramWindows.h"
#include "browser/MainForm.h"
#include "dialogs/InfoForm.h"
#include "dialogs/RenameForm.h"
#include "dialogs/SaveTerrainForm.h"
#include "dialogs/WarningForm.h"
#include "landscape/LandscapeForm.h"
#include "tests/common/SettingsSandbox.h"
#include "translations/ProgramLanguage.h"
#include "viewer/ViewerForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

QMap<QString, QWidget *> WindowsByName(const ProgramWindows &windows)
{
    return { { "browser", &windows.Main() }, { "viewer", &windows.Viewer() },
        { "information", &windows.Info() }, { "warning", &windows.Warning() },
        { "rename", &windows.Rename() }, { "perspective", &windows.Landscape() },
        { "save as terrain", &windows.SaveTerrain() } };
}

// The texts that share one set of access keys, by where they are: each menu's items, and each
// window's controls with its menu bar's titles.
using KeyGroups = QMap<QString, QStringList>;

void AddMenus(KeyGroups &groups, const QString &window, const QWidget &form)
{
    for (const QMenu *menu : form.findChildren<QMenu *>()) {
        // The browser owns the other windows: each keeps to its own menus.
        const QWidget *owner = menu->parentWidget();
        while (qobject_cast<const QMenu *>(owner))
            owner = owner->parentWidget();
        if (!owner || owner->window() != &form)
            continue;
        QStringList &texts = groups[window + u' ' + menu->objectName()];
        for (const QAction *item : menu->actions()) {
            if (!item->isSeparator() && item->isVisible())
                texts << item->text();
        }
    }
}

void AddControls(KeyGroups &groups, const QString &window, const QWidget &form)
{
    QStringList &texts = groups[window];
    for (const QWidget *widget : form.findChildren<QWidget *>()) {
        if (widget->window() != &form)
            continue;
        if (auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
        // A label's key moves the focus to its buddy; without one it has none.
        if (auto *label = qobject_cast<const QLabel *>(widget); label && label->buddy())
            texts << label->text();
        if (auto *group = qobject_cast<const QGroupBox *>(widget))
            texts << group->title();
        if (auto *bar = qobject_cast<const QMenuBar *>(widget)) {
            for (const QAction *title : bar->actions())
                texts << title->text();
        }
    }
}

// The windows as a first start makes them, in the language asked for.
KeyGroups ProgramKeyGroups(const QString &language)
{
    const SettingsSandbox settings;
    if (!settings.isValid())
        qFatal("no settings of the test's own");
    const ProgramLanguage chosen(QStringList { language });
    // A language that is not found would check English twice.
    if (language != u"en" && !chosen.language().startsWith(language))
        qFatal("no texts in %s", qPrintable(language));
    const ProgramWindows windows;
    KeyGroups groups;
    const QMap<QString, QWidget *> forms = WindowsByName(windows);
    for (auto form = forms.cbegin(); form != forms.cend(); ++form) {
        AddMenus(groups, form.key(), *form.value());
        AddControls(groups, form.key(), *form.value());
    }
    return groups;
}

// "Alt+T: Real-&time Water, Save as &Terrain..." for each key that more than one text takes.
QStringList Clashes(const QStringList &texts)
{
    QMap<QKeySequence, QStringList> byKey;
    for (const QString &text : texts) {
        if (const QKeySequence key = QKeySequence::mnemonic(text); !key.isEmpty())
            byKey[key] << text;
    }
    QStringList clashes;
    for (auto key = byKey.cbegin(); key != byKey.cend(); ++key) {
        if (key.value().size() > 1)
            clashes << key.key().toString() + QStringLiteral(": ")
                    + key.value().join(QStringLiteral(", "));
    }
    return clashes;
}

} // namespace

// From the keyboard every item of a menu, and every control of a window, is reached by its own
// access key, in every language: two that share one take turns, and neither is chosen at once.
class tst_AccessKeys : public QObject
{
    Q_OBJECT

private slots:
    void keysAreUnique_data();
    void keysAreUnique();
};

void tst_AccessKeys::keysAreUnique_data()
{
    QTest::addColumn<QStringList>("texts");
    for (const char *language : { "en", "de" }) {
        const KeyGroups groups = ProgramKeyGroups(language);
        for (auto group = groups.cbegin(); group != groups.cend(); ++group)
            QTest::addRow("%s %s", language, qPrintable(group.key())) << group.value();
    }
}

void tst_AccessKeys::keysAreUnique()
{
    QFETCH(QStringList, texts);
    const QStringList clashes = Clashes(texts);
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u'\n')));
}

QTEST_MAIN(tst_AccessKeys)
#include "tst_accesskeys.moc"
