#pragma once
// The batch window on a list of generated files: photo-sized images (one EXIF-rotated), a file
// that is not an image, and scripted folder and save panels.

#include "Alert.h"
#include "BatchImages.h"
#include "Defaults.h"
#include "Dispatch.h"
#include "FolderPanel.h"
#include "ITSwitch.h"
#include "MultiResizeConvrtWC.h"
#include "ProgressIndicator.h"
#include "SavePanel.h"
#include "ScriptedAlerts.h"
#include "ScriptedPanel.h"
#include "ScriptedSavePanel.h"
#include "TestHome.h"
#include "Utils.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <vips/vips8>

namespace batchtest {

using ScriptedFolderPanel = ScriptedPanel<FolderPanelPresenter, FolderPanelSpec>;


// A window on a fresh list in a fresh home, filled the way the application fills it.
class BatchWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel = &ScriptedFolderPanel::install();
        savePanel = &ScriptedSavePanel::install();
        alerts = &ScriptedAlerts::install();
        window = std::make_unique<MultiResizeConvrtWC>();
        window->multiResizePopUpBtn()->addItems({"select size", "800x", "400x300"});
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        FolderPanelPresenter::setShared(nullptr);
        SavePanelPresenter::setShared(nullptr);
        AlertPresenter::setShared(nullptr);
    }

    QString file(const QString& relative) const { return home.filePath(relative); }
    QString pictures() const { return Utils::tavrikFolderInsidePictures(); }
    QStringList namesIn(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Photo 1200 × 900 stored sideways (shows 900 × 1200), a PNG with alpha, a broken file.
    QStringList mixedList()
    {
        return {writeImage(file("in/photo.jpg"), photoPixels(1200, 900), 6),
                writeImage(file("in/shade.png"), photoPixels(1000, 750, 4)),
                writeBytes(file("in/broken.jpg"), "not an image at all")};
    }

    void setSwitch(ITSwitch* control, bool on) { control->setOn_animated(on, false); }
    void usePictures(bool on) { setSwitch(window->saveImgsToPicsSwitch(), on); }
    void setPreference(const char* key, bool on) { Defaults::standard().setBool(QString::fromLatin1(key), on); }
    // A sheet's save-to-Pictures switch clicked each way: it makes the Pictures folder and stores
    // its state.
    void expectClicksStoreSaveToPics(ITSwitch* control)
    {
        for (bool on : {true, false}) {
            SCOPED_TRACE(on);
            QDir(pictures()).removeRecursively();
            if (control->isOn() != on)
                QTest::mouseClick(control, Qt::LeftButton);
            EXPECT_EQ(Utils::saveImgsToPicsValue(), on);
            EXPECT_TRUE(QDir(pictures()).exists());
        }
    }

    // Lets the running operation finish and its report block run.
    void finish()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->stillrunninOper(); }, 20000));
        QCoreApplication::processEvents();
    }
    bool windowIsIdle() const
    {
        return !window->stillrunninOper() && window->resizeDoneBtn()->isEnabled()
               && window->convertButton(1)->isEnabled() && !window->progIndic()->isVisible();
    }

    TestHome home;
    ScriptedFolderPanel::Record* panel = nullptr;
    ScriptedSavePanel::Record* savePanel = nullptr;
    ScriptedAlerts::Record* alerts = nullptr;
    std::unique_ptr<MultiResizeConvrtWC> window;
};

} // namespace batchtest
