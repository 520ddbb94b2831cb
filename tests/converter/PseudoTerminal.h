#pragma once

#include <QByteArray>

#include <cstdio>
#include <fcntl.h>
#include <stdlib.h>
#include <thread>
#include <unistd.h>

// A pseudo-terminal as a program on a terminal sees it: its side is a FILE a program writes to and
// isatty() takes for a terminal; what reaches the screen is gathered on the other side as it comes,
// so that no write waits for a reader.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        m_screen = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_screen < 0 || grantpt(m_screen) != 0 || unlockpt(m_screen) != 0)
            return;
        const int program = ::open(ptsname(m_screen), O_RDWR | O_NOCTTY);
        m_program = program < 0 ? nullptr : fdopen(program, "w");
        if (!m_program)
            return;
        m_reading = std::thread([this] {
            char buffer[4096];
            ssize_t read = 0;
            // Once the program's side is closed, the read fails (EIO).
            while ((read = ::read(m_screen, buffer, sizeof buffer)) > 0)
                m_shown.append(buffer, qsizetype(read));
        });
    }
    ~PseudoTerminal()
    {
        close();
        if (m_screen >= 0)
            ::close(m_screen);
    }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // The stream a program writes to; null when no pseudo-terminal could be opened.
    std::FILE *program() const { return m_program; }

    // Closes the program's side and gives all that reached the screen.
    QByteArray close()
    {
        if (m_program) {
            std::fclose(m_program);
            m_program = nullptr;
        }
        if (m_reading.joinable())
            m_reading.join();
        return m_shown;
    }

private:
    int m_screen = -1;
    std::FILE *m_program = nullptr;
    std::thread m_reading;
    QByteArray m_shown;
};
