// The batch window and its two sheets under a real window manager (openbox) with a top panel, on
// the screens people have (a laptop's 1366×768, a desktop's 1920×1080 at twice the scale): each
// window's frame, title bar included, lies inside the work area with every control in reach and
// its text whole, the layout compacted where the designed size does not fit. Grabs of the screen
// with each window are left in the temporary folder (tavrik_<window>_openbox_<screen>.png) for a
// person to look at.

#include "WindowManagerTest.h"

#include "CropOneByOnePanel.h"
#include "ImageView.h"
#include "MultiResizeConvrtWC.h"
#include "Pasteboard.h"
#include "oneByOneModeWC.h"

#include <QPointer>
#include <cstdlib>

namespace {

class BatchUnderWindowManager : public UnderWindowManager {
protected:
    // Opens the batch window as a drop of several files does, once it is framed and at rest.
    MultiResizeConvrtWC* openBatch(const QStringList& paths)
    {
        Pasteboard files;
        files.setFileNames(paths);
        delegate->mycustomview_didGetDropWithPasteboard_arrOfFilePaths(delegate->statusItemPopup(), files, std::nullopt);
        const bool shown = QTest::qWaitFor(
            [&] {
                const MultiResizeConvrtWC* batch = delegate->multiResizeVC();
                return batch && batch->isVisible() && batch->imgsToResConvrt().size() == paths.size();
            },
            10000);
        return shown && framedAndAtRest(delegate->multiResizeVC()) ? delegate->multiResizeVC() : nullptr;
    }
    // The sheet once it shows its first image, framed and at rest.
    bool shownAndAtRest(oneByOneModeWC* sheet)
    {
        return sheet && QTest::qWaitFor([&] { return sheet->imgToRotateOrCrop()->image() != nullptr; }, 10000)
               && framedAndAtRest(sheet);
    }
};

} // namespace

TEST_F(BatchUnderWindowManager, TheBatchWindowAndItsSheetsLieInsideTheWorkArea)
{
    SCOPED_TRACE(qPrintable(screenName()));
    QStringList photos;
    for (const char* name : {"harbour.png", "market.png", "bridge.png"})
        photos << writeImage(home.filePath(name), {2000, 1500});
    MultiResizeConvrtWC* batch = openBatch(photos);
    ASSERT_NE(batch, nullptr);
    {
        SCOPED_TRACE("batch window");
        expectInsideTheWorkArea(batch);
        // Centred across the work area, as the editor is.
        EXPECT_LE(std::abs(onScreen(batch).center().x() - workArea().center().x()), 4);
    }
    saveScreen("batch");

    batch->cropPreviewSwitch()->setOn_animated(true, false);
    QTest::mouseClick(batch->startCropBtn(), Qt::LeftButton);
    QPointer<CropOneByOnePanel> cropSheet = batch->cropOnebyOnePanel();
    ASSERT_TRUE(shownAndAtRest(cropSheet));
    {
        SCOPED_TRACE("crop sheet");
        expectInsideTheWorkArea(cropSheet);
    }
    saveScreen("crop_sheet");
    cropSheet->cancelAllClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cropSheet; }, 5000));

    QTest::mouseClick(batch->oneByOneBtn(), Qt::LeftButton);
    QPointer<oneByOneModeWC> sheet = batch->findChild<oneByOneModeWC*>();
    ASSERT_TRUE(shownAndAtRest(sheet));
    {
        SCOPED_TRACE("one-by-one sheet");
        expectInsideTheWorkArea(sheet);
    }
    saveScreen("onebyone_sheet");
    sheet->cancelAllClicked();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet; }, 5000));
}
