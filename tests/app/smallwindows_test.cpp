/*
 * Exercises the small windows: the two-slide intro with its Back and Next buttons, dots, Escape
 * and don't-show checkbox; the labels that point at the panel icon; the rating window's walk
 * through its three questions; and the tell-a-friend window, which acts on a button's tag. Each
 * test works on the RecordingHomeTest fixture, whose workspace records the URLs opened and whose
 * log records the lines written, so the checks read those lists instead of opening anything.
 * Preferences written through Defaults last for the rest of a test, which the second intro window
 * relies on.
 */
#include "RecordingHomeTest.h"
#include "AppNames.h"
#include "Defaults.h"
#include "FakeWorkspace.h"
#include "Log.h"
#include "MIHSliderDotsControl.h"
#include "MIHSliderView.h"
#include "MXButton.h"
#include "PopMenuContentViewController.h"
#include "RateQZWC.h"
#include "TavrikAddresses.h"
#include "TavrikIntroSliderWC.h"
#include "TellaFriendWC.h"
#include "TestHome.h"
#include "ViewTag.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

using SmallWindowsTest = RecordingHomeTest;

} // namespace

TEST_F(SmallWindowsTest, IntroShowsTwoSlidesAndStepsWithoutWrapping)
{
    TavrikIntroSliderWC intro;
    MIHSliderView* show = intro.sliderView();
    // The window has a third slide view, but only the first two are in the slider, so the dots
    // count two.
    EXPECT_EQ(show->slides(), (QList<QWidget*>{intro.slide1V(), intro.slide2V()}));
    EXPECT_FALSE(show->slides().contains(intro.slide3V()));
    EXPECT_EQ(show->dotsControl()->dotsCount(), 2u);
    EXPECT_EQ(show->displayedSlide(), intro.slide1V());

    // At the first slide, stepping back does nothing: the index stays 0.
    intro.showPrevSlide();
    EXPECT_EQ(show->indexOfDisplayedSlide(), 0);
    intro.showNextSlide();
    EXPECT_EQ(show->indexOfDisplayedSlide(), 1);
    // Stepping past the last slide keeps index 1; the slider never wraps round to the first.
    intro.showNextSlide();
    EXPECT_EQ(show->indexOfDisplayedSlide(), 1);
    intro.showPrevSlide();
    EXPECT_EQ(show->indexOfDisplayedSlide(), 0);
}

TEST_F(SmallWindowsTest, IntroGreysOutBackAndNextAtItsEndsAndEscapeClosesIt)
{
    TavrikIntroSliderWC intro;
    intro.show();
    // The buttons are found by object name, so a renamed button makes these pointers null.
    auto* back = intro.findChild<QPushButton*>("prevBtn");
    auto* next = intro.findChild<QPushButton*>("nextBtn");
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    next->click();
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(next->isEnabled());
    // A dot changes the slide as well.
    intro.sliderView()->_dotViewSelected(
        intro.sliderView()->dotsControl()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly).first());
    // Choosing the first dot returns to slide 0 and greys out Back again, as the Back button
    // would.
    EXPECT_EQ(intro.sliderView()->indexOfDisplayedSlide(), 0);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(next->isEnabled());

    // The key only reaches a window that is active, hence the wait before Escape is pressed.
    intro.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&intro));
    QTest::keyClick(&intro, Qt::Key_Escape);
    EXPECT_FALSE(intro.isVisible());
}

// Tavrik's icon sits in the desktop's panel: the texts that point at it say so.
TEST_F(SmallWindowsTest, TextsPointAtThePanelIcon)
{
    PopMenuContentViewController panel;
    TavrikIntroSliderWC intro;
    const std::pair<QLabel*, QString> texts[] = {
        {panel.findChild<QLabel*>("dropHintLbl"), "Drop images on the panel icon to edit them."},
        {intro.findChild<QLabel*>("slide1VText"), "Drag pictures from your files or other apps onto the icon in the panel."},
    };
    // ASSERT_NE ends the test on a missing label before its text is read through a null pointer.
    for (const auto& [label, text] : texts) {
        ASSERT_NE(label, nullptr) << qPrintable(text);
        EXPECT_EQ(label->text(), text);
    }
}

TEST_F(SmallWindowsTest, IntroClosesFromItsOwnButtonAndCanStayAwayAtStart)
{
    TavrikIntroSliderWC intro;
    intro.show();
    auto* dontShow = intro.findChild<QCheckBox*>("dontShowIntroCheckbox");
    EXPECT_FALSE(dontShow->isChecked());
    // The click stores the choice under dontShowIntroSliderKey straight away, before the window
    // closes.
    dontShow->click();
    EXPECT_TRUE(Defaults::standard().boolForKey(dontShowIntroSliderKey));
    intro.findChild<QPushButton*>("closeBtn")->click();
    EXPECT_FALSE(intro.isVisible());

    // A new intro window reads the stored preference, so its checkbox starts checked.
    TavrikIntroSliderWC again;
    EXPECT_TRUE(again.findChild<QCheckBox*>("dontShowIntroCheckbox")->isChecked());
}

