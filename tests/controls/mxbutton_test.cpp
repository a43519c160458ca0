/*
 * Tests MXButton and its cell by reading properties and by grabbing the widget into ARGB32 images
 * and sampling pixels. Covered are the defaults, the colour setters, the size built from padding
 * and title, the rounded fill, the highlight when pressed, the font smoothing switch, an image
 * drawn beside the title, and the keyboard focus ring. The pixel helpers rely on the default
 * padding of 13 at each side and 2 at top and bottom. They probe the fill inside that padding and
 * look for the title away from it.
 */
#include "MXButton.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// A title-free colour probe: the pixel in the middle of the left padding.
QColor paddingPixel(const QImage& shot) { return shot.pixelColor(5, shot.height() / 2); }

// True when any pixel inside the inner area differs from fill. The area stops 2 rows from the top
// and bottom and 20 columns from each side, which keeps out the rounded corners and the padding
// probe at column 5.
bool hasTitlePixels(const QImage& shot, const QColor& fill)
{
    for (int y = 2; y < shot.height() - 2; ++y)
        for (int x = 20; x < shot.width() - 20; ++x)
            if (shot.pixelColor(x, y) != fill)
                return true;
    return false;
}

// Converts to ARGB32 so that pixelColor compares exact colours, whatever format the grab returns.
QImage shotOf(MXButton& button)
{
    return button.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(MXButton, StartsWithItsDefaults)
{
    MXButton button;
    EXPECT_DOUBLE_EQ(button.cornerRadius(), 4.0);
    EXPECT_EQ(button.backgroundColor(), QColor::fromRgbF(0, 0, 0, 0.3f));
    EXPECT_EQ(button.highlightColor(), QColor::fromRgbF(0, 0, 0, 0.3f));
    EXPECT_EQ(button.textColor(), QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.9f));
    EXPECT_EQ(button.highlightTextColor(), QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.5f));
    const EdgeInsets padding = button.padding();
    // 2 at top and bottom, 13 at left and right: the bands the pixel helpers rely on.
    EXPECT_EQ((std::array{padding.top, padding.left, padding.bottom, padding.right}), (std::array{2.0, 13.0, 2.0, 13.0}));
    EXPECT_EQ(button.font().pixelSize(), 13);
    EXPECT_TRUE(button.subpixelAntialiasing());

    const QColor green = QColor::fromRgbF(0, 0.8f, 0.3f, 0.7f);
    MXButton highlighted(green);
    EXPECT_EQ(highlighted.highlightColor(), green);
    EXPECT_EQ(highlighted.highlightTextColor(), green);
    EXPECT_DOUBLE_EQ(highlighted.cornerRadius(), 4.0);
}

TEST(MXButton, BackgroundColourReachesTheBezelAndThePalette)
{
    MXButton button;
    const QColor blue(20, 60, 200);
    button.setBackgroundColor(blue);
    EXPECT_EQ(button.cell().background(), blue);
    EXPECT_EQ(button.palette().color(QPalette::Button), blue);
}

TEST(MXButton, SizeGrowsByThePaddingAndTheTitleKeepsInsideIt)
{
    MXButton button;
    button.setText("Free Download");
    // cellSize gives the title's size alone, and cellSizeForBounds adds the padding. 13 on each
    // side makes 26 in width, and 2 above and below makes 4 in height.
    const QSizeF bare = MXButtonCell::cellSize(button);
    const QSizeF padded = button.cell().cellSizeForBounds(button);
    EXPECT_DOUBLE_EQ(padded.width() - bare.width(), 26);
    EXPECT_DOUBLE_EQ(padded.height() - bare.height(), 4);
    EXPECT_GE(button.sizeHint().width(), padded.width());
    // Worked through: bounds of 100 by 30, less the padding, give x 13, y 2, width 100 - 26 = 74
    // and height 30 - 4 = 26.
    EXPECT_EQ(button.cell().titleRectForBounds(QRectF(0, 0, 100, 30)), QRectF(13, 2, 74, 26));
}

