#include "ProgramLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// lrelease's .qm files are built into the program; Qt's own come from Qt's translations folder
// (Debian's qt6-translations-l10n), or, where the program ships them itself, are built in too.
const QString ProgramTexts = QStringLiteral(":/i18n");

// English, or the C locale's untranslated texts.
bool IsSourceLanguage(const QString &name)
{
    return QLocale(name).language() == QLocale::English || name == u"C" || name == u"POSIX";
}

bool LoadQtTexts(QTranslator &translator, const QLocale &locale)
{
    const QString prefix = QStringLiteral("qtbase");
    const QString separator = QStringLiteral("_");
    return translator.load(
               locale, prefix, separator, QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || translator.load(locale, prefix, separator, ProgramTexts);
}

} // namespace

ProgramLanguage::ProgramLanguage(const QStringList &uiLanguages)
{
    for (const QString &name : uiLanguages) {
        if (IsSourceLanguage(name))
            return;
        if (!m_program.load(
                QLocale(name), QStringLiteral("orvanel"), QStringLiteral("_"), ProgramTexts))
            continue;
        m_programInstalled = QCoreApplication::installTranslator(&m_program);
        // Qt's buttons in the program's language, not in one it does not speak.
        if (LoadQtTexts(m_qt, QLocale(m_program.language())))
            m_qtInstalled = QCoreApplication::installTranslator(&m_qt);
        return;
    }
}

ProgramLanguage::~ProgramLanguage()
{
    if (m_qtInstalled)
        QCoreApplication::removeTranslator(&m_qt);
    if (m_programInstalled)
        QCoreApplication::removeTranslator(&m_program);
}

QString ProgramLanguage::language() const
{
    return m_programInstalled ? m_program.language() : QString();
}
