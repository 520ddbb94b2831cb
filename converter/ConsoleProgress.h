#pragma once

#include <QString>

#include <cstdio>

// How far a long step has come, for someone watching the terminal: one line, the step and its
// percentage, written again in place (\r) as it grows and cleared once done. On a stream that is
// no terminal (a pipe, a file, what a script captures) it writes nothing, so that what the
// command prints stays the same however long it takes.
class ConsoleProgress
{
public:
    // Writes to `to` only when shown; IsTerminal tells whether it should be.
    ConsoleProgress(std::FILE *to, bool shown);
    ~ConsoleProgress();
    ConsoleProgress(const ConsoleProgress &) = delete;
    ConsoleProgress &operator=(const ConsoleProgress &) = delete;

    static bool IsTerminal(std::FILE *stream);
    // done of total in whole percent, 0 to 100.
    static int Percent(qint64 done, qint64 total);

    // Puts the line in place of the one shown; nothing when it is the same.
    void show(const QString &line);
    // Blanks the line shown and leaves the cursor at its start, for what is printed next.
    void clear();

private:
    std::FILE *m_to;
    bool m_shown;
    QString m_line;
};
