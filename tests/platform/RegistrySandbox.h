#pragma once

#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <memory>

// The registry's tests: a settings folder of their own for each test, and the reads and writes
// with their errors caught as messages.

inline const QString Key = QStringLiteral("Software\\Orvanel");
inline const QByteArray Start = "Windows Registry Editor Version 5.00\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Orvanel]\n";

enum class Access { String, Integer, Bool, Exists };
Q_DECLARE_METATYPE(Access)

// Runs one read; an error comes back as its message.
inline QVariant readValue(TRegistry &registry, Access access, const QString &name, QString &error)
{
    try {
        switch (access) {
        case Access::String:
            return registry.ReadString(name);
        case Access::Integer:
            return registry.ReadInteger(name);
        case Access::Bool:
            return registry.ReadBool(name);
        case Access::Exists:
            return registry.ValueExists(name);
        }
    } catch (const ERegistryException &e) {
        error = QString::fromUtf8(e.what());
    }
    return {};
}

// A write's error message; empty when it succeeded.
template <typename Write> QString writeError(Write write)
{
    try {
        write();
    } catch (const ERegistryException &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// A fresh configuration folder for each test, and HOME as it was after each; a test class takes
// it on and calls its start and end functions from its own init slots.
class RegistrySandbox
{
protected:
    void startTestCase()
    {
        m_home = qgetenv("HOME");
        m_hadHome = qEnvironmentVariableIsSet("HOME");
    }

    void startTest()
    {
        m_config = std::make_unique<QTemporaryDir>();
        QVERIFY(m_config->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
        TakeDamagedSettingsNotice(); // no earlier test's notice
    }

    void endTest()
    {
        if (m_hadHome)
            qputenv("HOME", m_home);
        else
            qunsetenv("HOME");
        m_config.reset();
    }

    QString folder() const { return m_config->path() + QStringLiteral("/Orvanel"); }
    QString filePath() const { return folder() + QStringLiteral("/registry.reg"); }

    void writeSettings(const QByteArray &text)
    {
        QVERIFY(QDir().mkpath(folder()));
        QFile file(filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), text.size());
    }

    QByteArray settings() const
    {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> m_config;

private:
    QByteArray m_home;
    bool m_hadHome = false;
};