TEST_F(SmallWindowsTest, RatingExchangeWalksItsThreeQuestions)
{
    enum Side { Left, Right };
    struct Step {
        Side press;
        QString question;  // after the press; empty once the window has closed
        QString left;
        QString right;
    };
    const QString q1 = "What do you think about Tavrik?";
    const QString q2 = "Could you leave us a nice review? \n No better motivation to a developer.";
    const QString q3 = "Could you tell us how we can improve? \n Please :)";
    struct Road {
        const char* what;
        std::vector<Step> steps;
        QList<QUrl> opened;
    };
    const QUrl feedback = QUrl::fromEncoded(TavrikAddresses::feedbackMailLink().toUtf8());
    // Each road presses its steps in order, and the last press closes the window. For example,
    // "loves it and reviews" presses Left on q1, which shows q2, then Left on "Leave a review",
    // which closes the window and opens only the store page.
    const Road roads[] = {
        {"loves it and reviews",
         {{Left, q2, "Leave a review", "No, Thanks"}, {Left, {}, {}, {}}},
         {QUrl(TavrikAddresses::storePage)}},
        {"loves it, no review, then feedback",
         {{Left, q2, "Leave a review", "No, Thanks"}, {Right, q3, "Send feedback", "No, Thanks"}, {Left, {}, {}, {}}},
         {feedback}},
        {"could be better, no thanks",
         {{Right, q3, "Send feedback", "No, Thanks"}, {Right, {}, {}, {}}},
         {}},
    };
    for (const Road& road : roads) {
        // The workspace is cleared for each road, so opened holds only that road's URLs.
        workspace.openedUrls.clear();
        RateQZWC rate;
        rate.show();
        EXPECT_EQ(rate.rateQuestionLbl()->text(), q1);
        EXPECT_EQ(rate.rateLeftBtn()->text(), "I love it!");
        EXPECT_EQ(rate.rateRightBtn()->text(), "Could be better");
        for (const Step& step : road.steps) {
            QTest::mouseClick(step.press == Left ? rate.rateLeftBtn() : rate.rateRightBtn(), Qt::LeftButton);
            if (step.question.isEmpty()) {
                EXPECT_FALSE(rate.isVisible()) << road.what;
                continue;
            }
            EXPECT_TRUE(rate.isVisible()) << road.what;
            EXPECT_EQ(rate.rateQuestionLbl()->text(), step.question) << road.what;
            EXPECT_EQ(rate.rateLeftBtn()->text(), step.left) << road.what;
            EXPECT_EQ(rate.rateRightBtn()->text(), step.right) << road.what;
        }
        EXPECT_EQ(workspace.openedUrls, road.opened) << road.what;
    }

    workspace.openedUrls.clear();
    // Both actions go by the question label's text: with a text that matches no question, they
    // change nothing and open nothing.
    RateQZWC stray;
    stray.rateQuestionLbl()->setText("Something else");
    stray.rateLeftBtnAction();
    stray.rateRightBtnAction();
    EXPECT_EQ(stray.rateQuestionLbl()->text(), "Something else");
    EXPECT_TRUE(workspace.openedUrls.isEmpty()) << "any other question opens nothing";
    // A layout-made button starts with the button defaults.
    EXPECT_DOUBLE_EQ(stray.rateLeftBtn()->cornerRadius(), 4.0);
    EXPECT_DOUBLE_EQ(stray.rateLeftBtn()->padding().right, 13);
}

TEST_F(SmallWindowsTest, TellAFriendActsByTag)
{
    TellaFriendWC window;
    const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
    // Each tag from 1 to 4 must be carried by exactly one button, or the window's dispatch would
    // be ambiguous.
    for (int tag : {1, 2, 3, 4})
        EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(), [tag](QPushButton* b) { return viewTag(b) == tag; }), 1)
            << "one button carries tag " << tag;

    struct Case {
        int tag;
        std::string logLine;  // empty: nothing logged
        bool mails;
    };
    // Tags 1 to 3 name a sharing service, which logs itself as unavailable; tag 4 opens the mail
    // link; tags 0 and 5, outside that range, do nothing.
    const Case cases[] = {
        {1, "sharing service not available: post-on-twitter", false},
        {2, "sharing service not available: post-on-facebook", false},
        {3, "sharing service not available: post-on-sina-weibo", false},
        {4, "", true},
        {0, "", false},
        {5, "", false},
    };
    for (const Case& c : cases) {
        log.clear();
        workspace.openedUrls.clear();
        // tellaFriend goes by the sender's tag alone, so a bare button with only the tag set is
        // enough to drive it.
        QPushButton sender;
        setViewTag(&sender, c.tag);
        window.tellaFriend(&sender);
        // The log must hold exactly that one line: any extra line fails, and so does a line logged
        // for tags that should log nothing.
        EXPECT_EQ(log, c.logLine.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.logLine}) << c.tag;
        EXPECT_EQ(workspace.openedUrls.size(), c.mails ? 1 : 0) << c.tag;
        if (c.mails) {
            EXPECT_EQ(QString::fromUtf8(workspace.openedUrls[0].toEncoded()), TavrikAddresses::tellAFriendMailLink());
        }
    }
}
