#pragma once
// The batch window with its one-by-one editing sheet open on a list of photo-sized files.

#include "BatchFixture.h"

#include "AKPaintView.h"
#include "ColorWell.h"
#include "FakeWorkspace.h"
#include "ImageView.h"
#include "Log.h"
#include "MXButton.h"
#include "ProgressIndicator.h"
#include "oneByOneModeWC.h"

#include <QDialog>
#include <QPointer>
#include <algorithm>
#include <mutex>

namespace batchtest {

class OneByOneSheetTest : public BatchWindowTest {
protected:
    void SetUp() override
    {
        BatchWindowTest::SetUp();
        workspace = &FakeWorkspace::install();
        setLogSink([this](const std::string& line) {
            const std::lock_guard<std::mutex> hold(logMutex);
            logged << QString::fromStdString(line);
        });
    }
    void TearDown() override
    {
        setLogSink({});
        Workspace::setShared(nullptr);
        BatchWindowTest::TearDown();
    }

    // A photo stored sideways (1200 × 900, shows 900 × 1200), a PNG with alpha, a JPEG.
    QStringList threeImages()
    {
        return {writeImage(file("in/photo.jpg"), photoPixels(1200, 900), 6),
                writeImage(file("in/shade.png"), photoPixels(1000, 750, 4)),
                writeImage(file("in/hill.jpg"), photoPixels(1100, 1000))};
    }

    // Opens the sheet from the batch window's button and waits for the first image.
    void open(const QStringList& list, const QString& cropWidth = {}, const QString& cropHeight = {})
    {
        window->setImgsToResConvrt(list);
        window->cropWidthTxtFld()->setText(cropWidth);
        window->cropHightTxtFld()->setText(cropHeight);
        QTest::mouseClick(window->oneByOneBtn(), Qt::LeftButton);
        sheet = window->findChild<oneByOneModeWC*>();
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(sheet->sheetWindow()->isVisible());
        EXPECT_EQ(sheet->sheetWindow()->windowModality(), Qt::WindowModal);
        ASSERT_TRUE(waitShown(list.first()));
    }
    bool waitShown(const QString& path)
    {
        return QTest::qWaitFor(
            [&] { return sheet && sheet->sourcePath() == path && sheet->imgToRotateOrCrop()->image(); }, 10000);
    }
    Size shownSize() const { return Utils::pixelSizeForImg(sheet->imgToRotateOrCrop()->image()); }
    // Lets the sheet's completion handler run: the batch window then releases the controller.
    bool waitReleased()
    {
        return QTest::qWaitFor([&] { return sheet.isNull(); }, 5000);
    }
    qsizetype loggedCount(const QString& line)
    {
        const std::lock_guard<std::mutex> hold(logMutex);
        return logged.count(line);
    }
    qsizetype loggedStartingWith(const QString& start)
    {
        const std::lock_guard<std::mutex> hold(logMutex);
        return std::count_if(logged.begin(), logged.end(), [&](const QString& line) { return line.startsWith(start); });
    }
    void skip() { QTest::mouseClick(sheet->skipBtn(), Qt::LeftButton); }
    void back() { QTest::mouseClick(sheet->backBtn(), Qt::LeftButton); }
    // Clicks the save button and waits until the write, if any, has come back.
    void saveAndWait()
    {
        // A conversion whose file is there may still be ending on the main queue, holding Save disabled.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet || !sheet->isWriting(); }, 20000)) << "the last write came back";
        QTest::mouseClick(sheet->saveBtn(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet || !sheet->isWriting(); }, 20000)) << "the save came back";
        QTest::qWait(50);
    }
    // A line drawn across the middle of the image in drawing mode, in the sheet or `window`.
    void drawAcrossTheMiddle() { drawAcrossTheMiddle(*sheet); }
    static void drawAcrossTheMiddle(ImageEditorBase& window)
    {
        if (!window.cropVisblSwitch()->isOn())
            QTest::mouseClick(window.cropVisblSwitch(), Qt::LeftButton);
        window.brushColorWell()->setColor({1, 0, 0, 1});
        window.colorChanged();
        window.brushSizeSlider()->setValue(20);
        AKPaintView* canvas = window.paintView();
        const auto press = [canvas](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, canvas->mapToGlobal(at), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(canvas, &event);
        };
        const QPointF from(canvas->width() * 0.3, canvas->height() * 0.5);
        const QPointF to(canvas->width() * 0.7, canvas->height() * 0.5);
        press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 8; ++i)
            press(QEvent::MouseMove, from + (to - from) * (i / 8.0), Qt::NoButton, Qt::LeftButton);
        press(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    QPointer<oneByOneModeWC> sheet;
    FakeWorkspace::Record* workspace = nullptr;
    std::mutex logMutex;
    QStringList logged;
};

} // namespace batchtest
