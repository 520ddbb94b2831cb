#pragma once

#include <QStringList>
#include <QTranslator>

// The program's texts, and Qt's own (standard buttons, the file dialog), in the first of the
// user's languages that Orvanel speaks, for as long as it lives. English is the language of the
// code: a user who puts English before any translation gets it, as does one whose languages
// Orvanel does not speak.
class ProgramLanguage
{
public:
    // uiLanguages in the order the user prefers them, as QLocale::uiLanguages() gives them.
    explicit ProgramLanguage(const QStringList &uiLanguages);
    ~ProgramLanguage();
    ProgramLanguage(const ProgramLanguage &) = delete;
    ProgramLanguage &operator=(const ProgramLanguage &) = delete;

    // The language the texts are shown in, such as "de"; empty for English.
    QString language() const;
    // Whether Qt's own texts were found in that language too.
    bool qtTexts() const { return m_qtInstalled; }

private:
    QTranslator m_program;
    QTranslator m_qt;
    bool m_programInstalled = false;
    bool m_qtInstalled = false;
};
