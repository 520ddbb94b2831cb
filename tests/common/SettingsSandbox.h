#pragma once

#include <QTemporaryDir>

#ifdef Q_OS_WIN
#include <QStandardPaths>
#include <QUuid>

#include <windows.h>
#endif

// Per-user settings of the test's own for as long as this lives, so that no test reads or changes
// the user's: on Linux a settings folder (XDG_CONFIG_HOME); on Windows a registry key of its own
// that stands in for HKEY_CURRENT_USER in this process.
class SettingsSandbox
{
public:
    SettingsSandbox()
    {
#ifdef Q_OS_WIN
        const std::wstring path = L"Software\\Orvanel Tests\\"
            + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdWString();
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                nullptr, &m_root, nullptr)
                == ERROR_SUCCESS
            && ::RegOverridePredefKey(HKEY_CURRENT_USER, m_root) == ERROR_SUCCESS)
            m_path = path;
        // The thumbnail cache goes to Qt's folders for tests, not the user's own.
        QStandardPaths::setTestModeEnabled(true);
#else
        if (m_config.isValid()) {
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
            // The thumbnail cache too, so that no test fills or reads the user's.
            qputenv("XDG_CACHE_HOME", QFile::encodeName(m_config.filePath("cache")));
        }
#endif
    }
    ~SettingsSandbox()
    {
#ifdef Q_OS_WIN
        ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        if (m_root)
            ::RegCloseKey(m_root);
        if (!m_path.empty())
            ::RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
#endif
    }
    SettingsSandbox(const SettingsSandbox &) = delete;
    SettingsSandbox &operator=(const SettingsSandbox &) = delete;

#ifndef Q_OS_WIN
    // The folder that stands for XDG_CONFIG_HOME: the settings file is Orvanel/registry.reg in it.
    QString configFolder() const
    {
        return m_config.path();
    }
#endif

    bool isValid() const
    {
#ifdef Q_OS_WIN
        return !m_path.empty();
#else
        return m_config.isValid();
#endif
    }

private:
#ifdef Q_OS_WIN
    HKEY m_root = nullptr;
    std::wstring m_path;
#else
    QTemporaryDir m_config;
#endif
};
