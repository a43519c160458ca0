/*
 * Drives the batch window through its own buttons, fields and keys, as a user would, and checks
 * files on disk, alerts, panels and the busy state. Each test fills the list with
 * setImgsToResConvrt and picks a destination, either with usePictures or by setting the answer of
 * the fake folder or save panel. It then clicks a button and calls finish() before looking at
 * results. Outputs are read back through revealInFinderPaths, namesIn, contentOf and decode, which
 * gives both the size and the loader that recognised the file.
 */
#include "BatchFixture.h"

#include "ProgressIndicator.h"

#include <QCheckBox>
#include <QSlider>
#include <QWhatsThis>

using namespace batchtest;

TEST_F(BatchWindowTest, ResizeIntoPicturesWritesUprightImagesInTheirOwnFormatsAndSkipsTheUnreadable)
{
    window->setImgsToResConvrt(mixedList() << writeImage(file("in/flat.gif"), photoPixels(1000, 600)));
    usePictures(true);
    window->widthTextField()->setText("400");
    QTest::mouseClick(window->resizeDoneBtn(), Qt::LeftButton);
    // Checked before finish(): the click only starts the run, so the busy label, the disabled
    // controls and the spinner must already show.
    EXPECT_TRUE(window->stillrunninOper());
    EXPECT_EQ(window->emptyContviewLbl()->text(), "Resizing...");
    EXPECT_FALSE(window->resizeDoneBtn()->isEnabled()) << "controls are disabled while busy";
    EXPECT_TRUE(window->progIndic()->isVisible());
    finish();

    EXPECT_TRUE(panel->shown.isEmpty()) << "the Pictures folder needs no panel";
    EXPECT_TRUE(windowIsIdle());
    EXPECT_EQ(window->emptyContviewLbl()->text(), "");
    EXPECT_EQ(window->revealInFinderPaths(),
              (QStringList{pictures() + "/photo.jpg", pictures() + "/shade.png", pictures() + "/flat.gif"}));
    EXPECT_EQ(namesIn(pictures()), (QStringList{"flat.gif", "photo.jpg", "shade.png"})) << "no temporary file is left";
    EXPECT_EQ(decode(pictures() + "/flat.gif").loader, "gifload");
    const Decoded photo = decode(pictures() + "/photo.jpg");
    EXPECT_EQ(photo.loader, "jpegload");
    EXPECT_EQ(photo.width, 400);
    // Upright, the photo is 3 wide to 4 high, so a width of 400 gives 400 × 4 / 3 = 533.3, kept as
    // 533. The 4:3 shade gives 300.
    EXPECT_EQ(photo.height, 533) << "the sideways photo is resized upright";
    const Decoded shade = decode(pictures() + "/shade.png");
    EXPECT_EQ(shade.loader, "pngload");
    EXPECT_EQ(shade.width, 400);
    EXPECT_EQ(shade.height, 300);
    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(alerts->shown[0].informativeText, "It could not be read as an image:\nbroken.jpg");
}

TEST_F(BatchWindowTest, ResizeNeverOverwritesAndNamesOutputsInListOrderWhateverFinishesFirst)
{
    // Twelve sources of one name in separate folders, each of its own width: output k must come
    // from source k although large and small images finish in any order.
    QStringList paths;
    for (int k = 0; k < 12; ++k)
        paths << writeImage(file(QString("in%1/img.jpg").arg(k)), photoPixels(k % 3 == 0 ? 2400 - k : 1000 + k, 800));
    window->setImgsToResConvrt(paths);
    const QString out = file("out");
    QDir().mkpath(out);
    // The taken img.jpg pushes every output onto a numbered free name, img 1.jpg through img
    // 12.jpg.
    writeBytes(out + "/img.jpg", "already here");
    panel->answer = out;
    window->heightTextField()->setText("100");
    QTest::mouseClick(window->resizeDoneBtn(), Qt::LeftButton);
    finish();

    EXPECT_EQ(contentOf(out + "/img.jpg"), "already here");
    ASSERT_EQ(window->revealInFinderPaths().size(), 12);
    for (int k = 0; k < 12; ++k) {
        const QString expected = out + QString("/img %1.jpg").arg(k + 1);
        EXPECT_EQ(window->revealInFinderPaths()[k], expected);
        const int sourceWidth = k % 3 == 0 ? 2400 - k : 1000 + k;
        // Computes the expected width in float and truncates it, a height of 100 from 800 being a
        // factor of 0.125. Source 0 gives 2400 × 0.125 = 300; source 1 gives 1001 × 0.125 =
        // 125.125, truncated to 125.
        EXPECT_EQ(decode(expected).width, int(float(float(100) / 800) * float(sourceWidth))) << k;
    }
}