TEST(MXButton, DrawsRoundedFillTitleAndHighlight)
{
    MXButton button;
    button.setText("Tutorial");
    button.resize(120, 30);
    const QColor background(200, 40, 40);
    const QColor highlight(40, 200, 40);
    button.setBackgroundColor(background);
    button.setHighlightColor(highlight);
    button.setCornerRadius(10);

    const QImage normal = shotOf(button);
    EXPECT_EQ(paddingPixel(normal), background);
    // With a radius of 10, the top-left pixel falls outside the curve, so it cannot be the fill.
    EXPECT_NE(normal.pixelColor(0, 0), background) << "the corner lies outside the rounded fill";
    EXPECT_TRUE(hasTitlePixels(normal, background));

    button.setDown(true);
    const QImage pressed = shotOf(button);
    EXPECT_EQ(paddingPixel(pressed), highlight) << "an opaque highlight covers the bezel";
    EXPECT_TRUE(hasTitlePixels(pressed, highlight)) << "the title is drawn again over the highlight";

    // An invalid QColor leaves the button with no text colour.
    button.setTextColor(QColor());
    EXPECT_TRUE(hasTitlePixels(shotOf(button), highlight)) << "pressed, the title shows without a text colour";
    button.setDown(false);
    EXPECT_FALSE(hasTitlePixels(shotOf(button), background)) << "no text colour, no title at rest";
}

// Font smoothing off drops only the sub-pixel smoothing: the title's edges stay smoothed, shades
// between the text and the fill, never a jagged two-colour title.
TEST(MXButton, FontSmoothingOffKeepsTitlesSmoothed)
{
    MXButton button;
    EXPECT_FALSE(button.titleFont().styleStrategy() & QFont::NoAntialias);
    button.setSubpixelAntialiasing(false);
    EXPECT_TRUE(button.titleFont().styleStrategy() & QFont::NoSubpixelAntialias);
    EXPECT_FALSE(button.titleFont().styleStrategy() & QFont::NoAntialias);

    const QColor fill(0, 0, 0), text(255, 255, 255);
    button.setBackgroundColor(fill);
    QPalette palette = button.palette();
    palette.setColor(QPalette::ButtonText, text);
    button.setPalette(palette);
    // A radius of 0 makes every non-title pixel the fill, so any third colour counted must come
    // from smoothed glyph edges.
    button.setCornerRadius(0);
    QFont large = button.font();
    large.setPixelSize(24);
    button.setFont(large);
    button.setText("Rate Tavrik");
    button.resize(button.sizeHint());
    const QImage shot = shotOf(button);
    int shades = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (const QColor c = shot.pixelColor(x, y); c != fill && c != text)
                ++shades;
    // Over 50 in-between shades are required; a jagged title would show only the two colours.
    EXPECT_GT(shades, 50) << "a title without smoothed edges";
    // Left for a person to look at.
    shot.save(QDir::temp().filePath("tavrik_mxbutton_smoothing_off.png"));
}

