#pragma once

#include "browser/MainForm.h"

#include "platform/Registry.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/MessageBoxAnswerer.h"
#include "tests/common/SettingsSandbox.h"
#include "tests/common/TerrainFolders.h"

#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// The browser window on its own, as its tests make it: settings and folders of their own, the
// message boxes it shows noted and answered Ok (or Yes, see answerYes). A test class takes this on
// and calls its start and end functions from its own init slots.
class MainFormSandbox
{
protected:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<QTemporaryDir> folders;
    QList<MessageBoxRequest> boxes;
    std::unique_ptr<MessageBoxAnswerer> answerer;
    // A box that asks Yes or No is answered Ok, which is neither, so what it asks is not done;
    // Yes when a test class sets this before startTest.
    bool answerYes = false;

    void startTest()
    {
        settings = std::make_unique<SettingsSandbox>();
        folders = std::make_unique<QTemporaryDir>();
        QVERIFY(settings->isValid() && folders->isValid());
        boxes.clear();
        answerer = std::make_unique<MessageBoxAnswerer>([this](const MessageBoxRequest &request) {
            boxes.append(request);
            return answerYes && request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes
                                                                           : QMessageBox::Ok;
        });
    }

    void endTest()
    {
        settings.reset();
        answerer.reset();
    }

    QString MakeFolder(const QString &name, const QList<fixtures::FolderFile> &files)
    {
        return fixtures::MakeFolder(folders->filePath(name), files);
    }

    // A folder of n terrains named t00.ter, t01.ter, ... at levels 10, 20, 30, ...
    QString NumberedFolder(const QString &name, int n)
    {
        return fixtures::NumberedFolder(folders->filePath(name), n);
    }

    static std::unique_ptr<TfrmMain> Open()
    {
        auto form = std::make_unique<TfrmMain>();
        // Open With Terragen asks where Terragen is; these tests never say.
        form->SetTerragenAsks({ {}, [](const QString &, QString &) { return false; } });
        ShowBrowser(*form);
        return form;
    }

    static QAction *Action(TfrmMain &form, const char *name)
    {
        return form.findChild<QAction *>(name);
    }
    static QString Panel(TfrmMain &form, int index)
    {
        return BrowserPanels(form)->panelText(index);
    }

    static QStringList Names(const TfrmMain &form)
    {
        QStringList names;
        for (const QString &path : form.Files())
            names << QFileInfo(path).fileName();
        return names;
    }

    static void WriteSettings(const std::function<void(TRegistry &)> &write)
    {
        TRegistry registry;
        QVERIFY(registry.OpenKey(OrvanelKey, true));
        write(registry);
    }
};