TEST_F(BatchWindowTest, DontEnlargeSkipsAndListsTheImagesInAnAlertAndTheUnreadableAsUnreadable)
{
    window->setImgsToResConvrt(mixedList());
    setPreference("dontEnlargeImagesWhenResizeSwitchValue", true);
    usePictures(true);
    // With enlarging off and a target width of 1100, both readable images would have to grow, so
    // neither is written.
    window->widthTextField()->setText("1100");
    QTest::mouseClick(window->resizeDoneBtn(), Qt::LeftButton);
    finish();

    EXPECT_EQ(window->revealInFinderPaths(), QStringList{}) << "900 and 1000 wide images are not enlarged";
    EXPECT_EQ(window->skippedImgNamesWithDontEnlargeSettingArr(), (QStringList{"photo.jpg", "shade.png"}));
    // The skip alert comes first; the failure alert for the unreadable file comes second.
    ASSERT_EQ(alerts->shown.size(), 2);
    EXPECT_EQ(alerts->shown[0].messageText, "The following images have been skipped:");
    EXPECT_EQ(alerts->shown[0].informativeText,
              "photo.jpg\nshade.png\n\n\n\n* you can change this behavior in Preferences - 'Do not enlarge images' switch");
    EXPECT_EQ(alerts->shown[1].messageText, "1 image was not written");
    EXPECT_EQ(alerts->shown[1].informativeText, "It could not be read as an image:\nbroken.jpg");
    EXPECT_TRUE(windowIsIdle());
}

TEST_F(BatchWindowTest, ValidationHelpStartsNothing)
{
    window->setImgsToResConvrt(mixedList());
    struct Case {
        QAbstractButton* button;
        const char* help;
    };
    // A zero width gives resize no usable frame, and the rename field is still empty, so both
    // buttons answer with help text instead of starting.
    window->widthTextField()->setText("0");
    const Case cases[] = {
        {window->resizeDoneBtn(), "No resize frame data entered."},
        {window->renameImgsBtn(), "No rename data entered."},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_TRUE(c.button->whatsThis().startsWith(c.help)) << c.help;
    }
    // Closes the What's This popup that the refusals opened, so it does not linger into the later
    // checks.
    QWhatsThis::hideText();
    EXPECT_TRUE(panel->shown.isEmpty());
    EXPECT_TRUE(windowIsIdle());
}

// The panel starts on the Desktop folder, or in the home folder where there is none: told to
// start in a missing folder it would fill its name in and choose nothing.
TEST_F(BatchWindowTest, FolderPanelStartsOnTheDesktopRemembersTheChoiceAndCancelRestoresTheCount)
{
    window->setImgsToResConvrt(mixedList());
    // Run once without and once with a Desktop folder. The panel has no answer yet, so each pass
    // ends as a cancel.
    for (const bool desktopThere : {false, true}) {
        SCOPED_TRACE(desktopThere ? "a Desktop folder" : "no Desktop folder");
        if (desktopThere)
            QDir().mkpath(Utils::getDesktopFolderPath());
        panel->shown.clear();
        window->emptyContviewLbl()->clear();
        QTest::mouseClick(window->convertButton(2), Qt::LeftButton);  // convert enters the busy state first
        ASSERT_EQ(panel->shown.size(), 1);
        EXPECT_EQ(panel->shown[0].title, "Save result to...");
        EXPECT_EQ(panel->shown[0].directory, desktopThere ? Utils::getDesktopFolderPath() : home.path());
        EXPECT_TRUE(windowIsIdle());
        // The label was cleared before the click, yet after the cancel it shows the list count
        // again: 3 for mixedList.
        EXPECT_EQ(window->emptyContviewLbl()->text(), "3 images to process");
    }

    panel->answer = file("chosen");
    QDir().mkpath(panel->answer);
    QTest::mouseClick(window->convertButton(2), Qt::LeftButton);
    finish();
    // The chosen folder is remembered as the panel's next starting place.
    EXPECT_EQ(Utils::getOpenPanelURL().toLocalFile(), file("chosen"));
    // Tag 2 writes JPEGs, and the unreadable image gives no output, so only two names appear.
    EXPECT_EQ(namesIn(file("chosen")), (QStringList{"photo.jpg", "shade.jpg"}));
}

