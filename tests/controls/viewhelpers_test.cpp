/*
 * Tests the helpers that enable or disable the controls inside a widget tree, either all of them
 * or those picked by class, view tag, tag range, tag list or predicate. The fixture builds one
 * tree: a button and a field directly under the content, and a panel holding five more controls, a
 * progress bar and a label. Five controls get tags in SetUp. Each test calls a helper, then
 * collects which of the seven controls are disabled relative to the content, in the fixture's
 * fixed order, and compares that list with the expected one.
 */
#include "ITSwitch.h"
#include "ViewHelpers.h"
#include "ViewTag.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// A window with controls at two depths, a nested panel, a spinner and a label.
class ViewHelpersTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the content must come before every child and the
    // panel before its own children, since each constructor takes one of them as its parent.
    QWidget content;
    QWidget* panel = new QWidget(&content);
    QPushButton* button = new QPushButton(&content);
    QLineEdit* field = new QLineEdit(&content);
    QCheckBox* check = new QCheckBox(panel);
    QComboBox* popUp = new QComboBox(panel);
    QSlider* slider = new QSlider(panel);
    ITSwitch* toggle = new ITSwitch(panel);
    QPushButton* nestedButton = new QPushButton(panel);
    QProgressBar* spinner = new QProgressBar(panel);
    QLabel* status = new QLabel(panel);

    // The slider and the toggle are left untagged; the "filter" case relies on that to pick
    // exactly those two with viewTag(w) == 0.
    void SetUp() override
    {
        setViewTag(button, 3);
        setViewTag(field, 4);
        setViewTag(check, 5);
        setViewTag(popUp, 6);
        setViewTag(nestedButton, 2);
    }
    // Vectors compare element by element, so every expected list must keep this order.
    std::vector<QWidget*> controls() const { return {button, field, check, popUp, slider, toggle, nestedButton}; }
    std::vector<QWidget*> disabled() const
    {
        std::vector<QWidget*> out;
        // isEnabledTo also reports a control as disabled when only its panel is disabled, which is
        // why the tests check separately that the panel stays enabled.
        for (QWidget* w : controls())
            if (!w->isEnabledTo(&content))
                out.push_back(w);
        return out;
    }
};

TEST_F(ViewHelpersTest, AllControlsAtEveryDepthButNeverContainers)
{
    disableSubviews(&content, true);
    EXPECT_EQ(disabled(), controls());
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_TRUE(spinner->isEnabled());
    EXPECT_TRUE(status->isEnabled());
    EXPECT_TRUE(content.isEnabled());

    disableSubviews(&content, false);
    EXPECT_TRUE(disabled().empty());
}

TEST_F(ViewHelpersTest, FiltersByTypeAndTag)
{
    using List = std::vector<QWidget*>;
    struct Case {
        const char* name;
        std::function<void()> disable;
        List expected;
    };
    // Worked tags: start 3 to end 5 takes tags 3, 4 and 5; range {5, 2} takes 5 and 6; type plus
    // range {2, 2} takes tags 2 and 3, but only QPushButtons; type plus tags {3, 4} drops the
    // field, which has tag 4 but is a QLineEdit.
    const Case cases[] = {
        {"type", [&] { disableSubviews_ofType(&content, true, QAbstractButton::staticMetaObject); },
         {button, check, nestedButton}},
        {"start..end", [&] { disableSubviews_startTag_endTag(&content, true, 3, 5); }, {button, field, check}},
        {"range", [&] { disableSubviews_inTagRange(&content, true, {5, 2}); }, {check, popUp}},
        {"tags", [&] { disableSubviews_withTags(&content, true, {2, 6}); }, {popUp, nestedButton}},
        {"type+range", [&] { disableSubviews_ofType_inTagRange(&content, true, QPushButton::staticMetaObject, {2, 2}); },
         {button, nestedButton}},
        {"type+tags", [&] { disableSubviews_ofType_withTags(&content, true, QPushButton::staticMetaObject, {3, 4}); },
         {button}},
        {"filter", [&] { disableSubviews_filter(&content, true, [](QWidget* w) { return viewTag(w) == 0; }); },
         {slider, toggle}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.disable();
        EXPECT_EQ(disabled(), c.expected);
        // Re-enabling after each case keeps one case's disabled controls from showing up in the
        // next case's list.
        disableSubviews(&content, false);
    }
}

TEST_F(ViewHelpersTest, ChildWindowsAreNotPartOfTheView)
{
    QDialog* sheet = new QDialog(&content);
    QPushButton* sheetButton = new QPushButton(sheet);
    // The dialog is parented to the content but is a separate window, and its button must stay
    // untouched.
    disableSubviews(&content, true);
    EXPECT_TRUE(sheetButton->isEnabledTo(sheet));
}

} // namespace