// The button's image is drawn inside the padding, before its title and centred with it; the size
// makes room for both, and a press covers the image with the highlight rather than dropping it.
TEST(MXButton, DrawsItsImageBesideTheTitle)
{
    const QColor background(200, 40, 40), highlight(40, 200, 40, 128), imageColour(20, 40, 250);
    QPixmap square(16, 16);
    square.fill(imageColour);
    // The image's pixels: their count and their left- and rightmost columns (-1 when none).
    const auto imagePixels = [&](const QImage& shot, const QColor& colour) {
        // left stays at -1 until the first match, so an image that never appears reads as -1, -1.
        struct Found { int count = 0, left = -1, right = -1; } found;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (const QColor c = shot.pixelColor(x, y);
                    std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 12) {
                    ++found.count;
                    found.left = found.left < 0 ? x : std::min(found.left, x);
                    found.right = std::max(found.right, x);
                }
        return found;
    };
    for (const QString title : {QString(), QStringLiteral("Save")}) {
        SCOPED_TRACE(title.isEmpty() ? "image alone" : "image and title");
        MXButton button;
        button.setBackgroundColor(background);
        button.setHighlightColor(highlight);
        button.setText(title);
        // The width before the image is set, to compare with once the 16 by 16 image is added.
        const int bare = button.sizeHint().width();
        button.setIcon(QIcon(square));
        button.setIconSize({16, 16});
        EXPECT_GE(button.sizeHint().width(), bare + 16) << "room for the image";
        // The image's 16 pixels plus 2 of padding above and 2 below.
        EXPECT_GE(button.sizeHint().height(), 16 + 4);
        button.resize(140, 30);

        const QImage shot = shotOf(button);
        // Left for a person to look at.
        shot.save(QDir::temp().filePath(title.isEmpty() ? "tavrik_mxbutton_image.png" : "tavrik_mxbutton_image_title.png"));
        const auto shown = imagePixels(shot, imageColour);
        // All 256 pixels of the square show, none clipped or covered by the title.
        EXPECT_EQ(shown.count, 16 * 16);
        EXPECT_GE(shown.left, 13) << "inside the padding";
        const QSizeF pair = MXButtonCell::cellSize(button);
        // cellSize now spans both image and title. Centred in 140 pixels, the image starts at half
        // of the leftover width, give or take one pixel.
        EXPECT_NEAR(shown.left, (140 - pair.width()) / 2, 1) << "the image and the title centred together";
        if (!title.isEmpty()) {
            // Paints everything up to two columns right of the image with the fill, so any title
            // pixel still found must lie to the image's right.
            QImage beside = shotOf(button);
            for (int y = 0; y < beside.height(); ++y)
                for (int x = 0; x <= shown.right + 2; ++x)
                    beside.setPixelColor(x, y, background);
            EXPECT_TRUE(hasTitlePixels(beside, background)) << "the title right of the image";
        }

        button.setDown(true);
        // The highlight has alpha 128, about half, so each channel is expected near the mean of
        // image and highlight: (20 + 40) / 2 = 30, (40 + 200) / 2 = 120, (250 + 40) / 2 = 145.
        QColor covered = imageColour;
        covered.setRed((imageColour.red() + highlight.red()) / 2);
        covered.setGreen((imageColour.green() + highlight.green()) / 2);
        covered.setBlue((imageColour.blue() + highlight.blue()) / 2);
        EXPECT_EQ(imagePixels(shotOf(button), covered).count, 16 * 16) << "under the half-clear highlight";
    }
}

TEST(MXButton, KeyboardFocusDrawsARing)
{
    QWidget window;
    auto* first = new MXButton(&window);
    auto* second = new MXButton(&window);
    for (MXButton* button : {first, second}) {
        button->setText("Go");
        button->resize(120, 30);
    }
    second->move(0, 40);
    window.resize(140, 80);
    window.show();
    // The window must be active for Tab to move focus. The first button starts focused, so one Tab
    // lands on the second.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(first->hasFocus());
    const QImage unfocused = shotOf(*second);

    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus()) << "Tab reaches the button";
    const QImage focused = shotOf(*second);
    const QColor ring = second->palette().color(QPalette::Highlight);
    // One pixel in from the middle of each edge of the 120 by 30 button: left, top, right and
    // bottom.
    for (const QPoint edge : {QPoint(1, 15), QPoint(60, 1), QPoint(118, 15), QPoint(60, 28)}) {
        EXPECT_NE(focused.pixelColor(edge), unfocused.pixelColor(edge)) << edge.x() << "," << edge.y();
        // Each edge pixel's hue must lie within 20 degrees of the palette's highlight hue.
        EXPECT_LT(std::abs(focused.pixelColor(edge).hue() - ring.hue()), 20) << edge.x() << "," << edge.y();
    }
    EXPECT_EQ(focused.pixelColor(60, 15), unfocused.pixelColor(60, 15)) << "only the edge changes";
    // The first button, which has lost focus, matches the unfocused look at its left edge.
    EXPECT_EQ(shotOf(*first).pixelColor(1, 15), unfocused.pixelColor(1, 15)) << "the ring leaves with the focus";
}