TEST_F(BatchWindowTest, RenameCopiesOrMovesUnderFreeNamesAndRefusesNamesThatLeaveTheFolder)
{
    // missing.jpg is never created, so only three of the four can be renamed.
    const QStringList paths = {writeBytes(file("in/a.jpg"), "A"), writeBytes(file("in/b.png"), "B"),
                               writeBytes(file("in/c.jpg"), "C"), file("in/missing.jpg")};
    window->setImgsToResConvrt(paths);
    const QString out = file("out");
    writeBytes(out + "/holiday.jpg", "old");
    panel->answer = out;

    for (const char* bad : {"../up", "sub/dir"}) {
        window->renameImageTxtFld()->setText(bad);
        QTest::mouseClick(window->renameImgsBtn(), Qt::LeftButton);
        // A name holding "/" could lead outside the destination. Each is refused with help that
        // quotes "/", before any panel opens.
        EXPECT_TRUE(window->renameImgsBtn()->whatsThis().contains("\"/\"")) << bad;
    }
    EXPECT_TRUE(panel->shown.isEmpty());
    EXPECT_EQ(namesIn(out), QStringList{"holiday.jpg"});
    // Nothing named after "../up" appeared in the home folder either.
    EXPECT_EQ(namesIn(home.filePath("")).filter("up"), QStringList{});

    window->renameImageTxtFld()->setText("holiday");
    QTest::mouseClick(window->renameImgsBtn(), Qt::LeftButton);
    finish();
    // holiday.jpg is taken, so a.jpg becomes holiday 1.jpg, b.png takes the free holiday.png,
    // c.jpg takes holiday 2.jpg, and missing.jpg adds nothing.
    EXPECT_EQ(window->revealInFinderPaths(),
              (QStringList{out + "/holiday 1.jpg", out + "/holiday.png", out + "/holiday 2.jpg"}));
    EXPECT_EQ(contentOf(out + "/holiday.jpg"), "old");
    EXPECT_EQ(contentOf(out + "/holiday 2.jpg"), "C");
    EXPECT_TRUE(QFile::exists(paths[0])) << "a copy leaves the source";

    // Moving within the source folder renames in place.
    window->renameImageTxtFld()->clear();
    window->renamePrefix()->setText("2015_");
    setSwitch(window->removeSourceAfterRename(), true);
    // The destination is the source folder and removal is on, so each file is renamed where it
    // stands and no unprefixed copy is left.
    panel->answer = file("in");
    QTest::mouseClick(window->renameImgsBtn(), Qt::LeftButton);
    finish();
    EXPECT_EQ(namesIn(file("in")), (QStringList{"2015_a.jpg", "2015_b.png", "2015_c.jpg"}));
    EXPECT_EQ(contentOf(file("in/2015_b.png")), "B");
}

