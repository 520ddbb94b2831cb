#include "ConsoleProgress.h"

#include <algorithm>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

ConsoleProgress::ConsoleProgress(std::FILE *to, bool shown)
    : m_to(to)
    , m_shown(shown)
{
}

ConsoleProgress::~ConsoleProgress()
{
    clear();
}

bool ConsoleProgress::IsTerminal(std::FILE *stream)
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

int ConsoleProgress::Percent(qint64 done, qint64 total)
{
    return total > 0 ? int(std::clamp<qint64>(done * 100 / total, 0, 100)) : 0;
}

void ConsoleProgress::show(const QString &line)
{
    if (!m_shown || line == m_line)
        return;
    // Blanks cover what is left of a longer line before.
    const QString blanks(std::max<qsizetype>(m_line.size() - line.size(), 0), u' ');
    std::fputs((u'\r' + line + blanks).toUtf8().constData(), m_to);
    std::fflush(m_to);
    m_line = line;
}

void ConsoleProgress::clear()
{
    if (!m_shown || m_line.isEmpty())
        return;
    std::fputs((u'\r' + QString(m_line.size(), u' ') + u'\r').toUtf8().constData(), m_to);
    std::fflush(m_to);
    m_line.clear();
}
