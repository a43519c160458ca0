// Every question Tavrik asks, shown in the real message box and answered by Escape, by closing
// its window and by Return (its default button): Escape and closing give the harmless answer,
// and a button that replaces something is never the default.

#include "Alert.h"
#include "AppDelegate.h"
#include "BatchImages.h"
#include "Defaults.h"
#include "FolderPanel.h"
#include "ITSwitch.h"
#include "MultiResizeConvrtWC.h"
#include "RecordingHomeTest.h"
#include "SavePanel.h"
#include "ScriptedPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

using namespace batchtest;

namespace {

using ScriptedFolderPanel = ScriptedPanel<FolderPanelPresenter, FolderPanelSpec>;

enum class Gesture { Escape, Close, Return };

// Once the next message box is up, gives it the gesture; a box the gesture leaves open is
// noted and then dismissed, so the test goes on.
void answerNextBox(QTimer& timer, Gesture gesture, bool* stayedOpen)
{
    QObject::connect(&timer, &QTimer::timeout, [&timer, gesture, stayedOpen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        timer.stop();
        switch (gesture) {
        case Gesture::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
        case Gesture::Close: box->close(); break;
        case Gesture::Return: QTest::keyClick(box, Qt::Key_Return); break;
        }
        *stayedOpen = box->isVisible();
        if (*stayedOpen)
            box->done(0);
    });
    timer.start(10);
}

class QuestionsTest : public RecordingHomeTest {
protected:
    void TearDown() override
    {
        FolderPanelPresenter::setShared(nullptr);
        RecordingHomeTest::TearDown();
    }
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
};

} // namespace

TEST_F(QuestionsTest, EscapeAndClosingGiveTheHarmlessAnswerAndReplacingIsNeverTheDefault)
{
    AlertPresenter::setShared(nullptr);
    ScriptedFolderPanel::Record& folderPanel = ScriptedFolderPanel::install();
    const QString existing = writeBytes(home.filePath("IMG_0001.jpg"), "the user's photo");

    MultiResizeConvrtWC window;
    window.cropFrameAllignmentPopBtn()->addItems({"Center"});
    window.saveImgsToPicsSwitch()->setOn_animated(false, false);
    const QString large = writeImage(home.filePath("in/large.png"), photoPixels(1200, 900));
    const QString small = writeImage(home.filePath("in/small.png"), photoPixels(300, 200));
    window.setImgsToResConvrt({large, small});
    // Starts a crop whose frame is too big for some images (or all); the folder panel opens only
    // when the crop goes on.
    const auto crop = [&](const QString& width) {
        folderPanel.shown.clear();
        window.cropWidthTxtFld()->setText(width);
        window.cropHightTxtFld()->setText("300");
        QTest::mouseClick(window.startCropBtn(), Qt::LeftButton);
        // The sizes are measured off the window's thread before the question comes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.stillrunninOper(); }, 20000));
        return folderPanel.shown.isEmpty() ? QString() : QStringLiteral("Continue");
    };

    struct Question {
        const char* what;
        std::function<QString()> ask;  // asks, and tells the answer by what followed
        QString escape, close, byDefault;
    };
    const Question questions[] = {
        {"replace a file picked in the save dialogue",
         [&] { return QString(confirmReplacing(existing, {}) ? "Replace" : "Cancel"); }, "Cancel", "Cancel", "Cancel"},
        {"launch at login, at the first start",
         [&] {
             Defaults::standard().setBool("showLoginAtLaunchBoolKey", false);
             log.clear();
             AppDelegate().launchAtLogInAlertIfNeeded();
             // Switching on is tried and refused: the test program has no helper bundle.
             return QString(logged("SMLoginItemSetEnabled(..., true) failed") ? "YES" : "No");
         },
         "No", "No", "YES"},
        {"crop on, skipping the images too small",
         [&] { return crop("400").isEmpty() ? QString("Back") : QString("Continue"); }, "Back", "Back", "Continue"},
        {"every image too small for the crop",
         [&] { return crop("4000").isEmpty() ? QString("OK") : QString("a crop started"); }, "OK", "OK", "OK"},
    };
    for (const Question& question : questions) {
        for (const auto& [gesture, expected] : {std::pair{Gesture::Escape, question.escape},
                                                 std::pair{Gesture::Close, question.close},
                                                 std::pair{Gesture::Return, question.byDefault}}) {
            SCOPED_TRACE(testing::Message() << question.what << ", gesture " << int(gesture));
            bool stayedOpen = false;
            QTimer answering;
            answerNextBox(answering, gesture, &stayedOpen);
            EXPECT_EQ(question.ask().toStdString(), expected.toStdString());
            EXPECT_FALSE(stayedOpen);
        }
    }
    EXPECT_EQ(contentOf(existing), "the user's photo");
}
