#pragma once
// A test that starts the application delegate as the program does, past its first-run windows,
// with scripted alerts and a recording workspace.

#include "AXStatusItemPopup.h"
#include "AppDelegate.h"
#include "CropImgWC.h"
#include "Defaults.h"
#include "FakeWorkspace.h"
#include "ScriptedAlerts.h"
#include "TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QtTest/QTest>

class StartedAppTest : public FreshHomeTest {
protected:
    std::unique_ptr<AppDelegate> delegate;

    void SetUp() override
    {
        ScriptedAlerts::install();
        FakeWorkspace::install();
        Defaults::standard().setBool("showLoginAtLaunchBoolKey", true);
        Defaults::standard().setBool("kDontShowIntroSlider", true);
        delegate = std::make_unique<AppDelegate>();
        delegate->applicationDidFinishLaunching();
    }
    void TearDown() override
    {
        delegate.reset();
        AlertPresenter::setShared(nullptr);
        Workspace::setShared(nullptr);
    }

    // The editor once it shows `path`; null when it does not within a while.
    CropImgWC* editorShowing(const QString& path)
    {
        const bool shown = QTest::qWaitFor(
            [&] {
                CropImgWC* editor = delegate->cropRotateWC();
                return editor && editor->isVisible() && editor->imgPathToProcess() == path;
            },
            10000);
        return shown ? delegate->cropRotateWC() : nullptr;
    }
    // Opens `path` as a drop of it from the file manager does; the editor once it shows it.
    CropImgWC* dropIntoEditor(const QString& path)
    {
        Pasteboard files;
        files.setFileNames({path});
        delegate->mycustomview_didGetDropWithPasteboard_arrOfFilePaths(delegate->statusItemPopup(), files, std::nullopt);
        return editorShowing(path);
    }

    // Writes a plain picture of that size; the format follows the extension.
    static QString writeImage(const QString& path, QSize size = {40, 30})
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 160));
        EXPECT_TRUE(image.save(path));
        return path;
    }
};