TEST_F(BatchWindowTest, ConvertWritesEveryTypeUnderFreeNamesAndTheRightEncoder)
{
    const QStringList paths = {writeImage(file("in/photo.jpg"), photoPixels(1200, 900), 6),
                               writeImage(file("in/photo.png"), photoPixels(1000, 750, 4)),
                               writeBytes(file("in/fake.png"), encoded(photoPixels(1000, 700), ".jpg")),
                               writeBytes(file("in/broken.jpg"), "nothing")};
    window->setImgsToResConvrt(paths);
    const QString out = file("out");
    // Kept files at photo.png, and below at fake.png, push the PNG outputs onto numbered names.
    writeBytes(out + "/photo.png", "keep");
    panel->answer = out;
    window->compressFactorSlider()->setValue(35);

    struct Case {
        int tag;
        QStringList names;
        const char* loader;
    };
    const Case cases[] = {
        {1, {"photo 1.png", "photo 2.png", "fake 1.png"}, "pngload"},  // fake.png is a JPEG: re-encoded
        {2, {"photo.jpg", "photo 1.jpg", "fake.jpg"}, "jpegload"},
        {3, {"photo.bmp", "photo 1.bmp", "fake.bmp"}, "magickload"},
        {4, {"photo.tiff", "photo 1.tiff", "fake.tiff"}, "tiffload"},
    };
    writeBytes(out + "/fake.png", "keep too");
    // For tag 1: photo.jpg becomes photo 1.png, photo.png becomes photo 2.png, and fake.png
    // becomes fake 1.png. For tag 2, photo.jpg is still free in out, so the second source gets
    // photo 1.jpg. broken.jpg never gives an output.
    for (const Case& c : cases) {
        QTest::mouseClick(window->convertButton(c.tag), Qt::LeftButton);
        finish();
        QStringList expected;
        for (const QString& name : c.names)
            expected << out + "/" + name;
        EXPECT_EQ(window->revealInFinderPaths(), expected) << c.tag;
        const Decoded sideways = decode(expected[0]);
        EXPECT_EQ(sideways.loader, c.loader) << c.tag;
        // The first source was written with an extra orientation argument and must come out 900 ×
        // 1200 in every format.
        EXPECT_EQ(QSize(sideways.width, sideways.height), QSize(900, 1200)) << c.tag;
        // fake.png holds JPEG data. Its output having the target loader shows it was re-encoded,
        // not copied under a new extension.
        EXPECT_EQ(decode(expected[2]).loader, c.loader) << c.tag;
    }
    EXPECT_EQ(contentOf(out + "/photo.png"), "keep");
    EXPECT_TRUE(windowIsIdle());
}

TEST_F(BatchWindowTest, PdfPerImageTakesFreeNamesAndMergeWritesOnePdfNamedAfterTheFirstImage)
{
    const QStringList paths = {writeImage(file("in/b.png"), photoPixels(1000, 750)),
                               writeImage(file("in/a.jpg"), photoPixels(1200, 900), 6),
                               writeImage(file("x/a.png"), photoPixels(1000, 800))};
    window->setImgsToResConvrt(paths);
    panel->answer = file("out");
    // b.pdf is taken, so b.png's PDF goes to b 1.pdf. a.jpg takes a.pdf, and x/a.png, from another
    // folder, takes a 1.pdf.
    writeBytes(file("out/b.pdf"), "the user's own");
    QTest::mouseClick(window->convertButton(5), Qt::LeftButton);
    finish();
    EXPECT_EQ(namesIn(file("out")), (QStringList{"a 1.pdf", "a.pdf", "b 1.pdf", "b.pdf"}));
    EXPECT_EQ(contentOf(file("out/b.pdf")), "the user's own");
    for (const auto& [pdf, width] : {std::pair{"a.pdf", 900}, std::pair{"a 1.pdf", 1000}, std::pair{"b 1.pdf", 1000}})
        EXPECT_EQ(decode(file("out/") + pdf).width, width) << pdf << ": each image keeps its own PDF, in list order";
    // One PDF per image reveals nothing, unlike the merge below.
    EXPECT_TRUE(window->revealInFinderPaths().isEmpty());

    window->mergeIntoOnePDF()->setChecked(true);
    usePictures(true);
    writeBytes(pictures() + "/b.pdf", "old");
    QTest::mouseClick(window->convertButton(5), Qt::LeftButton);
    finish();
    // The merge is named after the first listed image, b.png. b.pdf holds "old", so the output is
    // b 1.pdf.
    EXPECT_EQ(window->revealInFinderPaths(), QStringList{pictures() + "/b 1.pdf"});
    EXPECT_TRUE(contentOf(pictures() + "/b 1.pdf").startsWith("%PDF"));
    EXPECT_EQ(contentOf(pictures() + "/b.pdf"), "old");
}

TEST_F(BatchWindowTest, MergeWithoutAnyPageWritesNothingAndCancelLeavesTheWindowUsable)
{
    window->setImgsToResConvrt({writeBytes(file("in/broken.jpg"), "x"), writeBytes(file("in/gone.png"), "y")});
    window->mergeIntoOnePDF()->setChecked(true);

    QTest::mouseClick(window->convertButton(5), Qt::LeftButton);
    // No save answer yet, so the panel is cancelled. It offers only pdf, and the window returns
    // idle with an empty label.
    ASSERT_EQ(savePanel->shown.size(), 1);
    EXPECT_EQ(savePanel->shown[0].allowedFileTypes, QStringList{"pdf"});
    EXPECT_TRUE(windowIsIdle());
    EXPECT_EQ(window->emptyContviewLbl()->text(), "");

    savePanel->answer = file("out/merged.pdf");
    QDir().mkpath(file("out"));
    QTest::mouseClick(window->convertButton(5), Qt::LeftButton);
    finish();
    // Neither input yields a page, so nothing exists at the chosen path.
    EXPECT_FALSE(QFile::exists(savePanel->answer));
    EXPECT_TRUE(windowIsIdle());
}

TEST_F(BatchWindowTest, EveryKindOfUnreadableFileIsPassedOverAndNamed)
{
    const QString good = writeImage(file("in/good.jpg"), photoPixels(1200, 900), 6);
    const QStringList bad = writeUnreadableFiles(file("in"));
    // The good image sits third among six, so failures both before and after it must be passed
    // over.
    window->setImgsToResConvrt(QStringList{bad[0], bad[1], good} + bad.mid(2));
    window->widthTextField()->setText("400");
    usePictures(true);

    struct Case {
        const char* what;
        std::function<void()> start;
        QString written;
    };
    const Case cases[] = {
        {"resize", [&] { QTest::mouseClick(window->resizeDoneBtn(), Qt::LeftButton); }, "good.jpg"},
        {"convert", [&] { QTest::mouseClick(window->convertButton(1), Qt::LeftButton); }, "good.png"},
        {"merge",
         [&] {
             window->mergeIntoOnePDF()->setChecked(true);
             QTest::mouseClick(window->convertButton(5), Qt::LeftButton);
         },
         "empty.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts->shown.clear();
        c.start();
        finish();
        EXPECT_EQ(window->revealInFinderPaths(), QStringList{pictures() + "/" + c.written})
            << "counted: the good one only; " << window->revealInFinderPaths().join(",").toStdString();
        ASSERT_EQ(alerts->shown.size(), 1);
        // Six listed and only the good one written, hence 5 of 6.
        EXPECT_EQ(alerts->shown[0].messageText, "5 of 6 images were not written");
        EXPECT_TRUE(windowIsIdle());
        EXPECT_TRUE(namesIn(pictures()).contains(c.written)) << namesIn(pictures()).join(",").toStdString();
    }
    EXPECT_EQ(namesIn(pictures()), (QStringList{"empty.pdf", "good.jpg", "good.png"})) << "nothing partial is left";
    // good.jpg was written with the orientation argument from 1200 × 900, so the upright PNG is
    // 900 wide.
    EXPECT_EQ(decode(pictures() + "/good.png").width, 900);
    // The merged PDF holds one page, from the only readable image.
    EXPECT_EQ(vips::VImage::new_from_file((pictures() + "/empty.pdf").toUtf8().constData()).get_int("n-pages"), 1);
    for (const QString& path : bad)
        EXPECT_TRUE(QFileInfo::exists(path)) << "sources stay";
}

TEST_F(BatchWindowTest, UnknownConvertTagAndFailuresLeaveTheBusyState)
{
    window->setImgsToResConvrt({writeBytes(file("in/a.jpg"), "x"), writeBytes(file("in/b.jpg"), "y")});
    window->showProcessingProgressLabelTxt_showNumOfImgs("Converting ...", false);
    // Puts the window into the busy state by hand. Tag 9, which the convert buttons never use,
    // must still bring it back to idle.
    window->convertMulti_andConvrtTag(file("out"), 9);
    EXPECT_TRUE(windowIsIdle());

    // Every image fails: the run still ends idle with nothing written.
    usePictures(true);
    window->widthTextField()->setText("100");
    // Both sources hold plain text, so resize fails for each, yet it still ends idle with nothing
    // written.
    QTest::mouseClick(window->resizeDoneBtn(), Qt::LeftButton);
    finish();
    EXPECT_TRUE(windowIsIdle());
    EXPECT_EQ(namesIn(pictures()), QStringList{});
}

TEST_F(BatchWindowTest, FieldsSliderAndPresetsBehaveAsTyped)
{
    QLineEdit* width = window->widthTextField();
    QLineEdit* height = window->heightTextField();
    width->setFocus();
    struct Step {
        const char* before;
        Qt::Key key;
        const char* after;
    };
    // Arrow keys step by one and stop at 1 and 10000: 9999 rises to 10000 and stays there, 2 falls
    // to 1 and stays there, and an empty field is left empty.
    const Step steps[] = {{"9999", Qt::Key_Up, "10000"}, {"10000", Qt::Key_Up, "10000"}, {"2", Qt::Key_Down, "1"},
                          {"1", Qt::Key_Down, "1"},       {"", Qt::Key_Down, ""}};
    for (const Step& s : steps) {
        width->setText(s.before);
        QTest::keyClick(width, s.key);
        EXPECT_EQ(width->text(), s.after) << s.before;
    }

    window->multiResizePopUpBtn()->setCurrentIndex(1);
    // Calls the handler after choosing preset 1. That fills a width of 800 and clears the height.
    window->multiResizePopBtnValuChanged();
    EXPECT_EQ(width->text(), "800");
    EXPECT_EQ(height->text(), "");
    QTest::keyClicks(height, "5");
    EXPECT_EQ(window->multiResizePopUpBtn()->currentIndex(), 0) << "typing leaves the preset";

    // Turning proportional on clears both sides. After that, typing in one side empties the other.
    QTest::mouseClick(window->proporResizeSwitch(), Qt::LeftButton);
    EXPECT_TRUE(width->text().isEmpty() && height->text().isEmpty());
    width->setText("");
    height->setText("300");
    QTest::keyClicks(width, "4");
    EXPECT_EQ(height->text(), "") << "proportional: one side at a time";

    // The slider snaps to multiples of 5, 37 down to 35 and 38 up to 40, and the label shows the
    // snapped value.
    for (const auto& [moved, snapped] : {std::pair{37, 35}, std::pair{38, 40}}) {
        window->compressFactorSlider()->setValue(moved);
        EXPECT_EQ(window->compressFactorSlider()->value(), snapped);
        EXPECT_EQ(window->comprFactorLbl()->text(), QString("%1%").arg(snapped));
    }
}

TEST_F(BatchWindowTest, EnterStartsTheResizeAndCommandCloseWaitsForTheRun)
{
    window->setImgsToResConvrt(mixedList());
    usePictures(true);
    window->heightTextField()->setFocus();
    window->heightTextField()->setText("120");
    // Return in a size field starts the resize, as the still-running check right after shows.
    QTest::keyClick(window->heightTextField(), Qt::Key_Return);
    EXPECT_TRUE(window->stillrunninOper());
    // Close is ignored while busy. Once the run has finished, mixedList has given two outputs and
    // the same shortcut closes the window.
    QTest::keySequence(window.get(), QKeySequence::Close);
    EXPECT_TRUE(window->isVisible()) << "a running operation keeps its window";
    finish();
    EXPECT_EQ(window->revealInFinderPaths().size(), 2);
    QTest::keySequence(window.get(), QKeySequence::Close);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(BatchWindowTest, SaveToPicturesSwitchStoresTheChoiceAndMakesTheFolder)
{
    // One click turns the switch on, stores the preference and creates the Pictures folder.
    QTest::mouseClick(window->saveImgsToPicsSwitch(), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(pictures()).isDir());
    EXPECT_TRUE(Utils::saveImgsToPicsValue());
}

TEST_F(BatchWindowTest, PngToPngIsRecompressedAtTheSlidersShareOfTheZlibLevels)
{
    // x.png holds text and is skipped, so each run reveals exactly one file.
    window->setImgsToResConvrt({writeImage(file("in/photo.png"), photoPixels(1200, 900)), writeBytes(file("in/x.png"), "x")});
    usePictures(true);
    qint64 sizeAt[2] = {};
    // 5 is a twentieth of the way: level 0, where the raw slider value would give level 9.
    for (const int slider : {5, 100}) {
        window->compressFactorSlider()->setValue(slider);
        QTest::mouseClick(window->convertButton(1), Qt::LeftButton);
        finish();
        ASSERT_EQ(window->revealInFinderPaths().size(), 1);
        // slider / 100 maps 5 to index 0 and 100 to index 1.
        sizeAt[slider / 100] = QFileInfo(window->revealInFinderPaths()[0]).size();
    }
    // Level 0 stores the pixels; level 9 compresses them.
    EXPECT_GT(sizeAt[0], 1200 * 900 * 3);
    // Level 0 output must exceed 1200 × 900 × 3 = 3,240,000 bytes of raw pixels, and level 9
    // output must be under nine tenths of that size.
    EXPECT_LT(sizeAt[1], sizeAt[0] * 9 / 10);
}
